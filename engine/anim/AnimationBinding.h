// Binds clip curves to what they animate: transform channels of objects found by path under a
// root, and float properties through sinks. Other modules make their properties animatable by
// adding a binder (the UI binds an image's fill amount, the renderer a material float); game code
// can also bind a sink on one animator. Values are written only when they change, so an idle
// animation does not mark transforms as moved.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"

namespace Korvane {

class SceneObject;

struct PropertySink {
  std::function<void(float)> set;
  std::function<float()> get;  // optional: gives the value of the default pose
};

// A binder looks at an object and a property name and, if it knows the property, fills the sink.
using PropertyBinder = std::function<bool(SceneObject& target, std::string_view property, PropertySink& sink)>;

namespace AnimationBindings {
// Process-wide, tried in the order added.
void AddBinder(PropertyBinder binder);
void ClearBinders();
}  // namespace AnimationBindings

class PoseBinding {
 public:
  struct ExplicitSink {
    std::string path;
    std::string property;
    PropertySink sink;
  };

  void Clear();
  // The channel a curve drives under the root, made on first use; -1 when its path or property
  // cannot be found (logged once per binding).
  int Bind(SceneObject& root, const ClipCurve& curve, const std::vector<ExplicitSink>& explicitSinks);
  int ChannelCount() const { return static_cast<int>(channels_.size()); }
  // Reads the current values of every bound channel as the default pose.
  void CaptureDefaults();
  float Default(int channel) const { return channels_[static_cast<size_t>(channel)].defaultValue; }
  // Moves an Euler channel's default to the equivalent angle nearest the reference (a curve's
  // value), so that blending towards the default turns the short way.
  void NearAngle(int channel, float reference);
  // Writes values[c] for every channel c (mask null), or for those with mask[c] == stamp.
  void Write(const float* values, const uint32_t* mask = nullptr, uint32_t stamp = 0);
  // Forgets an object that is being destroyed (and sinks that belong to it).
  void ObjectDestroyed(const SceneObject& object);

 private:
  struct Target {
    SceneObject* object = nullptr;
    int channel[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    Vector3 euler{0};  // last Euler angles written (or the default pose's)
  };
  struct Channel {
    int target = -1;
    TransformChannel kind = TransformChannel::None;
    int sink = -1;
    float defaultValue = 0;
    float last = 0;
    bool written = false;
    std::string property;  // for finding the channel again while binding
  };
  struct Sink {
    SceneObject* owner = nullptr;
    PropertySink sink;
  };
  int TargetFor(SceneObject& object);

  std::vector<Target> targets_;
  std::vector<Channel> channels_;
  std::vector<Sink> sinks_;
};

}  // namespace Korvane
