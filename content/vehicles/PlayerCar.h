// The player's car, built in code: a chunky hatchback with cabin, dark glass, head and tail lights,
// four wheels that turn, exhaust, colliders on the "Player" layer, five body damage areas, a rig
// with a body bone, two ability mount points, the nudge ray origins, sounds, a ground shadow, and
// its animation (lane changes of exactly one lane with a lean, a jump that lifts and lands, a
// crashed state, a flat-tyre layer per wheel).
#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/scene/World.h"

namespace Korvane {
class DamageInfo;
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

// The authored records of the car, made once per process.
const Info::VehicleInfo& Record();
DamageInfo& DamageData();
const SkinDataBase& Skins();
// The colours it starts with, in the three colour groups: body and wheels, lights, glass.
const ReferenceColorGroup& BodyColors();
const ReferenceColorGroup& EmissionColors();
const ReferenceColorGroup& GlassColors();
const Template& TemplateObject();
AnimatorControllerPtr Controller();

}  // namespace Korvane::PlayerCar
