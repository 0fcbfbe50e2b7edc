/*
 * Gives each clip curve an index into one flat channel list, then writes arrays of floats, indexed
 * the same way, to the objects behind those channels. Bind adds targets, channels and sinks;
 * CaptureDefaults then reads the starting values, NearAngle may shift an angle among them, and
 * Write sends out each new pose. Indices stay valid until Clear because entries are only appended,
 * and a destroyed object is nulled in place, not erased.
 */
#include "engine/anim/AnimationBinding.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {
namespace {
// The list is built on first use, so a binder can be added while other modules' static objects are
// still being initialised.
std::vector<PropertyBinder>& Binders() {
  static std::vector<PropertyBinder> binders;
  return binders;
}
}  // namespace

void AnimationBindings::AddBinder(PropertyBinder binder) { Binders().push_back(std::move(binder)); }
void AnimationBindings::ClearBinders() { Binders().clear(); }

void PoseBinding::Clear() {
  targets_.clear();
  channels_.clear();
  sinks_.clear();
}

int PoseBinding::TargetFor(SceneObject& object) {
  for (size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].object == &object) return static_cast<int>(i);
  Target t;
  t.object = &object;
  targets_.push_back(t);
  return static_cast<int>(targets_.size()) - 1;
}

int PoseBinding::Bind(SceneObject& root, const ClipCurve& curve, const std::vector<ExplicitSink>& explicitSinks) {
  SceneObject* object = curve.path.empty() ? &root : root.Find(curve.path);
  if (!object) {
    Log::Info("Animation of '" + root.Name() + "': no child '" + curve.path + "'.");
    return -1;
  }
  int target = TargetFor(*object);
  if (curve.channel != TransformChannel::None) {
    // Clips that drive the same channel of one object share one index, which is what lets their
    // values be blended. The reference stays valid because only channels_ grows here.
    int& slot = targets_[static_cast<size_t>(target)].channel[static_cast<int>(curve.channel)];
    if (slot < 0) {
      Channel c;
      c.target = target;
      c.kind = curve.channel;
      channels_.push_back(c);
      slot = static_cast<int>(channels_.size()) - 1;
    }
    return slot;
  }
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].target == target && channels_[i].kind == TransformChannel::None &&
        channels_[i].property == curve.property)
      return static_cast<int>(i);
  PropertySink sink;
  bool found = false;
  // Explicit sinks come before the process-wide binders, so an animator can override how a
  // property is bound.
  for (const ExplicitSink& e : explicitSinks)
    if (e.path == curve.path && e.property == curve.property) {
      sink = e.sink;
      found = true;
      break;
    }
  for (size_t i = 0; !found && i < Binders().size(); ++i) found = Binders()[i](*object, curve.property, sink);
  if (!found || !sink.set) {
    Log::Info("Animation of '" + root.Name() + "': nothing animates '" + curve.property + "' on '" + curve.path +
              "'.");
    return -1;
  }
  sinks_.push_back({object, std::move(sink)});
  Channel c;
  c.target = target;
  c.sink = static_cast<int>(sinks_.size()) - 1;
  c.property = curve.property;
  channels_.push_back(std::move(c));
  return static_cast<int>(channels_.size()) - 1;
}

void PoseBinding::CaptureDefaults() {
  for (Target& t : targets_) {
    // Write composes turns from these stored angles and does not read them back from the rotation,
    // since one rotation has several Euler forms.
    if (t.object) t.euler = t.object->LocalEulerAngles();
  }
  for (Channel& c : channels_) {
    c.written = false;
    if (c.sink >= 0) {
      const Sink& s = sinks_[static_cast<size_t>(c.sink)];
      c.defaultValue = (s.owner && s.sink.get) ? s.sink.get() : 0.f;
      continue;
    }
    const Target& t = targets_[static_cast<size_t>(c.target)];
    if (!t.object) continue;
    int k = static_cast<int>(c.kind);
    // The enum order carries the axis: EulerY is 4, so it reads euler[1].
    if (k < 3) c.defaultValue = t.object->LocalPosition()[k];
    else if (k < 6) c.defaultValue = t.euler[k - 3];
    else c.defaultValue = t.object->LocalScale()[k - 6];
  }
}

void PoseBinding::NearAngle(int channel, float reference) {
  Channel& c = channels_[static_cast<size_t>(channel)];
  int k = static_cast<int>(c.kind);
  if (c.sink >= 0 || k < 3 || k >= 6) return;
  // With reference 10 and default 350 the default becomes -10, so a blend turns 20 degrees instead
  // of 340. The stored euler must follow, or Write would compare against the old form.
  c.defaultValue = reference + Math::DeltaAngle(reference, c.defaultValue);
  targets_[static_cast<size_t>(c.target)].euler[k - 3] = c.defaultValue;
}

void PoseBinding::Write(const float* values, const uint32_t* mask, uint32_t stamp) {
  // A mask entry counts only if it holds the current stamp, so a caller can void the whole mask by
  // changing the stamp.
  auto has = [&](int c) { return c >= 0 && (!mask || mask[c] == stamp); };
  for (Target& t : targets_) {
    if (!t.object) continue;
    bool any = false;
    for (int c : t.channel) any = any || has(c);
    if (!any) continue;
    Vector3 p = t.object->LocalPosition();
    Vector3 s = t.object->LocalScale();
    Vector3 e = t.euler;
    bool moved = false, turned = false, scaled = false;
    for (int i = 0; i < 3; ++i) {
      if (int c = t.channel[i]; has(c) && values[c] != p[i]) p[i] = values[c], moved = true;
      // Angles are compared with the last ones written, positions and scales with the object's
      // live values.
      if (int c = t.channel[3 + i]; has(c) && values[c] != e[i]) e[i] = values[c], turned = true;
      if (int c = t.channel[6 + i]; has(c) && values[c] != s[i]) s[i] = values[c], scaled = true;
    }
    if (moved) t.object->SetLocalPosition(p);
    if (turned) {
      t.euler = e;
      t.object->SetLocalRotation(Math::Euler(e));
    }
    if (scaled) t.object->SetLocalScale(s);
  }
  for (size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (c.sink < 0 || !has(static_cast<int>(i))) continue;
    float v = values[i];
    // The first value after CaptureDefaults goes out even if it equals last, because written is
    // still false.
    if (c.written && v == c.last) continue;
    const Sink& s = sinks_[static_cast<size_t>(c.sink)];
    if (!s.owner) continue;
    s.sink.set(v);
    c.last = v;
    c.written = true;
  }
}

void PoseBinding::ObjectDestroyed(const SceneObject& object) {
  for (Target& t : targets_)
    if (t.object == &object) t.object = nullptr;
  for (Sink& s : sinks_)
    if (s.owner == &object) s.owner = nullptr;
}

}  // namespace Korvane
