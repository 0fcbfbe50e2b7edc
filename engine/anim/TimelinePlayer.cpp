/*
 * Plays a timeline by moving a clock forward, firing the signals the step crossed and then writing
 * the sampled curves to the bound objects. Bind resolves each curve to a channel in track and
 * curve order, and Show walks the same order, so the two loops must stay in step. Between updates
 * fresh_ remembers whether signals exactly at the start time are still due.
 */
#include "engine/anim/TimelinePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Korvane {

TimelineAsset& TimelineAsset::AddAnimationTrack(std::string path, AnimationClipPtr clip, double start) {
  tracks_.push_back({std::move(path), std::move(clip), start});
  return *this;
}

TimelineAsset& TimelineAsset::AddSignal(double time, std::string operation, int argument, std::string path) {
  TimelineSignal s{time, std::move(operation), argument, std::move(path)};
  // Inserting after equal times keeps signals at the same moment in the order they were added.
  auto at = std::upper_bound(signals_.begin(), signals_.end(), time,
                             [](double t, const TimelineSignal& x) { return t < x.time; });
  signals_.insert(at, std::move(s));
  return *this;
}

double TimelineAsset::Duration() const {
  if (duration_ >= 0) return duration_;
  double end = 0;
  // A clip of length 2 starting at 1.5 and a signal at 3 give 3.5.
  for (const TimelineTrack& t : tracks_)
    if (t.clip) end = std::max(end, t.start + static_cast<double>(t.clip->Length()));
  for (const TimelineSignal& s : signals_) end = std::max(end, s.time);
  return end;
}

void TimelinePlayer::OnCreate() {
  AnimationSystem::For(Object().GetWorld()).Add(this);
  registered_ = true;
}

void TimelinePlayer::OnDestroy() {
  if (!registered_) return;
  registered_ = false;
  if (AnimationSystem* s = AnimationSystem::Find(Object().GetWorld())) s->Remove(this);
}

void TimelinePlayer::OnLateUpdate() {
  Advance(unscaled_ ? ::Korvane::Time::UnscaledDeltaTime() : ::Korvane::Time::DeltaTime());
}

void TimelinePlayer::SetBindingRoot(SceneObject* root) {
  root_ = root;
  if (asset_) Bind();
}

void TimelinePlayer::Play(TimelineAssetPtr asset, TimelineWrapMode wrap) {
  asset_ = std::move(asset);
  wrap_ = wrap;
  Bind();
  Play();
}

void TimelinePlayer::Play() {
  if (!asset_) return;
  time_ = 0;
  playing_ = true;
  paused_ = false;
  fresh_ = true;
  Show(0);
}

void TimelinePlayer::Stop() {
  playing_ = false;
  paused_ = false;
  fresh_ = false;
  time_ = 0;
}

void TimelinePlayer::Bind() {
  binding_.Clear();
  trackCurves_.clear();
  SceneObject& root = root_ ? *root_ : Object();
  static const std::vector<PoseBinding::ExplicitSink> none;
  for (const TimelineTrack& t : asset_->Tracks()) {
    if (!t.clip) continue;
    for (const ClipCurve& c : t.clip->Curves()) {
      ClipCurve rooted = c;
      // Track "Arm" with curve "Hand" binds "Arm/Hand"; with an empty curve path it binds "Arm".
      if (!t.path.empty()) rooted.path = c.path.empty() ? t.path : t.path + "/" + c.path;
      // A negative channel is stored too, so that the running index in Show stays aligned.
      trackCurves_.push_back(binding_.Bind(root, rooted, none));
    }
  }
  binding_.CaptureDefaults();
  values_.assign(static_cast<size_t>(binding_.ChannelCount()), 0.f);
  mask_.assign(values_.size(), 0);
}

