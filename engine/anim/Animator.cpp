/*
 * Runs a controller's layered state machines and writes the blended pose to the bound objects.
 * Rebind prepares the parameters, curve tables and buffers whenever the controller or an explicit
 * sink changes. Evaluate then does each update in a fixed order: pick transitions, advance the
 * clocks while collecting events and root motion, blend and write the pose, and last hand motion
 * and events to the object's other components. It is driven by OnLateUpdate or, in physics mode,
 * by AnimationSystem's step.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {
Quaternion RootTurnAt(const AnimationClip& clip, float t) {
  if (!clip.HasRootRotation()) return Quaternion(1, 0, 0, 0);
  float x, y, z;
  clip.SampleRootEuler(t, x, y, z);
  return Math::Euler(x, y, z);
}
float ClipLength(const AnimatorState& s) { return s.clip ? s.clip->Length() : 0.f; }
}  // namespace

// ---- life ----

void Animator::OnCreate() {
  // Registration does not depend on the update mode, because object destruction has to reach
  // animators of every mode.
  AnimationSystem::For(Object().GetWorld()).Add(this);
  registered_ = true;
}

void Animator::OnDestroy() {
  if (!registered_) return;
  registered_ = false;
  // Find is used instead of For, so that teardown does not create a new system.
  if (AnimationSystem* s = AnimationSystem::Find(Object().GetWorld())) s->Remove(this);
}

void Animator::OnEnable() {
  // Coming back after being switched off starts the states over; the first enable keeps what
  // the builder set up.
  if (wasDisabled_ && controller_) StartLayers();
  wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

// Physics mode matches neither branch, as PhysicsStep evaluates those animators.
void Animator::OnLateUpdate() {
  if (updateMode_ == AnimatorUpdateMode::Normal) Evaluate(Time::DeltaTime());
  else if (updateMode_ == AnimatorUpdateMode::UnscaledTime) Evaluate(Time::UnscaledDeltaTime());
}

// ---- binding ----

void Animator::SetController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  Rebind();
}

void Animator::BindProperty(std::string path, std::string property, PropertySink sink) {
  explicitSinks_.push_back({std::move(path), std::move(property), std::move(sink)});
  if (controller_) Rebind();
}

// Starts over completely: parameter values, layer weights and running states are lost. Everything
// must be bound before the defaults are captured, and the buffers can be sized only once the
// channel count is final.
void Animator::Rebind() {
  binding_.Clear();
  params_.clear();
  layers_.clear();
  stateCurves_.clear();
  stateOffset_.clear();
  layerOffset_.clear();
  if (!controller_) return;
  const AnimatorController& c = *controller_;
  for (const AnimatorParameter& p : c.Parameters()) {
    if (FindParam(p.id)) {
      Log::Error("Animator parameter '" + p.name + "' shares its id with another parameter; it is ignored.");
      continue;
    }
    params_.push_back({p.id, p.type, p.defaultValue});
  }
  std::vector<std::pair<int, float>> firstAngles;
  for (int l = 0; l < c.LayerCount(); ++l) {
    // Two tables lead from a state to its curves. With layers of 2 and 3 states, layerOffset_ is
    // {0, 2}, so state 1 of layer 1 finds the start of its curves in stateOffset_[3].
    layerOffset_.push_back(static_cast<int>(stateOffset_.size()));
    const AnimatorLayer& layer = c.Layer(l);
    for (int s = 0; s < layer.StateCount(); ++s) {
      stateOffset_.push_back(static_cast<int>(stateCurves_.size()));
      const AnimatorState& state = layer.State(s);
      if (!state.clip) continue;
      for (const ClipCurve& curve : state.clip->Curves()) {
        int ch = binding_.Bind(Object(), curve, explicitSinks_);
        // A failed binding is stored as -1 too, because Sample pairs entry base + i with curve i
        // of the clip.
        stateCurves_.push_back(ch);
        bool angle = curve.channel >= TransformChannel::EulerX && curve.channel <= TransformChannel::EulerZ;
        if (ch >= 0 && angle) firstAngles.emplace_back(ch, curve.curve.Evaluate(0.f));
      }
      for (const AnimatorTransition& t : state.transitions)
        for (const AnimatorCondition& cond : t.conditions)
          if (!FindParam(cond.parameter))
            Log::Warning("Animator state '" + state.name + "': a transition tests a parameter the controller lacks.");
    }
  }
  stateOffset_.push_back(static_cast<int>(stateCurves_.size()));
  binding_.CaptureDefaults();
  std::vector<bool> adjusted(static_cast<size_t>(binding_.ChannelCount()), false);
  for (auto [ch, value] : firstAngles) {
    // The first clip in layer and state order that drives an angle decides which form its default
    // takes.
    if (adjusted[static_cast<size_t>(ch)]) continue;
    adjusted[static_cast<size_t>(ch)] = true;
    binding_.NearAngle(ch, value);
  }
  size_t n = static_cast<size_t>(binding_.ChannelCount());
  values_.assign(n, 0.f);
  scratchA_.assign(n, 0.f);
  scratchB_.assign(n, 0.f);
  maskA_.assign(n, 0);
  maskB_.assign(n, 0);
  dueEvents_.reserve(16);
  layers_.resize(static_cast<size_t>(c.LayerCount()));
  for (int l = 0; l < c.LayerCount(); ++l) layers_[static_cast<size_t>(l)].weight = c.Layer(l).DefaultWeight();
  StartLayers();
}

void Animator::StartLayers() {
  for (int l = 0; l < LayerCount(); ++l) {
    LayerRun& lr = layers_[static_cast<size_t>(l)];
    const AnimatorLayer& def = controller_->Layer(l);
    lr.current = def.StateCount() > 0 ? StartRun(l, def.DefaultState(), 0.f) : StateRun{};
    lr.fading = false;
  }
}

// Places a run at a normalized time, with negative values taken as 0. For a 2 s clip, 2.25 gives
// pass 2 at 0.5 s if it loops; otherwise the clip time is held at 2 s with 2.5 s of overflow.
Animator::StateRun Animator::StartRun(int layer, int state, float normalizedTime) const {
  StateRun r;
  r.state = state;
  const AnimatorState& s = StateOf(layer, state);
  float len = ClipLength(s);
  if (len <= 0.f) return r;
  normalizedTime = std::max(0.f, normalizedTime);
  if (s.clip->Loop()) {
    r.pass = static_cast<int>(std::floor(normalizedTime));
    r.clipTime = std::min((normalizedTime - static_cast<float>(r.pass)) * len, len);
  } else {
    float t = normalizedTime * len;
    r.clipTime = std::min(t, len);
    r.overflow = std::max(0.f, t - len);
  }
  // Root motion up to the starting point counts as already handed out, so starting midway does not
  // make the object jump.
  s.clip->SampleRoot(r.clipTime, r.rootDone.x, r.rootDone.y, r.rootDone.z);
  r.rootTurn = RootTurnAt(*s.clip, r.clipTime);
  return r;
}

// ---- parameters ----

const Animator::Param* Animator::FindParam(int id) const {
  for (const Param& p : params_)
    if (p.id == id) return &p;
  return nullptr;
}

Animator::Param* Animator::FindParam(int id, bool report) {
  for (Param& p : params_)
    if (p.id == id) return &p;
  // Each unknown id is reported once, since setters are often called every frame.
  if (report && std::find(unknownParams_.begin(), unknownParams_.end(), id) == unknownParams_.end()) {
    unknownParams_.push_back(id);
    Log::Warning("Animator on '" + Object().Name() + "' has no parameter with id " + std::to_string(id) + ".");
  }
  return nullptr;
}

void Animator::SetFloat(int id, float value) {
  if (Param* p = FindParam(id, true)) p->value = value;
}
void Animator::SetInteger(int id, int value) {
  // All parameter types share one float, which holds integers exactly up to 16,777,216 in size.
  if (Param* p = FindParam(id, true)) p->value = static_cast<float>(value);
}
void Animator::SetBool(int id, bool value) {
  if (Param* p = FindParam(id, true)) p->value = value ? 1.f : 0.f;
}
void Animator::SetTrigger(int id) {
  if (Param* p = FindParam(id, true)) p->value = 1.f;
}
void Animator::ResetTrigger(int id) {
  if (Param* p = FindParam(id, true)) p->value = 0.f;
}
float Animator::GetFloat(int id) const {
  const Param* p = FindParam(id);
  return p ? p->value : 0.f;
}
int Animator::GetInteger(int id) const {
  const Param* p = FindParam(id);
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}
bool Animator::GetBool(int id) const {
  const Param* p = FindParam(id);
  return p && p->value != 0.f;
}
bool Animator::HasParameter(int id) const { return FindParam(id) != nullptr; }

// ---- layers and states ----

int Animator::GetLayerIndex(std::string_view name) const {
  if (!controller_) return -1;
  for (int l = 0; l < controller_->LayerCount(); ++l)
    if (controller_->Layer(l).Name() == name) return l;
  return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0 || layer >= LayerCount()) return;  // the base layer stays at 1
  layers_[static_cast<size_t>(layer)].weight = Math::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0.f;
  return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateId, int layer, float normalizedTime) {
  if (!controller_) return;
  // A negative layer searches all of them, and the first that has the state plays it. A layer past
  // the end makes the range empty and leads to the warning.
  int first = layer < 0 ? 0 : layer, last = layer < 0 ? LayerCount() - 1 : std::min(layer, LayerCount() - 1);
  for (int l = first; l <= last; ++l) {
    int s = controller_->Layer(l).FindState(stateId);
    if (s < 0) continue;
    LayerRun& lr = layers_[static_cast<size_t>(l)];
    lr.current = StartRun(l, s, normalizedTime);
    lr.fading = false;
    return;
  }
  Log::Warning("Animator on '" + Object().Name() + "' has no state with id " + std::to_string(stateId) + ".");
}

float Animator::Normalized(int layer, const StateRun& run) const {
  const AnimatorState& s = StateOf(layer, run.state);
  float len = ClipLength(s);
  // A state without length reads 0 until its first advance and 1 after it, so an exit time above 0
  // and up to 1 is met one update later.
  if (len <= 0.f) return run.fresh ? 0.f : 1.f;
  if (s.clip->Loop()) return static_cast<float>(run.pass) + run.clipTime / len;
  // Overflow lets the value pass 1, so a 1 s clip can meet an exit time of 1.5.
  return (run.clipTime + run.overflow) / len;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= LayerCount()) return info;
  const StateRun& run = layers_[static_cast<size_t>(layer)].current;
  if (run.state < 0) return info;
  const AnimatorState& s = StateOf(layer, run.state);
  // This points into the controller's own state, so it is valid only while that controller lives.
  info.name = &s.name;
  info.nameId = s.nameId;
  info.normalizedTime = Normalized(layer, run);
  info.length = ClipLength(s);
  info.loop = s.clip && s.clip->Loop();
  return info;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].fading;
}

// Restores parameters, weights and states, and writes the default pose at once without waiting for
// the next update.
void Animator::ResetToDefaultPose() {
  if (!controller_) return;
  for (size_t i = 0; i < params_.size(); ++i) {
    for (const AnimatorParameter& p : controller_->Parameters())
      if (p.id == params_[i].id) params_[i].value = p.defaultValue;
  }
  for (int l = 0; l < LayerCount(); ++l) layers_[static_cast<size_t>(l)].weight = controller_->Layer(l).DefaultWeight();
  StartLayers();
  for (int c = 0; c < binding_.ChannelCount(); ++c) values_[static_cast<size_t>(c)] = binding_.Default(c);
  binding_.Write(values_.data());
}

// ---- one update ----

bool Animator::Satisfied(const AnimatorTransition& t, int layer, const StateRun& run) const {
  // Without this check, a transition with no exit time and no conditions would hold on every
  // update.
  if (!t.hasExitTime && t.conditions.empty()) return false;
  if (t.hasExitTime && Normalized(layer, run) < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Param* p = FindParam(c.parameter);
    if (!p) return false;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = p->value != 0.f; break;
      case ConditionMode::IfNot: ok = p->value == 0.f; break;
      case ConditionMode::Greater: ok = p->value > c.threshold; break;
      case ConditionMode::Less: ok = p->value < c.threshold; break;
      case ConditionMode::Equals: ok = p->value == c.threshold; break;
      case ConditionMode::NotEqual: ok = p->value != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// At most one transition fires per layer and update. Any-state transitions go first, and within
// each list the first one satisfied wins.
void Animator::CheckTransitions(int layer) {
  LayerRun& lr = layers_[static_cast<size_t>(layer)];
  if (lr.current.state < 0) return;
  const AnimatorLayer& def = controller_->Layer(layer);
  const AnimatorTransition* fire = nullptr;
  for (const AnimatorTransition& t : def.AnyStateTransitions()) {
    // Without this, an any-state condition that stays true would restart its own destination on
    // each update.
    if (t.destination == lr.current.state && !t.canTransitionToSelf) continue;
    if (Satisfied(t, layer, lr.current)) {
      fire = &t;
      break;
    }
  }
  if (!fire)
    for (const AnimatorTransition& t : StateOf(layer, lr.current.state).transitions)
      if (Satisfied(t, layer, lr.current)) {
        fire = &t;
        break;
      }
  // Leaving here, before the loop below, keeps the triggers set when the destination is not valid.
  if (!fire || fire->destination < 0 || fire->destination >= def.StateCount()) return;
  // Only triggers named by the fired transition are used up. Parameters are shared, so layers
  // checked later in the same update no longer see them.
  for (const AnimatorCondition& c : fire->conditions)
    for (Param& p : params_)
      if (p.id == c.parameter && p.type == AnimatorParameterType::Trigger) p.value = 0.f;
  if (fire->duration > 0.f) {
    // Only two runs are kept: a transition that fires during a fade drops the older run and fades
    // from the state that was coming in. The copy must be made before current is replaced.
    lr.previous = lr.current;
    lr.fading = true;
    lr.fadeElapsed = 0.f;
    lr.fadeDuration = fire->duration;
  } else {
    lr.fading = false;
  }
  lr.current = StartRun(layer, fire->destination, 0.f);
}

void Animator::Advance(int layer, StateRun& r, float dt, bool fireEvents, float rootWeight, Vector3& dPos,
                       Quaternion& dRot) {
  const AnimatorState& s = StateOf(layer, r.state);
  const AnimationClip* clip = s.clip.get();
  float len = ClipLength(s);
  float remaining = dt * s.speed;
  if (!clip || len <= 0.f) {
    // A clip without length fires its events once, on the first advance after the state starts.
    if (clip && fireEvents && r.fresh)
      for (const AnimationEvent& e : clip->Events()) dueEvents_.push_back(&e);
    r.fresh = false;
    r.overflow += remaining;
    return;
  }
  bool root = layer == 0 && clip->HasRootMotion();
  // A long step may cross several passes of a looping clip; past a few, whole passes are skipped.
  if (clip->Loop() && remaining > 4.f * len) remaining = std::fmod(remaining, len) + len;
  for (;;) {
    float target = r.clipTime + remaining;
    // Landing exactly on the end already wraps: from 0.75 s, a step of 0.25 s in a 1 s clip ends
    // at time 0 of the next pass.
    bool wraps = clip->Loop() && target >= len;
    float segEnd = wraps ? len : std::min(target, len);
    if (fireEvents) {
      for (const AnimationEvent& e : clip->Events()) {
        // A segment includes its end but includes its start only when fresh. An event at 0.5 s
        // therefore fires once when one update ends at 0.5 s and the next begins there.
        bool after = r.fresh ? e.time >= r.clipTime : e.time > r.clipTime;
        if (after && e.time <= segEnd) dueEvents_.push_back(&e);
      }
    }
    r.fresh = false;
    if (root) {
      // The delta is what is still missing to reach the curve, measured against the sum handed out
      // so far (kept in the receiver's float arithmetic): the deltas of a pass add up to the curve's
      // full travel, not to it plus rounding.
      Vector3 rel;
      clip->SampleRoot(segEnd, rel.x, rel.y, rel.z);
      Vector3 d = rel - r.rootDone;
      // The full delta is recorded whatever the weight, so motion faded out now is not made up
      // later.
      r.rootDone += d;
      if (rootWeight >= 1.f) dPos += d;
      else if (rootWeight > 0.f) dPos += d * rootWeight;
      if (clip->HasRootRotation()) {
        Quaternion q = RootTurnAt(*clip, segEnd);
        // The turn is relative to the previous orientation, so it is multiplied on the right of
        // what has been gathered so far.
        Quaternion turn = glm::inverse(r.rootTurn) * q;
        r.rootTurn = q;
        if (rootWeight >= 1.f) dRot = dRot * turn;
        else if (rootWeight > 0.f) dRot = dRot * glm::slerp(Quaternion(1, 0, 0, 0), turn, rootWeight);
      }
    }
    if (!clip->Loop()) {
      r.overflow += std::max(0.f, target - len);
      r.clipTime = segEnd;
      return;
    }
    if (!wraps) {
      r.clipTime = segEnd;
      return;
    }
    remaining = target - len;
    ++r.pass;
    // The next pass measures root motion from its own start, so the jump from the last key back to
    // the first is not handed out as motion.
    r.clipTime = 0.f;
    r.fresh = true;
    r.rootDone = Vector3(0);
    r.rootTurn = RootTurnAt(*clip, 0.f);
    if (remaining <= 0.f) return;
  }
}

void Animator::Sample(int layer, const StateRun& run, float* out, uint32_t* mask, uint32_t stamp) {
  const AnimatorState& s = StateOf(layer, run.state);
  if (!s.clip) return;
  const auto& curves = s.clip->Curves();
  int base = stateOffset_[static_cast<size_t>(layerOffset_[static_cast<size_t>(layer)] + run.state)];
  for (size_t i = 0; i < curves.size(); ++i) {
    int c = stateCurves_[static_cast<size_t>(base) + i];
    if (c < 0) continue;
    // Only channels this clip drives are written and stamped; the rest of out holds old values
    // that the mask hides.
    out[c] = curves[i].curve.Evaluate(run.clipTime);
    mask[c] = stamp;
  }
}

void Animator::EvaluatePose() {
  int n = binding_.ChannelCount();
  if (n == 0) return;
  // Starting from the defaults returns a channel to its default value when no active state drives
  // it any more.
  for (int c = 0; c < n; ++c) values_[static_cast<size_t>(c)] = binding_.Default(c);
  for (int l = 0; l < LayerCount(); ++l) {
    const LayerRun& lr = layers_[static_cast<size_t>(l)];
    float lw = l == 0 ? 1.f : lr.weight;
    if (lw <= 0.f || lr.current.state < 0) continue;
    // A new stamp voids all old mask entries at once, so the masks need no clearing for each
    // layer.
    uint32_t b = ++stamp_;
    Sample(l, lr.current, scratchB_.data(), maskB_.data(), b);
    uint32_t a = 0;
    float w = 1.f;
    if (lr.fading) {
      a = ++stamp_;
      Sample(l, lr.previous, scratchA_.data(), maskA_.data(), a);
      // The division is valid because CheckTransitions sets fading only for durations above 0.
      w = Math::Clamp01(lr.fadeElapsed / lr.fadeDuration);
    }
    // A channel the layer does not animate keeps what the layers below gave it; in a cross-fade,
    // a channel only one side animates blends against that.
    for (int c = 0; c < n; ++c) {
      bool inB = maskB_[static_cast<size_t>(c)] == b;
      bool inA = lr.fading && maskA_[static_cast<size_t>(c)] == a;
      if (!inA && !inB) continue;
      float& v = values_[static_cast<size_t>(c)];
      // If lower layers gave 2 and only the incoming state drives the channel, to 10, a fade at
      // 0.25 gives 4. A layer weight of 0.5 then gives 3.
      float to = inB ? scratchB_[static_cast<size_t>(c)] : v;
      float layered = to;
      if (lr.fading) {
        float from = inA ? scratchA_[static_cast<size_t>(c)] : v;
        layered = w >= 1.f ? to : Math::LerpUnclamped(from, to, w);
      }
      v = lw >= 1.f ? layered : Math::LerpUnclamped(v, layered, lw);
    }
  }
  binding_.Write(values_.data());
}

void Animator::Deliver(const Vector3& dPos, const Quaternion& dRot) {
  SceneObject& obj = Object();
  const auto& comps = obj.Components();
  if (applyRootMotion_) {
    // The gathered motion is in the object's own frame. It is turned into world space once, before
    // any receiver can rotate the object.
    Vector3 world = obj.Rotation() * dPos;
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (c != this && c->IsActiveAndEnabled()) c->OnRootMotion(world, dRot);
    }
  }
  for (size_t k = 0; k < dueEvents_.size(); ++k) {
    // The pointer leads into a clip of the controller, which Evaluate keeps alive until delivery
    // is done.
    const AnimationEvent* e = dueEvents_[k];
    bool heard = false;
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      // Every active component is offered the event, even after one has accepted it.
      if (c != this && c->IsActiveAndEnabled() && c->Invoke(e->operation.c_str(), e->argument)) heard = true;
    }
    if (!heard && std::find(unheardEvents_.begin(), unheardEvents_.end(), e) == unheardEvents_.end()) {
      unheardEvents_.push_back(e);
      Log::Warning("Animation event '" + e->operation + "' on '" + obj.Name() + "' has no receiver.");
    }
  }
  dueEvents_.clear();
}

void Animator::Evaluate(float deltaTime) {
  if (!controller_ || layers_.empty()) return;
  // Held for the whole update: an event handler may set another controller.
  AnimatorControllerPtr keep = controller_;
  float dt = std::max(0.f, deltaTime) * speed_;
  // Transitions are checked before time advances, so parameters set since the last update already
  // shape this pose, while exit times are judged by the clock as the last update left it.
  for (int l = 0; l < LayerCount(); ++l) CheckTransitions(l);
  Vector3 dPos(0);
  Quaternion dRot(1, 0, 0, 0);
  dueEvents_.clear();
  for (int l = 0; l < LayerCount(); ++l) {
    LayerRun& lr = layers_[static_cast<size_t>(l)];
    if (lr.current.state < 0) continue;
    float w = 1.f;
    if (lr.fading) {
      lr.fadeElapsed += dt;
      w = Math::Clamp01(lr.fadeElapsed / lr.fadeDuration);
      // The outgoing run fires no events and gives the remaining share of root motion: at w = 0.25
      // it adds 0.75 of its own and the new state 0.25.
      Advance(l, lr.previous, dt, false, 1.f - w, dPos, dRot);
    }
    Advance(l, lr.current, dt, true, w, dPos, dRot);
  }
  EvaluatePose();
  // The fade ends only after the pose is written, because EvaluatePose still needs both runs in
  // its last update.
  for (LayerRun& lr : layers_)
    if (lr.fading && lr.fadeElapsed >= lr.fadeDuration) lr.fading = false;
  // Delivery comes last because a receiver may call Play or SetController, which replace the runs
  // used above.
  Deliver(dPos, dRot);
}

}  // namespace Korvane
