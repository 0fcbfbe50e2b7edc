// Main-road and junction traffic. It drives at a fixed speed in its lane, looks ahead with short
// rays every third frame and stops for good behind whatever blocks its lane, crashes at the first
// struck body area, burns under a rocket and is knocked away by the force field (perhaps scattering
// cash or gold), and wears a colour preset drawn from its spawn record.
#pragma once
#include <vector>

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
class SceneObject;
class TrafficSpawnInfo;
class ValuableDrop;
class VehicleColorPreset;
struct RaycastHit;

class TrafficVehicle : public RoadVehicle, public IRocketListener, public IForceFieldListener {
 public:
  static constexpr float DEFAULT_RAY_DISTANCE = 15.f;
  static constexpr int LOOK_AHEAD_FRAME_INTERVAL = 3;
  static constexpr float STOP_BEHIND_DISTANCE = 6.f;  // halts this far before what blocks it

  // Authored.
  const CustomPaintJob* paintJobSkin = nullptr;
  const CustomWheel* wheelSkin = nullptr;
  SceneObject* bodyBone = nullptr;  // the rays start in its space and run along its up axis
  float rayDistance = DEFAULT_RAY_DISTANCE;
  std::vector<Vector3> frontRayOrigins;

  const VehicleColorPreset* ActiveColorPreset() const { return activeColorPreset; }
  Korvane::GhostColliders* Ghost() const { return ghostColliders; }
  Korvane::MaterialSwap* Swap() const { return materialSwap; }
  Korvane::ValuableDrop* Drop() const { return valuableDrop; }

  // Before each spawn: a preset drawn from the record; a new one is taken and drawn, the one
  // already worn costs nothing.
  void UpdateVisualSkinColors(const TrafficSpawnInfo* info);
  // Wears this preset (drawn again only when it is not the one worn already).
  void ApplyColorPreset(const VehicleColorPreset* preset);
  // One look ahead: stops the vehicle behind the first ray that finds a blocker. The per-frame step
  // runs it every third frame while the vehicle drives.
  void LookAhead();
  // Whether a ray's hit is something to stop for.
  bool Blocks(const RaycastHit& hit) const;

  void OnRocketHit(const Vector3& position) override;
  // initialHit tells whether this contact destroyed the vehicle.
  void OnForceFieldHit(const Vector3& position, bool& initialHit) override;

  bool ResetOnDespawn() const override { return true; }
  bool ForceCollisionCauseCrash() const override { return true; }
  bool IsPlayerVehicle() const override { return false; }
  Data::VisualDamage* GetVisualDamage() override { return &visualDamage; }
  Data::VisualSkin* GetVisualSkin() override { return &visualSkin; }

  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Data::VisualSkin visualSkin;
  Data::VisualDamage visualDamage;
  const VehicleColorPreset* activeColorPreset = nullptr;
  Korvane::GhostColliders* ghostColliders = nullptr;
  Korvane::MaterialSwap* materialSwap = nullptr;
  Korvane::ValuableDrop* valuableDrop = nullptr;
};

}  // namespace Korvane
