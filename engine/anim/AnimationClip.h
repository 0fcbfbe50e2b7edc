// Animation clips: keyframed curves on named child objects' transforms and on named float
// properties (UI, materials: anything a property binder resolves), a root curve whose motion is
// handed to the object's root-motion hook, and named events that call operations on the object's
// components. Clips are shared, authored assets.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace Korvane {

// Transform channels, local to the parent. Rotation is Euler degrees (applied Z, X, Y).
enum class TransformChannel : uint8_t {
  PositionX, PositionY, PositionZ,
  EulerX, EulerY, EulerZ,
  ScaleX, ScaleY, ScaleZ,
  None,  // a float property by name
};

struct ClipCurve {
  std::string path;      // child path from the animated object ("" = the object itself), "a/b" for deeper
  std::string property;  // property name for TransformChannel::None
  TransformChannel channel = TransformChannel::None;
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;
  std::string operation;  // Component::Invoke(operation, argument) on the object's components
  int argument = 0;
};

class AnimationClip;
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

class AnimationClip {
 public:
  explicit AnimationClip(std::string name, bool loop = false) : name_(std::move(name)), loop_(loop) {}

  const std::string& Name() const { return name_; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // The last key or event unless set; a clip without keys lasts 0 s.
  float Length() const;
  void SetLength(float seconds) { length_ = seconds; }

  AnimationClip& AddCurve(std::string path, TransformChannel channel, AnimationCurve curve);
  AnimationClip& AddCurve(std::string path, std::string property, AnimationCurve curve);
  // Root motion: position (x, y, z) and Euler rotation (x, y, z) of the animated object, in its own
  // frame. Only the change from update to update is used; empty curves mean no motion on that axis.
  AnimationClip& SetRootPosition(AnimationCurve x, AnimationCurve y, AnimationCurve z);
  AnimationClip& SetRootRotation(AnimationCurve x, AnimationCurve y, AnimationCurve z);
  AnimationClip& AddEvent(float time, std::string operation, int argument = 0);

  const std::vector<ClipCurve>& Curves() const { return curves_; }
  const std::vector<AnimationEvent>& Events() const { return events_; }  // sorted by time
  bool HasRootMotion() const { return hasRootPosition_ || hasRootRotation_; }
  bool HasRootRotation() const { return hasRootRotation_; }
  // Root position relative to the clip's start, and root rotation in Euler degrees.
  void SampleRoot(float time, float& x, float& y, float& z) const;
  void SampleRootEuler(float time, float& x, float& y, float& z) const;

 private:
  std::string name_;
  bool loop_;
  float length_ = -1;
  std::vector<ClipCurve> curves_;
  std::vector<AnimationEvent> events_;
  AnimationCurve root_[3];
  AnimationCurve rootEuler_[3];
  bool hasRootPosition_ = false;
  bool hasRootRotation_ = false;
};

}  // namespace Korvane
