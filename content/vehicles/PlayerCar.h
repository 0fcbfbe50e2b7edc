// The player's car, built in code: a chunky hatchback with cabin, dark glass, head and tail lights,
// four wheels that turn, exhaust, colliders on the "Player" layer, five body damage areas, a rig
// with a body bone, two ability mount points, the nudge ray origins, sounds, a ground shadow, and
// its animation (lane changes of exactly one lane with a lean, a jump that lifts and lands, a
// crashed state, a flat-tyre layer per wheel).
#pragma once
#include <string>
#include <vector>

#include "content/vehicles/CarMeshes.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/World.h"
#include "game/core/VehicleInfo.h"
#include "game/damage/DamageInfo.h"

namespace Korvane {
class Damage;
class DamageInfo;
class MeshRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;
class ReferenceColorGroup;
class SkinDataBase;
namespace Info {
class VehicleInfo;
}
}  // namespace Korvane

namespace Korvane::PlayerCar {

inline constexpr const char* TEMPLATE_NAME = "PlayerCar";
constexpr float LANE_CHANGE_TIME = 0.26f;  // seconds
constexpr float JUMP_TIME = 0.9f;
constexpr float JUMP_HEIGHT = 2.4f;  // metres
constexpr float LEAN_DEGREES = 7.f;

// One model of player car: the same rig, wheels, sounds and animation on a body of its own.
struct CarModel {
  int id = 0;               // the vehicle's id in the saved game
  std::string displayName;  // shown in the garage
  std::string templateName;
  CarMeshes::CarShape shape;
};

// The authored records of one model, made on first use and kept for the process.
struct CarRecords {
  Info::VehicleInfo info;
  DamageInfo damage;
  const Template* tpl = nullptr;
};
CarRecords& Records(const CarModel& model);

// A car to stand in the garage: under `stand` (a child of root), its body, wheels and exhaust; on
// root, its damage model. No physics, controls or sounds.
struct ShowroomCar {
  Damage* damage = nullptr;
  SkinnedMeshRenderer* body = nullptr;
  std::vector<MeshRenderer*> wheelRenderers;  // rims and tyres
  ParticleSystem* exhaust = nullptr;
};
ShowroomCar BuildShowroomCar(SceneObject& root, SceneObject& stand, const CarModel& model);

// The starter hatchback.
const CarModel& Starter();
const Info::VehicleInfo& Record();
DamageInfo& DamageData();
const Template& TemplateObject();
// The hatchback's controller (each model has its own, for its wheel size).
AnimatorControllerPtr Controller();

}  // namespace Korvane::PlayerCar
