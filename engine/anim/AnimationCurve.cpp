/*
 * Builds keyframed curves and evaluates them. Every factory goes through the sorting constructor,
 * so Evaluate can rely on strictly increasing key times.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The sort must be stable: of two keys at one time, the one given later has to stay later to win
  // below.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // Two keys at one time: the later one wins.
  std::vector<Keyframe> unique;
  unique.reserve(keys_.size());
  for (const Keyframe& k : keys_) {
    if (!unique.empty() && unique.back().time == k.time) unique.back() = k;
    else unique.push_back(k);
  }
  keys_ = std::move(unique);
}

AnimationCurve AnimationCurve::Linear(std::initializer_list<std::pair<float, float>> points) {
  std::vector<Keyframe> keys;
  for (auto [t, v] : points) keys.push_back({t, v, 0, 0});
  AnimationCurve c(std::move(keys));
  auto& k = c.keys_;
  for (size_t i = 0; i + 1 < k.size(); ++i) {
    // The time difference cannot be zero, since the constructor has merged keys with equal times.
    float slope = (k[i + 1].value - k[i].value) / (k[i + 1].time - k[i].time);
    k[i].outTangent = slope;
    k[i + 1].inTangent = slope;
  }
  return c;
}

AnimationCurve AnimationCurve::Smooth(std::initializer_list<std::pair<float, float>> points) {
  std::vector<Keyframe> keys;
  for (auto [t, v] : points) keys.push_back({t, v, 0, 0});
  return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Steps(std::initializer_list<std::pair<float, float>> points) {
  std::vector<Keyframe> keys;
  for (auto [t, v] : points) keys.push_back({t, v, INFINITY, INFINITY});
  return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({Keyframe{0, value, 0, 0}}); }

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  if (!(time > keys_.front().time)) return keys_.front().value;  // NaN lands here too
  if (time >= keys_.back().time) return keys_.back().value;
  // The two checks above leave only times strictly between the first and last key, so both a key
  // after and a key before exist.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  // A step holds the earlier value until the next key's time is reached.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float dt = b.time - a.time;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per second while s runs from 0 to 1, hence the factor dt. With flat
  // tangents, going from 0 to 10, s = 0.25 gives 1.5625 and s = 0.5 gives 5.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Korvane