void TimelinePlayer::Show(double time) {
  if (values_.empty()) return;
  // A new stamp marks the channels written in this call, so mask_ needs no clearing between calls.
  uint32_t stamp = ++stamp_;
  size_t k = 0;
  for (const TimelineTrack& t : asset_->Tracks()) {
    if (!t.clip) continue;
    // For start 2 and length 3, times 1, 4 and 9 sample the clip at 0, 2 and 3.
    float local = static_cast<float>(std::clamp(time - t.start, 0.0, static_cast<double>(t.clip->Length())));
    for (const ClipCurve& c : t.clip->Curves()) {
      int ch = trackCurves_[k++];
      if (ch < 0) continue;
      values_[static_cast<size_t>(ch)] = c.curve.Evaluate(local);
      mask_[static_cast<size_t>(ch)] = stamp;
    }
  }
  binding_.Write(values_.data(), mask_.data(), stamp);
}

void TimelinePlayer::FireSignals(double from, double to, bool includeFrom) {
  // Held so that a signal handler loading another timeline cannot free this one mid-loop.
  TimelineAssetPtr keep = asset_;
  SceneObject& root = root_ ? *root_ : Object();
  for (const TimelineSignal& s : keep->Signals()) {
    bool after = includeFrom ? s.time >= from : s.time > from;
    if (!after || s.time > to) continue;
    SceneObject* target = s.path.empty() ? &root : root.Find(s.path);
    if (!target) continue;
    bool heard = false;
    const auto& comps = target->Components();
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (c->IsActiveAndEnabled() && c->Invoke(s.operation.c_str(), s.argument)) heard = true;
    }
    if (!heard) Log::Warning("Timeline signal '" + s.operation + "' on '" + target->Name() + "' has no receiver.");
  }
}

void TimelinePlayer::Advance(double deltaTime) {
  if (!playing_ || paused_ || !asset_) return;
  TimelineAssetPtr keep = asset_;
  double duration = keep->Duration();
  double from = time_;
  double to = time_ + std::max(0.0, deltaTime);
  bool includeFrom = fresh_;
  fresh_ = false;
  if (to >= duration) {
    switch (wrap_) {
      case TimelineWrapMode::Hold:
        // Holding leaves playing_ true, so later updates return here with from equal to duration
        // and, with fresh_ false, do not repeat the end signals.
        FireSignals(from, duration, includeFrom);
        time_ = duration;
        Show(time_);
        return;
      case TimelineWrapMode::None:
        FireSignals(from, duration, includeFrom);
        Show(duration);
        Stop();
        return;
      case TimelineWrapMode::Loop: {
        // With a zero duration remaining would never shrink, so the loop below must not start.
        if (duration <= 0) {
          time_ = 0;
          return;
        }
        // Pass by pass, so every pass's signals fire; a pass that ends exactly on this update
        // leaves the next one's start signals for the next update.
        double t = from, remaining = to - from;
        bool include = includeFrom;
        // With duration 2, from 1.5 and a step of 3, this fires 1.5 to 2, then 0 to 2, and leaves
        // 0.5 for the partial pass after it.
        for (int passes = 0; t + remaining >= duration; ++passes) {
          FireSignals(t, duration, include);
          remaining -= duration - t;
          t = 0;
          include = true;
          // From the fifth pass on, whole passes are dropped to bound the work after a long step:
          // duration 1 with 95.25 left becomes 0.25.
          if (passes >= 4) remaining = std::fmod(remaining, duration);
        }
        if (remaining > 0) {
          FireSignals(0, remaining, include);
          include = false;
        }
        fresh_ = include;
        time_ = t + remaining;
        Show(time_);
        return;
      }
    }
  }
  FireSignals(from, to, includeFrom);
  time_ = to;
  Show(time_);
}

void TimelinePlayer::ObjectDestroyed(const SceneObject& object) {
  binding_.ObjectDestroyed(object);
  if (&object == root_) {
    // With root_ null, paths start at the player's own object, so playback stops rather than
    // sending signals there.
    root_ = nullptr;
    Stop();
  }
}

}  // namespace Korvane
