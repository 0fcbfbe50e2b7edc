// Vehicles that come out of a junction. Told so by their spawn record, they drive onto the main road
// and halt across one of its lanes as a road block; otherwise they cross the road and leave. The one
// kind is the police car, with a siren that blinks and wails while it is out.
#pragma once
#include "game/abilities/IForceFieldListener.h"
#include "game/abilities/IRocketListener.h"
#include "game/savedata/VisualDamage.h"
#include "game/savedata/VisualSkin.h"
#include "game/vehicles/RoadVehicle.h"

namespace Korvane {

class CustomPaintJob;
class CustomWheel;
class GhostColliders;
class MaterialSwap;
class Siren;
class VehicleColorPreset;

class ChaseVehicle : public RoadVehicle, public IRocketListener, public IForceFieldListener {
 public:
  // Braking starts this far along x before the stop.
  static constexpr float JUNCTION_STOP_BRAKING_DISTANCE = 25.f;

  // Authored.
  const VehicleColorPreset* colorPreset = nullptr;
  const CustomPaintJob* paintJob = nullptr;
  const CustomWheel* wheelPart = nullptr;

  // Set at each spawn from the spawn record: drive onto the main road and halt there.
  bool stopAtJunctionCrossing = false;

  Korvane::GhostColliders* Ghost() const { return ghostColliders; }
  Korvane::MaterialSwap* Swap() const { return materialSwap; }

  void OnRocketHit(const Vector3& position) override;
  // initialHit tells whether this contact destroyed the vehicle.
  void OnForceFieldHit(const Vector3& position, bool& initialHit) override;
  // Stops (to brake to a halt at stopPosition.x) once within the braking distance of it.
  void JunctionStopCheck();

  bool ForceCollisionCauseCrash() const override { return true; }
  Data::VisualDamage* GetVisualDamage() override { return &visualDamage; }
  Data::VisualSkin* GetVisualSkin() override { return &visualSkin; }

  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;
  void OnCreate() override;
  // First enabled: the skin is drawn.
  void OnStart() override;
  void DrawSkin();
  void OnUpdate() override;

 protected:
  Data::VisualDamage visualDamage;
  Data::VisualSkin visualSkin;
  Korvane::GhostColliders* ghostColliders = nullptr;
  Korvane::MaterialSwap* materialSwap = nullptr;
};

class PoliceVehicle : public ChaseVehicle {
 public:
  Korvane::Siren* siren = nullptr;  // authored

  // A despawned police car is left where it is; a full reset parks it and silences it.
  bool ResetOnDespawn() const override { return false; }
  bool IsPlayerVehicle() const override { return false; }
  void ForceReset() override;

  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;
};

}  // namespace Korvane
