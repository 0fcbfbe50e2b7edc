// The base of the player's abilities (force field, magnet, rocket launcher): one component on the
// ability's own object, mounted on the player's car when picked up and parked out of sight when
// not. It is used up over a time or by a number of uses, as its pickup's record says; a run routine
// (stepped once per frame) does the work and ends when the use is spent or a stop is asked for.
#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane {

class AbilityPickupInfo;
class SceneObject;

class Ability : public Component {
 public:
  using AbilityHandler = Event<Ability*>;
  // Class-wide: an ability was placed on the car and is ready; an ability's run has ended.
  static AbilityHandler& OnAbilityReady();
  static AbilityHandler& OnAbilityFinished();

  inline static const Vector3 PARK_POSITION{0.f, 0.f, -50.f};

  // Authored: identifies the ability (by identity) and holds its settings.
  const AbilityPickupInfo* pickupInfo = nullptr;

  const AbilityPickupInfo* PickupInfo() const { return pickupInfo; }
  bool Running() const { return running; }
  bool IsReady() const { return isReady; }
  bool StopRequested() const { return stopRequested; }
  float UseTime() const { return useTime; }
  int UseCount() const { return useCount; }

  // True if the ability starts by itself when picked up; false if it waits for a tap.
  virtual bool Passive() const = 0;
  // Mounts the ability under parent, topped up and ready; subclasses add their own steps.
  virtual void Ready(SceneObject* parent);
  // The run routine; its first step runs inside the call that starts it.
  virtual Routine Run() = 0;
  // The player tapped while the ability is ready.
  virtual void OnAbilityTrigger() = 0;
  // The set of objects the ability acts on may have changed.
  virtual void UpdateAbilityTargets() = 0;

  // A full use: the record's time or its count.
  void Refill();
  void StopRequest() { stopRequested = true; }
  void OnStarted();
  void OnFinished();
  // Off the car and parked out of sight, with no rotation.
  void HideAbility();

 protected:
  bool running = false;
  bool isReady = false;
  bool stopRequested = false;
  float useTime = 0;
  int useCount = 0;
};

}  // namespace Korvane
