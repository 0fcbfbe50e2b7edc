// Runs an AnimatorController on a scene object: parameters, layers, states, transitions, clip
// curves written to the object's children, root motion handed to the object's components
// (OnRootMotion) and clip events called on them (Invoke). In physics mode it steps inside each
// physics step, before the simulation, so root motion can move kinematic bodies; otherwise it
// steps once per frame after the updates and routines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationBinding.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace Korvane {

enum class AnimatorUpdateMode : uint8_t {
  Normal,        // per frame, scaled time
  Physics,       // per physics step, fixed step
  UnscaledTime,  // per frame, real time (menus that animate while the game is paused)
};

struct AnimatorStateInfo {
  const std::string* name = nullptr;
  int nameId = 0;
  float normalizedTime = 0;  // 0 at the start, 1 at the end of the first pass; keeps growing
  float length = 0;
  bool loop = false;
  bool IsName(std::string_view n) const { return name && *name == n; }
};

class Animator : public Component {
 public:
  static int StringToHash(std::string_view name) { return AnimatorNameId(name); }

  // Binds the controller to this object's children and starts every layer in its default state.
  void SetController(AnimatorControllerPtr controller);
  const AnimatorController* Controller() const { return controller_.get(); }
  // A sink for one property on this animator only, ahead of the process-wide binders.
  void BindProperty(std::string path, std::string property, PropertySink sink);

  // Parameters by id (StringToHash) or name. Unknown names are reported once and ignored.
  void SetFloat(int id, float value);
  void SetInteger(int id, int value);
  void SetBool(int id, bool value);
  void SetTrigger(int id);
  void ResetTrigger(int id);
  float GetFloat(int id) const;
  int GetInteger(int id) const;
  bool GetBool(int id) const;  // triggers read as bools too
  bool HasParameter(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

  // Layers.
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view name) const;  // -1 when there is none
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // States. Play switches at once (no cross-fade); layer -1 searches every layer.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.f);
  void Play(int stateId, int layer = -1, float normalizedTime = 0.f);
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  bool IsInState(int layer, std::string_view stateName) const { return GetCurrentStateInfo(layer).IsName(stateName); }
  float NormalizedTime(int layer) const { return GetCurrentStateInfo(layer).normalizedTime; }
  bool IsInTransition(int layer) const;

  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
  bool ApplyRootMotion() const { return applyRootMotion_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
  float Speed() const { return speed_; }

  // Back to the default pose: the bound values as they were when the controller was set, every
  // layer in its default state at its default weight, parameters at their defaults.
  void ResetToDefaultPose();

  // One update by the given time: transitions, clip time, events, pose, root motion. The frame
  // or the physics step calls it; tests may too.
  void Evaluate(float deltaTime);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;
  struct Param {
    int id;
    AnimatorParameterType type;
    float value;
  };
  struct StateRun {
    int state = -1;
    int pass = 0;
    float clipTime = 0;
    float overflow = 0;  // time past the end of a clip that does not loop
    bool fresh = true;   // events at the start time are still due
    Vector3 rootDone{0};
    Quaternion rootTurn{1, 0, 0, 0};
  };
  struct LayerRun {
    float weight = 1;
    StateRun current;
    StateRun previous;  // fading out during a cross-fade
    bool fading = false;
    float fadeElapsed = 0;
    float fadeDuration = 0;
  };

  Param* FindParam(int id, bool report);
  const Param* FindParam(int id) const;
  void Rebind();
  void StartLayers();
  StateRun StartRun(int layer, int state, float normalizedTime) const;
  const AnimatorState& StateOf(int layer, int state) const { return controller_->Layer(layer).State(state); }
  float Normalized(int layer, const StateRun& run) const;
  bool Satisfied(const AnimatorTransition& t, int layer, const StateRun& run) const;
  void CheckTransitions(int layer);
  void Advance(int layer, StateRun& run, float dt, bool fireEvents, float rootWeight, Vector3& dPos,
               Quaternion& dRot);
  void Sample(int layer, const StateRun& run, float* out, uint32_t* mask, uint32_t stamp);
  void EvaluatePose();
  void Deliver(const Vector3& dPos, const Quaternion& dRot);
  void ObjectDestroyed(const SceneObject& object) { binding_.ObjectDestroyed(object); }

  AnimatorControllerPtr controller_;
  std::vector<PoseBinding::ExplicitSink> explicitSinks_;
  PoseBinding binding_;
  std::vector<Param> params_;
  std::vector<LayerRun> layers_;
  std::vector<int> stateCurves_;   // channel of each curve of each state's clip, state by state
  std::vector<int> stateOffset_;   // start in stateCurves_ per (layer, state)
  std::vector<int> layerOffset_;   // start in stateOffset_ per layer
  std::vector<float> values_, scratchA_, scratchB_;
  std::vector<uint32_t> maskA_, maskB_;
  uint32_t stamp_ = 0;
  std::vector<const AnimationEvent*> dueEvents_;
  std::vector<const AnimationEvent*> unheardEvents_;  // reported once
  std::vector<int> unknownParams_;                    // reported once
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool applyRootMotion_ = false;
  bool wasDisabled_ = false;
  bool registered_ = false;
};

}  // namespace Korvane
