// Meshes of the road's other vehicles, built in code: four traffic models (a hatchback, a saloon, a
// van and a lorry) and the police car, each with a silhouette of its own, chunky and slightly large
// of wheel, with dark glass and lamps the paint shader lights; the police light bar; the glow of a
// lit head lamp; and the locomotive and wagons of a train. Metres; vehicles face +z, origin on the
// ground under their middle.
#pragma once
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/damage/DamageInfo.h"

namespace Korvane::TrafficMeshes {

enum class Model { Hatchback, Saloon, Van, Lorry, Police };

// A body area: its name and the box of its collider, in the vehicle's space.
struct Area {
  const char* name;
  Bounds box;
};

// The measures a template needs besides the mesh.
struct Shape {
  float length = 4.f;   // along z, centred on 0
  float height = 1.6f;  // of the paint mask
  float halfWidth = 0.9f;
  float wheelRadius = 0.4f;
  float wheelX = 0.85f;      // wheel centres left and right
  std::vector<float> axles;  // z of each axle, front first
  float frontZ = 2.f;        // the front bumper; the look-ahead rays start just beyond it
  float rayHeight = 0.6f;
  std::vector<Area> areas;          // in area-index order: front, back, left, right, roof
  std::vector<Vector3> headlights;  // lamp centres facing forward
  Vector3 lightBar{0.f};            // police: where the light bar sits on the roof
};

const Shape& ShapeOf(Model model);

struct Body {
  MeshPtr mesh;
  std::vector<DamageGroup> groups;  // area-index order; blend shape i dents area i
};

// The painted body, marked by surface kind for the paint shader, with one dent per area.
Body BuildBody(Model model);
// The paint job's three-channel mask of the model (u along the body, v up it).
TexturePtr PaintMask(Model model);
// The police light bar: red lamps marked by the red vertex channel, blue lamps by the blue one,
// the housing by alpha 1.
MeshPtr BuildLightBar();
// A soft round glow, 1 x 1 m, facing +z: the flare of a lit head lamp.
MeshPtr BuildGlow();
// A soft pool of light on the road, 1 x 1 m on y = 0.
MeshPtr BuildLightPool();

// Train parts, coloured by vertex; alpha 0 marks the lamps, which shine unlit.
constexpr float LOCOMOTIVE_LENGTH = 13.f;
constexpr float WAGON_LENGTH = 12.f;
constexpr float COUPLING_GAP = 0.8f;
constexpr float TRAIN_WIDTH = 3.0f;
constexpr float TRAIN_FLOOR = 1.25f;  // top of the bogies
constexpr float RAIL_TOP = 0.26f;     // the crossing's rails, on which the wheels stand
constexpr float LOCOMOTIVE_HEIGHT = 4.1f;
constexpr float WAGON_HEIGHT = 3.9f;
MeshPtr BuildLocomotive();
// Wagon kinds: 0 a box car, 1 a tank car, 2 a container flat.
MeshPtr BuildWagon(int kind);

}  // namespace Korvane::TrafficMeshes
