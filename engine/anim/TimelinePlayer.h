// Timelines: an authored list of animation tracks (a clip on a child object, from a start time)
// and signals (a named operation called on an object's components at a time), played by a
// TimelinePlayer once per frame after the updates. Held at the end, the player's time becomes
// exactly the duration and stays there, so a wait for "time == duration" ends.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationBinding.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

namespace Korvane {

struct TimelineTrack {
  std::string path;  // from the player's binding root; "" is the root itself
  AnimationClipPtr clip;
  double start = 0;  // the clip's first frame holds before this, its last after its end
};

struct TimelineSignal {
  double time = 0;
  std::string operation;
  int argument = 0;
  std::string path;
};

class TimelineAsset {
 public:
  explicit TimelineAsset(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  TimelineAsset& AddAnimationTrack(std::string path, AnimationClipPtr clip, double start = 0);
  TimelineAsset& AddSignal(double time, std::string operation, int argument = 0, std::string path = "");
  // The end of the last track or signal unless set.
  double Duration() const;
  void SetDuration(double seconds) { duration_ = seconds; }
  const std::vector<TimelineTrack>& Tracks() const { return tracks_; }
  const std::vector<TimelineSignal>& Signals() const { return signals_; }  // sorted by time

 private:
  std::string name_;
  double duration_ = -1;
  std::vector<TimelineTrack> tracks_;
  std::vector<TimelineSignal> signals_;
};

using TimelineAssetPtr = std::shared_ptr<const TimelineAsset>;

enum class TimelineWrapMode : uint8_t {
  Hold,  // stop advancing at the end and keep showing the last frame
  Loop,
  None,  // stop at the end (time goes back to 0)
};

class TimelinePlayer : public Component {
 public:
  // Loads the timeline and plays it from 0 (the pose at 0 is shown at once).
  void Play(TimelineAssetPtr asset, TimelineWrapMode wrap = TimelineWrapMode::Hold);
  void Play();  // the loaded timeline again, from 0
  // Stops; time goes back to 0 and the objects keep the pose they have.
  void Stop();
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  bool IsPlaying() const { return playing_ && !paused_; }
  double CurrentTime() const { return time_; }
  double Duration() const { return asset_ ? asset_->Duration() : 0.0; }
  const TimelineAsset* Asset() const { return asset_.get(); }
  TimelineWrapMode WrapMode() const { return wrap_; }
  void SetWrapMode(TimelineWrapMode wrap) { wrap_ = wrap; }
  // Where track and signal paths start (this object unless set).
  void SetBindingRoot(SceneObject* root);
  void SetUnscaledTime(bool unscaled) { unscaled_ = unscaled; }

  // Moves the time on and shows the frame; the frame calls it, tests may too.
  void Advance(double deltaTime);

  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;
  void Bind();
  void Show(double time);
  void FireSignals(double from, double to, bool includeFrom);
  void ObjectDestroyed(const SceneObject& object);

  TimelineAssetPtr asset_;
  SceneObject* root_ = nullptr;
  PoseBinding binding_;
  std::vector<int> trackCurves_;  // channel of each curve of each track, track by track
  std::vector<float> values_;
  std::vector<uint32_t> mask_;
  uint32_t stamp_ = 0;
  double time_ = 0;
  TimelineWrapMode wrap_ = TimelineWrapMode::Hold;
  bool playing_ = false;
  bool paused_ = false;
  bool fresh_ = false;  // signals at the start time are still due
  bool unscaled_ = false;
  bool registered_ = false;
};

}  // namespace Korvane
