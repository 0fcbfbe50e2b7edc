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

constexpr float WHEEL_RADIUS = 0.43f;
constexpr float WHEEL_WIDTH = 0.32f;
constexpr float RIM_RADIUS = 0.27f;

// The silhouette of a car body, drawn from the side (x along the car, +forward; y up) and extruded
// across its width. Every playable car is one of these.
struct CarShape {
  const char* name = "Hatchback";
  float halfWidth = 0.95f;
  float cabinHalfWidth = 0.82f;
  float wheelX = 0.9f;
  float frontAxle = 1.28f, backAxle = -1.30f;
  float wheelScale = 1.f;  // of the standard wheel (WHEEL_RADIUS)
  float sill = 0.30f;      // underside of the body between the wheels
  float bodyTop = 1.05f;   // belt line: the top of the lower body where the cabin stands
  // The lower body from behind the back arch (rear, bottom to top-back) and from the front arch on
  // (front, bottom round the nose to the back of the belt line); the arches are drawn between.
  std::vector<Vector2> rear{{-2.05f, 0.38f}, {-1.92f, 0.30f}};
  std::vector<Vector2> front{{1.96f, 0.30f}, {2.09f, 0.42f},  {2.11f, 0.64f},  {2.02f, 0.84f}, {1.35f, 0.99f},
                             {0.86f, 1.05f}, {-1.78f, 1.07f}, {-2.02f, 1.00f}, {-2.11f, 0.76f}};
  // Cabin outline: windscreen foot, roof front, roof back, rear window foot, tail (on the belt line).
  Vector2 cabin[5] = {{0.84f, 1.05f}, {0.06f, 1.58f}, {-1.38f, 1.63f}, {-1.80f, 1.36f}, {-1.86f, 1.05f}};
  // Lamps: head lamps at the nose, tail lamps at the tail (height, length along the car).
  Vector2 headLamp{0.72f, 2.085f};
  Vector2 tailLamp{0.86f, -2.07f};
  // Bumper lengths (front, back) and an optional load bed behind the cabin (its walls' top height;
  // 0: none).
  float noseZ = 2.08f, tailZ = -2.09f;
  float bedWallTop = 0.f;
  bool roofRack = false;

  float WheelRadius() const { return WHEEL_RADIUS * wheelScale; }
  float Length() const { return noseZ - tailZ; }
};

// The starter hatchback.
const CarShape& Hatchback();

// The five areas in area-index order: front, back, left, right, roof.
const std::vector<DamageArea>& DamageAreas();
std::vector<DamageArea> DamageAreas(const CarShape& shape);

// Which area a point of the body belongs to (0..4).
int AreaOf(const Vector3& point);
int AreaOf(const CarShape& shape, const Vector3& point);

// Wheel centres (front left, front right, back right, back left, as the wheel indices go).
Vector3 WheelCentre(int wheelIndex);
Vector3 WheelCentre(const CarShape& shape, int wheelIndex);

struct Body {
  MeshPtr mesh;
  std::vector<DamageGroup> groups;  // area-index order; blend shape i dents area i
};

// The body, in the car's own space.
Body BuildBody();
Body BuildBody(const CarShape& shape);
// A wheel rim along the x axis, its vertex colours picking the wheel's colour channels (red: channel
// 1, the rim; green: channel 2, the hub; blue: channel 3, the bolts).
MeshPtr BuildRim();
MeshPtr BuildTyre();
// The same wheel with fewer faces, for traffic.
MeshPtr BuildTrafficRim();
MeshPtr BuildTrafficTyre();
// A flat dark blob for the ground shadow, 1 x 1 m on y = 0 (scaled by its object).
MeshPtr BuildShadow();

}  // namespace Korvane::CarMeshes
