// The authored state machine an Animator runs: typed parameters, layers (the first is the base,
// later ones override it by their weight), states that play a clip, and transitions between
// states on parameter conditions and/or the state's normalised time. Shared by identity; do not
// change one while animators use it (set it again to rebind).
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Korvane {

// Identifier of a parameter or state name: the same name gives the same id in every process.
int AnimatorNameId(std::string_view name);

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int id = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // ints and bools too (bool: nonzero is true)
};

enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // id
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int destination = -1;  // state index in the layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the source state
  float duration = 0;  // cross-fade, seconds
  bool canTransitionToSelf = false;  // any-state transitions only

  AnimatorTransition& When(std::string_view parameter, ConditionMode mode, float threshold = 0);
  AnimatorTransition& WhenTrue(std::string_view parameter) { return When(parameter, ConditionMode::If); }
  AnimatorTransition& WhenFalse(std::string_view parameter) { return When(parameter, ConditionMode::IfNot); }
  AnimatorTransition& WhenEquals(std::string_view parameter, int value) {
    return When(parameter, ConditionMode::Equals, static_cast<float>(value));
  }
  AnimatorTransition& AtExitTime(float normalizedTime = 1.f) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
  }
  AnimatorTransition& CrossFade(float seconds) {
    duration = seconds;
    return *this;
  }
};

struct AnimatorState {
  std::string name;
  int nameId = 0;
  int index = -1;
  AnimationClipPtr clip;  // may be null: an empty state
  float speed = 1;
  std::deque<AnimatorTransition> transitions;
};

class AnimatorLayer {
 public:
  explicit AnimatorLayer(std::string name, float weight) : name_(std::move(name)), defaultWeight_(weight) {}
  const std::string& Name() const { return name_; }
  float DefaultWeight() const { return defaultWeight_; }

  // The first state added is the default until SetDefaultState.
  AnimatorState& AddState(std::string name, AnimationClipPtr clip = nullptr, float speed = 1.f);
  void SetDefaultState(const AnimatorState& state) { defaultState_ = state.index; }
  int DefaultState() const { return defaultState_; }
  AnimatorTransition& AddTransition(AnimatorState& from, const AnimatorState& to);
  // Checked before the current state's own transitions, from whatever state is current.
  AnimatorTransition& AddAnyStateTransition(const AnimatorState& to);

  int StateCount() const { return static_cast<int>(states_.size()); }
  const AnimatorState& State(int index) const { return states_[static_cast<size_t>(index)]; }
  int FindState(int nameId) const;
  const std::deque<AnimatorTransition>& AnyStateTransitions() const { return anyState_; }

 private:
  std::string name_;
  float defaultWeight_;
  int defaultState_ = 0;
  std::deque<AnimatorState> states_;
  std::deque<AnimatorTransition> anyState_;
};

class AnimatorController {
 public:
  AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
  // The first layer is the base: its weight is always 1.
  AnimatorLayer& AddLayer(std::string name, float weight = 1.f);

  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  const AnimatorLayer& Layer(int index) const { return layers_[static_cast<size_t>(index)]; }
  AnimatorLayer& Layer(int index) { return layers_[static_cast<size_t>(index)]; }

 private:
  std::vector<AnimatorParameter> parameters_;
  std::deque<AnimatorLayer> layers_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace Korvane
