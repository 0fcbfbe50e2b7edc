// A vehicle standing in the garage, owned or not: shown in its skin and damage when owned, in its
// locked look (no skin, no exhaust) otherwise, and swung in by its "Switch" animation when selected.
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/VehicleInfo.h"
#include "game/damage/Damage.h"
#include "game/skins/AlterableRenderer.h"
#include "game/skins/ISkinable.h"
#include "game/skins/SkinDataBase.h"

namespace Korvane::Data {
class VehicleStatus;
class VisualSkin;
}  // namespace Korvane::Data

namespace Korvane {

class Animator;
class ParticleSystem;
class SkinnedMeshRenderer;
class UnlockManager;
enum class StopBehavior : uint8_t;

class GarageVehicle : public Component, public ISkinable {
 public:
  static constexpr const char* SWITCH_STATE = "Switch";
  static constexpr float SWITCHING_UNTIL = 0.6f;  // of the "Switch" animation, paging waits this long

  const Korvane::Info::VehicleInfo* info = nullptr;
  Korvane::Damage* damage = nullptr;  // the one on the same object when not set
  const Korvane::SkinDataBase* skinDataBase = nullptr;
  SceneObject* blobShadow = nullptr;  // the soft shadow under the car
  std::vector<ParticleSystem*> exaustParticles;
  std::vector<AlterableRenderer> lockableRenderers;  // base: owned look, altered: locked look

  const Korvane::Info::VehicleInfo* Info() const { return info; }
  Korvane::Damage* Damage() const { return damage; }
  const Korvane::SkinDataBase* SkinDataBase() const { return skinDataBase; }
  SceneObject* BlobShadow() const { return blobShadow; }
  Data::VehicleStatus* Status() const { return status_; }
  void SetStatus(Data::VehicleStatus* status) { status_ = status; }
  bool Unlocked() const;

  Korvane::Renderer* Renderer() const override;
  Data::VisualSkin* GetVisualSkin() override;

  void OnCreate() override;

  bool IsSwitching() const;
  void Switch();
  // Owned: base materials, the saved skin resolved and drawn, the saved damage shown, exhaust on.
  // Locked (or without a status): exhaust stopped and cleared, altered materials, skin not drawn.
  void UpdateSkin();
  void StartExaustParticles();
  void StopExaustParticles(StopBehavior stopBehavior);

 private:
  Data::VehicleStatus* status_ = nullptr;
  Animator* animator_ = nullptr;
  SkinnedMeshRenderer* skinnedMeshRenderer_ = nullptr;
  UnlockManager* unlockManager_ = nullptr;
};

}  // namespace Korvane
