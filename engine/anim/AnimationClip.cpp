/*
 * Stores a clip's curves, root motion curves and events, and samples the root curves at a given
 * time. The adding and setting methods return the clip, so calls can be chained while it is built.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace Korvane {

float AnimationClip::Length() const {
  // Any negative length_ means unset, so an explicit length of 0 is kept.
  if (length_ >= 0) return length_;
  float end = 0;
  for (const ClipCurve& c : curves_) end = std::max(end, c.curve.EndTime());
  for (int i = 0; i < 3; ++i) end = std::max({end, root_[i].EndTime(), rootEuler_[i].EndTime()});
  for (const AnimationEvent& e : events_) end = std::max(end, e.time);
  return end;
}

AnimationClip& AnimationClip::AddCurve(std::string path, TransformChannel channel, AnimationCurve curve) {
  curves_.push_back({std::move(path), {}, channel, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::AddCurve(std::string path, std::string property, AnimationCurve curve) {
  curves_.push_back({std::move(path), std::move(property), TransformChannel::None, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::SetRootPosition(AnimationCurve x, AnimationCurve y, AnimationCurve z) {
  root_[0] = std::move(x);
  root_[1] = std::move(y);
  root_[2] = std::move(z);
  // One axis with keys is enough to turn root motion on; the others then sample as 0.
  hasRootPosition_ = !(root_[0].Empty() && root_[1].Empty() && root_[2].Empty());
  return *this;
}

AnimationClip& AnimationClip::SetRootRotation(AnimationCurve x, AnimationCurve y, AnimationCurve z) {
  rootEuler_[0] = std::move(x);
  rootEuler_[1] = std::move(y);
  rootEuler_[2] = std::move(z);
  hasRootRotation_ = !(rootEuler_[0].Empty() && rootEuler_[1].Empty() && rootEuler_[2].Empty());
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string operation, int argument) {
  AnimationEvent e{time, std::move(operation), argument};
  // upper_bound places an event after those with an equal time, so simultaneous events keep the
  // order they were added in.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
  return *this;
}

void AnimationClip::SampleRoot(float time, float& x, float& y, float& z) const {
  float* out[3] = {&x, &y, &z};
  // Subtracting the value at time 0 makes travel relative: a curve from 2 to 5 ends at 3. Rotation
  // below stays absolute, so callers take differences.
  for (int i = 0; i < 3; ++i)
    *out[i] = root_[i].Empty() ? 0.f : root_[i].Evaluate(time) - root_[i].Evaluate(0.f);
}

void AnimationClip::SampleRootEuler(float time, float& x, float& y, float& z) const {
  float* out[3] = {&x, &y, &z};
  for (int i = 0; i < 3; ++i) *out[i] = rootEuler_[i].Empty() ? 0.f : rootEuler_[i].Evaluate(time);
}

}  // namespace Korvane
