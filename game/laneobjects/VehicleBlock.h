// A parked car or police car standing in a lane as a block. It breaks and flies like any lane block,
// wears its own colours and dents where it is struck (it never crashes), burns under a rocket, and a
// police car's siren blinks and wails while it stands on the road.
#pragma once
#include "game/laneobjects/LaneBlock.h"
#include "game/savedata/VisualDamage.h"
#include "game/savedata/VisualSkin.h"
#include "game/skins/ISkinable.h"

namespace Korvane {

class CustomPaintJob;
class CustomWheel;
class Damage;
class Siren;
class VehicleColorPreset;

class VehicleBlock : public LaneBlock, public ISkinable {
 public:
  static constexpr float ROCKET_BODY_DAMAGE = 100.f;

  // Authored.
  const CustomPaintJob* paintJob = nullptr;
  const CustomWheel* wheelPart = nullptr;
  const VehicleColorPreset* colorPreset = nullptr;
  Korvane::Siren* siren = nullptr;  // optional

  // The first renderer of the block or its children: the car's painted body.
  Korvane::Renderer* Renderer() const override { return renderer; }
  Data::VisualSkin* GetVisualSkin() override { return &visualSkin; }
  Data::VisualDamage& Record() { return visualDamage; }
  Korvane::Damage* GetDamage() const { return damage; }

  void OnRocketHit(const Vector3& position) override;

  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;
  void OnCreate() override;
  void OnStart() override;
  // Dents from any contact but the floor's and its own wheels', whatever the speed.
  void OnContactEnter(const Contact& contact) override;

 private:
  Korvane::Damage* damage = nullptr;
  Data::VisualDamage visualDamage;
  Data::VisualSkin visualSkin;
};

}  // namespace Korvane
