// Components: behaviour attached to a scene object, called by the World at fixed points of its life.
// Per-frame, physics-step and after-update hooks run only while enabled and the object is active.
#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace Korvane {

class SceneObject;
class World;
struct Contact;
class Collider;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& Object() const { return *object_; }
  SceneObject* ObjectPtr() const { return object_; }
  World& GetWorld() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }
  bool HasStarted() const { return started_; }

  // Life-cycle hooks.
  virtual void OnCreate() {}  // once, inside the call that made the object (scene build or copy)
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}  // once, before the first per-frame or physics-step hook
  // The three per-frame hooks. The World walks only the live components that have them: these base
  // versions mark the component as lacking the hook, so an override never calls them.
  virtual void OnUpdate();      // every frame
  virtual void OnFixedStep();   // every physics step, before animation and simulation
  virtual void OnLateUpdate();  // every frame, after updates and routines
  virtual void OnRootMotion(const Vector3& /*deltaPosition*/, const Quaternion& /*deltaRotation*/) {}
  virtual void OnContactEnter(const Contact& /*contact*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDestroy() {}
  // Named operations called by authored events (animation events, timeline signals, buttons).
  // Returns false when the component has no operation of that name.
  virtual bool Invoke(const char* /*operation*/, int /*argument*/) { return false; }

  // Routines run on the World's scheduler; the first step runs inside this call.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool created_ = false;
  bool started_ = false;
  bool enableCalled_ = false;   // OnEnable delivered and not yet matched by OnDisable
  uint8_t lacksHooks_ = 0;      // per-frame hooks found to be the empty base ones (World::Hook bits)
  uint8_t listedHooks_ = 0;     // per-frame hook lists this component is on
  bool awaitingStart_ = false;  // on the World's list of live components not yet started
  uint64_t order_ = 0;          // creation order
};

}  // namespace Korvane
