// Meshes of the player's car, built in code: a chunky hatchback body with its damage areas (one
// dent blend shape per area, the vertices of each area listed for damage marks), the rim and tyre
// of a wheel, and the soft shadow under the car. Dimensions are metres, the car faces +z.
#pragma once
#include <vector>

#include "engine/render/Mesh.h"
#include "game/damage/DamageInfo.h"

namespace Korvane::CarMeshes {

// Where the body's damage areas lie, in the body's mesh space (the car's own space).
struct DamageArea {
  const char* name;
  Bounds box;
};

// The five areas in area-index order: front, back, left, right, roof.
const std::vector<DamageArea>& DamageAreas();

// Which area a point of the body belongs to (0..4).
int AreaOf(const Vector3& point);

// Wheel centres (front left, front right, back right, back left, as the wheel indices go) and size.
constexpr float WHEEL_RADIUS = 0.43f;
constexpr float WHEEL_WIDTH = 0.32f;
constexpr float RIM_RADIUS = 0.27f;
Vector3 WheelCentre(int wheelIndex);

struct Body {
  MeshPtr mesh;
  std::vector<DamageGroup> groups;  // area-index order; blend shape i dents area i
};

// The body, in the car's own space.
Body BuildBody();
// A wheel rim along the x axis, its vertex colours picking the wheel's colour channels (red: channel
// 1, the rim; green: channel 2, the hub; blue: channel 3, the bolts).
MeshPtr BuildRim();
MeshPtr BuildTyre();
// A flat dark blob for the ground shadow, 1 x 1 m on y = 0 (scaled by its object).
MeshPtr BuildShadow();

}  // namespace Korvane::CarMeshes
