/*
 * Builds an animation state machine by appending to containers and handing back references for
 * further setup. States and transitions sit in deques, so those references survive later additions
 * at the end. A transition stores its destination as an index within one layer, so both states
 * must belong to the same layer.
 */
#include "engine/anim/AnimatorController.h"

#include <cstdint>

namespace Korvane {

int AnimatorNameId(std::string_view name) {
  // FNV-1a: stable across runs and processes, no table to fill.
  uint32_t h = 2166136261u;
  for (char c : name) {
    // The cast stops bytes above 127 from sign-extending where char is signed, which would make
    // ids differ between platforms.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

AnimatorTransition& AnimatorTransition::When(std::string_view parameter, ConditionMode mode, float threshold) {
  conditions.push_back({AnimatorNameId(parameter), mode, threshold});
  return *this;
}

AnimatorState& AnimatorLayer::AddState(std::string name, AnimationClipPtr clip, float speed) {
  AnimatorState& s = states_.emplace_back();
  // The id has to be taken before the move below empties the name.
  s.nameId = AnimatorNameId(name);
  s.name = std::move(name);
  s.index = static_cast<int>(states_.size()) - 1;
  s.clip = std::move(clip);
  s.speed = speed < 0 ? 0 : speed;
  return s;
}

AnimatorTransition& AnimatorLayer::AddTransition(AnimatorState& from, const AnimatorState& to) {
  AnimatorTransition& t = from.transitions.emplace_back();
  t.destination = to.index;
  return t;
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(const AnimatorState& to) {
  AnimatorTransition& t = anyState_.emplace_back();
  t.destination = to.index;
  return t;
}

int AnimatorLayer::FindState(int nameId) const {
  // With duplicate names the first state added wins.
  for (const AnimatorState& s : states_)
    if (s.nameId == nameId) return s.index;
  return -1;
}

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     float defaultValue) {
  AnimatorParameter p;
  p.id = AnimatorNameId(name);
  p.name = std::move(name);
  p.type = type;
  p.defaultValue = defaultValue;
  parameters_.push_back(std::move(p));
  return *this;
}

AnimatorLayer& AnimatorController::AddLayer(std::string name, float weight) {
  // The first layer ignores the weight passed in and gets 1.
  return layers_.emplace_back(std::move(name), layers_.empty() ? 1.f : weight);
}

}  // namespace Korvane
