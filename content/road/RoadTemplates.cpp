/*
 * Builds each road piece as an object tree and registers one builder per template name. When a
 * builder runs on a root object, MakeModule first adds the module component, the ground mesh and
 * the main floor; walls, props and lights then follow as children. A piece is centred on z = 0,
 * with the main road along z and crossings along x. Props and lights also join the module's
 * backgroundObjects, so the module must exist before them. Static counters number the runs of the
 * city, highway and junction builders and vary their buildings and hoardings.
 */
#include "content/road/RoadTemplates.h"

#include "content/road/BackgroundProp.h"
#include "content/road/RoadAssets.h"
#include "content/road/RoadLook.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/core/TemplateRegistry.h"
#include "game/road/Junction.h"
#include "game/road/Main.h"
#include "game/road/MainCap.h"
#include "game/road/Railway.h"
#include "game/road/RailwayLight.h"
#include "game/road/TrafficLight.h"
#include "game/skins/ColorMaskRenderer.h"

namespace Korvane::RoadTemplates {

using namespace RoadLook;

namespace {

// Full widths centred on the road: 140 m for a main piece, 260 m for one with a crossing.
constexpr float MAIN_BOUNDS_WIDTH = 2 * SIDE_REACH;
constexpr float CROSSING_BOUNDS_WIDTH = 2 * CROSSING_REACH;
constexpr float BOUNDS_HEIGHT = 2.f;
constexpr float PAVEMENT_TOP = 0.15f;

// A negative lookup result falls back to the default layer, so a name that is not set up still
// yields a usable index.
int Layer(const char* name) {
  const int layer = Physics::NameToLayer(name);
  return layer >= 0 ? layer : Physics::DEFAULT_LAYER;
}

// Centre and size are in the root's space, so the floor moves with the piece. Callers pass a
// centre of y = -0.5 and a height of 1, which puts the top face at y = 0.
void AddFloor(SceneObject& root, const char* name, const Vector3& center, const Vector3& size) {
  SceneObject* floor = root.GetWorld().CreateObject(name, &root);
  floor->SetLayer(Layer("Floor"));
  auto* box = floor->AddComponent<BoxCollider>();
  box->SetCenter(center);
  box->SetSize(size);
}

void AddMesh(SceneObject& obj, const MeshPtr& mesh, const MaterialPtr& material) {
  obj.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  obj.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

// The module on the root, its ground mesh, and the floor under its part of the main road.
template <class T>
T* MakeModule(SceneObject& root, const MeshPtr& ground, float length, float boundsWidth, int laneCount = 1) {
  T* module = root.AddComponent<T>();
  // For a crossing this counts the lanes of the crossing road or the rail tracks, not the main
  // road's lanes; main pieces and caps keep the default of 1.
  module->laneCount = laneCount;
  module->bounds = Bounds(Vector3(0), Vector3(boundsWidth, BOUNDS_HEIGHT, length));
  AddMesh(root, ground, RoadAssets::Get().world);
  // The floor reaches as far as the ground is drawn, so nothing flung off the road falls through it.
  AddFloor(root, "Floor", Vector3(0, -0.5f, 0), Vector3(2 * SIDE_REACH, 1, length));
  return module;
}

// Walls along both edges of the main road, just past the kerb, from z0 to z1: a wrecked car flung
// sideways comes to rest beside the road, where the camera still sees it. They are on the floor
// layer, so no car crashes on them and a car driving its lanes never reaches them.
void AddVergeWalls(SceneObject& root, float z0, float z1) {
  // An empty or reversed span would give the box a zero or negative depth.
  if (z1 <= z0) return;
  for (float side : {1.f, -1.f}) {
    SceneObject* wall = root.GetWorld().CreateObject("VergeWall", &root);
    wall->SetLayer(Layer("Floor"));
    auto* box = wall->AddComponent<BoxCollider>();
    // Half the thickness is added so that the inner face, not the middle, lies on VERGE_WALL_X;
    // half the height puts the foot at y = 0.
    box->SetCenter(Vector3(side * (VERGE_WALL_X + VERGE_WALL_THICKNESS / 2), VERGE_WALL_HEIGHT / 2, (z0 + z1) / 2));
    box->SetSize(Vector3(VERGE_WALL_THICKNESS, VERGE_WALL_HEIGHT, z1 - z0));
  }
}


// A prop built for the right-hand side; on the left it is turned to face the road as well.
ModuleObject* AddProp(Module& module, const MeshPtr& mesh, const Vector3& position, float yaw, const char* layer) {
  SceneObject* obj = module.Object().GetWorld().CreateObject(mesh->Name(), &module.Object());
  obj->SetLayer(Layer(layer));
  obj->SetLocalPosition(position);
  obj->SetLocalRotation(Math::Euler(0, yaw, 0));
  AddMesh(*obj, mesh, RoadAssets::Get().world);
  auto* prop = obj->AddComponent<BackgroundProp>();
  module.backgroundObjects.push_back(prop);
  return prop;
}

// Pass x as a positive distance from the centre line: it is mirrored for the left prop, which is
// also turned by 180 degrees. Height and z are shared.
void AddSidePair(Module& module, const MeshPtr& right, const MeshPtr& left, float x, float y, float z, const char* layer) {
  AddProp(module, right, Vector3(x, y, z), 0, layer);
  AddProp(module, left, Vector3(-x, y, z), 180, layer);
}

const MeshPtr& BuildingFor(int copy, int slot) {
  // The slot / 3 term adds an extra step after every third slot, which breaks up the rhythm. Copy
  // 1, slot 4 gives 5 + 8 + 1 = 14 before the modulo. Neither argument may be negative, as the
  // cast would turn a negative remainder into a huge index.
  return RoadAssets::Get().buildings[static_cast<size_t>((copy * 5 + slot * 2 + slot / 3) % RoadAssets::BUILDING_KINDS)];
}

void AddTrafficLight(Module& module, const Vector3& position) {
  SceneObject* obj = module.Object().GetWorld().CreateObject("TrafficLight", &module.Object());
  obj->SetLayer(Layer("BackgroundLow"));
  obj->SetLocalPosition(position);
  AddMesh(*obj, RoadAssets::Get().trafficLight, RoadAssets::Get().light);
  auto* mask = obj->AddComponent<ColorMaskRenderer>();
  mask->channelColors.push_back(ChannelColor3{SIGNAL_RED, SIGNAL_AMBER, SIGNAL_GREEN});
  module.backgroundObjects.push_back(obj->AddComponent<TrafficLight>());
}

RailwayLight* AddRailwayLight(Module& module, const MeshPtr& mesh, const Vector3& position) {
  SceneObject* obj = module.Object().GetWorld().CreateObject(mesh->Name(), &module.Object());
  obj->SetLayer(Layer("BackgroundLow"));
  obj->SetLocalPosition(position);
  AddMesh(*obj, mesh, RoadAssets::Get().light);
  auto* mask = obj->AddComponent<ColorMaskRenderer>();
  // All three entries are red, so no channel can show amber or green as on a traffic light.
  mask->channelColors.push_back(ChannelColor3{SIGNAL_RED, SIGNAL_RED, SIGNAL_RED});
  auto* light = obj->AddComponent<RailwayLight>();
  module.backgroundObjects.push_back(light);
  return light;
}

// ---- builders ----

void BuildCityAvenue(SceneObject& root) {
  static int copies = 0;
  const int copy = copies++;
  const auto& a = RoadAssets::Get();
  Main* m = MakeModule<Main>(root, a.cityMain, CITY_LENGTH, MAIN_BOUNDS_WIDTH);
  AddVergeWalls(root, -CITY_LENGTH / 2, CITY_LENGTH / 2);
  const float h = CITY_LENGTH / 2;
  // Lamps stand at -36, -12, 12 and 36. The first and last are half a spacing from the ends, so
  // the 24 m rhythm carries on across the joint of two avenues; the trees below do the same with 6
  // and 12.
  for (float z = -h + 12.f; z < h; z += 24.f) AddSidePair(*m, a.streetLamp, a.streetLamp, 12.4f, PAVEMENT_TOP, z, "BackgroundLow");
  for (float z = -h + 6.f; z < h; z += 12.f) AddSidePair(*m, a.treeRound, a.treeRound, 17.75f, 0, z, "BackgroundLow");
  int slot = 0;
  // Seven rows, from -40.5 to 40.5: the limit of 42 stops the loop before 54. The right side takes
  // the even slots and the left side the odd ones.
  for (float z = -h + 7.5f; z < h - 6.f; z += 13.5f) {
    AddProp(*m, BuildingFor(copy, slot++), Vector3(21.f, 0, z), 0, "BackgroundHigh");
    AddProp(*m, BuildingFor(copy, slot++), Vector3(-21.f, 0, z), 180, "BackgroundHigh");
  }
}

void BuildCityCap(SceneObject& root, bool end) {
  // Start and end caps share this counter, so building either kind moves the sequence on for both.
  static int copies = 0;
  const int copy = copies++;
  const auto& a = RoadAssets::Get();
  MainCap* m = MakeModule<MainCap>(root, end ? a.cityEndCap : a.cityStartCap, CAP_LENGTH, MAIN_BOUNDS_WIDTH);
  AddVergeWalls(root, -CAP_LENGTH / 2, CAP_LENGTH / 2);
  // Props keep to the half away from the crossing, so its corner stays open.
  const float s = end ? -1.f : 1.f;
  // The factor s mirrors the layout along z: an end cap has lamps at -4 and -16 and trees at 2 and
  // -10, a start cap the same with opposite signs.
  for (float z : {4.f, 16.f}) AddSidePair(*m, a.streetLamp, a.streetLamp, 12.4f, PAVEMENT_TOP, s * z, "BackgroundLow");
  for (float z : {-2.f, 10.f}) AddSidePair(*m, a.treeRound, a.treeTall, 17.75f, 0, s * z, "BackgroundLow");
  AddProp(*m, BuildingFor(copy, 1), Vector3(21.f, 0, s * 13.f), 0, "BackgroundHigh");
  AddProp(*m, BuildingFor(copy, 4), Vector3(-21.f, 0, s * 13.f), 180, "BackgroundHigh");
}

// Trees in loose clusters on the verges, placed by a fixed pattern so copies look alike.
void Verges(Module& m, float length, float from, float spacing) {
  const auto& a = RoadAssets::Get();
  int i = 0;
  // The limit holds for the right-hand tree only; the left one stands half a spacing further on.
  // On a highway the last row is at 36 and its left tree at 41, inside the end at 48. Check this
  // when changing from or spacing.
  for (float z = -length / 2 + from; z < length / 2 - 2.f; z += spacing, ++i) {
    // The remainders scatter the trees without random numbers: xr stays within 20 to 36 and xl
    // within 20 to 38. Row 1 gives 27 and 36.
    const float xr = 20.f + static_cast<float>((i * 7) % 17), xl = 20.f + static_cast<float>((i * 11 + 5) % 19);
    AddProp(m, i % 2 == 0 ? a.treeTall : a.treeRound, Vector3(xr, 0, z), 0, "BackgroundLow");
    AddProp(m, i % 3 == 0 ? a.treeTall : a.treeRound, Vector3(-xl, 0, z + spacing / 2), 180, "BackgroundLow");
  }
}

void BuildHighway(SceneObject& root) {
  static int copies = 0;
  const int copy = copies++;
  const auto& a = RoadAssets::Get();
  Main* m = MakeModule<Main>(root, a.highwayMain, HIGHWAY_LENGTH, MAIN_BOUNDS_WIDTH);
  AddVergeWalls(root, -HIGHWAY_LENGTH / 2, HIGHWAY_LENGTH / 2);
  Verges(*m, HIGHWAY_LENGTH, 4.f, 10.f);
  for (int k = 0; k < 2; ++k) {
    // The two hoardings stand on opposite sides and swap with each copy: copy 0 has the right one
    // at z = -24 and the left one at 26, copy 1 the reverse.
    const bool rightSide = (copy + k) % 2 == 0;
    AddProp(*m, a.hoardings[static_cast<size_t>((copy + k) % RoadAssets::HOARDING_KINDS)],
            Vector3(rightSide ? 17.f : -17.f, 0, k == 0 ? -24.f : 26.f), rightSide ? 0.f : 180.f, "BackgroundHigh");
  }
}

void BuildHighwayCap(SceneObject& root, bool end) {
  MainCap* m = MakeModule<MainCap>(root, end ? RoadAssets::Get().highwayEndCap : RoadAssets::Get().highwayStartCap,
                                   CAP_LENGTH, MAIN_BOUNDS_WIDTH);
  AddVergeWalls(root, -CAP_LENGTH / 2, CAP_LENGTH / 2);
  // The start cap begins its trees 8 m in, leaving room at its crossing end, z = -20. The end cap
  // can begin at 3 m, because its crossing is at the other end, where the last tree stands at 13.
  Verges(*m, CAP_LENGTH, end ? 3.f : 8.f, 12.f);
}

void BuildJunction(SceneObject& root, int lanes) {
  static int copies = 0;
  const int copy = copies++;
  const auto& a = RoadAssets::Get();
  const float length = RoadAssets::JunctionLength(lanes);
  // The mesh table is indexed by the lane count itself, so a new count needs its own entry there.
  Junction* j = MakeModule<Junction>(root, a.junction[static_cast<size_t>(lanes)], length, CROSSING_BOUNDS_WIDTH, lanes);
  const float hw = LANE_WIDTH * static_cast<float>(lanes) / 2;
  // The main floor reaches only 70 m to each side, while the crossing road runs to 130 m. This
  // strip carries the rest, with its top at the same height.
  AddFloor(root, "CrossingFloor", Vector3(0, -0.5f, 0), Vector3(2 * CROSSING_REACH, 1, 2 * hw));
  // Across the crossing road too: its traffic and trains are kinematic and drive through.
  AddVergeWalls(root, -length / 2, length / 2);
  for (float sz : {1.f, -1.f})
    for (float sx : {1.f, -1.f}) AddTrafficLight(*j, Vector3(sx * 12.5f, PAVEMENT_TOP, sz * (hw + 0.9f)));
  // Shops line the crossing road, fronts turned towards it.
  int slot = 0;
  // Shops on the +z side turn by -90 degrees and those on the -z side by 90, so the two rows face
  // each other. Starting at 44 m keeps them well clear of the main road.
  for (float sz : {1.f, -1.f})
    for (float x : {44.f, -44.f, 66.f, -66.f})
      AddProp(*j, BuildingFor(copy, slot++), Vector3(x, 0, sz * (hw + 1.5f)), sz > 0 ? -90.f : 90.f, "BackgroundHigh");
  for (float sz : {1.f, -1.f}) AddSidePair(*j, a.treeRound, a.treeRound, 20.f, PAVEMENT_TOP, sz * (hw + 4.f), "BackgroundLow");
}

void BuildRailway(SceneObject& root) {
  const auto& a = RoadAssets::Get();
  // Each track takes the width of one lane, so two tracks give a half width of one LANE_WIDTH.
  const float hw = LANE_WIDTH * RoadAssets::RAILWAY_TRACKS / 2;
  Railway* r = MakeModule<Railway>(root, a.railway, RoadAssets::RailwayLength(), CROSSING_BOUNDS_WIDTH,
                                   RoadAssets::RAILWAY_TRACKS);
  AddFloor(root, "CrossingFloor", Vector3(0, -0.5f, 0), Vector3(2 * CROSSING_REACH, 1, 2 * hw));
  AddVergeWalls(root, -RoadAssets::RailwayLength() / 2, RoadAssets::RailwayLength() / 2);
  // Both lights stand on the -z side of the tracks, 1.2 m before their edge. The railway keeps a
  // pointer to each, besides their places in backgroundObjects.
  r->leftLight = AddRailwayLight(*r, a.railwayLightLeft, Vector3(-13.2f, 0, -(hw + 1.2f)));
  r->rightLight = AddRailwayLight(*r, a.railwayLightRight, Vector3(13.2f, 0, -(hw + 1.2f)));
  AddSidePair(*r, a.treeTall, a.treeRound, 24.f, 0, -(hw + 3.5f), "BackgroundLow");
  AddSidePair(*r, a.treeRound, a.treeTall, 30.f, 0, hw + 3.f, "BackgroundLow");
}

}  // namespace

void Register() {
  // The menu scene calls Register too, so the flag makes repeated calls harmless.
  static bool registered = false;
  if (registered) return;
  registered = true;
  TemplateRegistry::Register(CITY_AVENUE, BuildCityAvenue);
  // The lambdas fix the cap's end or the lane count, since a registered builder receives only the
  // root.
  TemplateRegistry::Register(CITY_AVENUE_START_CAP, [](SceneObject& root) { BuildCityCap(root, false); });
  TemplateRegistry::Register(CITY_AVENUE_END_CAP, [](SceneObject& root) { BuildCityCap(root, true); });
  TemplateRegistry::Register(HIGHWAY, BuildHighway);
  TemplateRegistry::Register(HIGHWAY_START_CAP, [](SceneObject& root) { BuildHighwayCap(root, false); });
  TemplateRegistry::Register(HIGHWAY_END_CAP, [](SceneObject& root) { BuildHighwayCap(root, true); });
  TemplateRegistry::Register(JUNCTION_3, [](SceneObject& root) { BuildJunction(root, 3); });
  TemplateRegistry::Register(JUNCTION_4, [](SceneObject& root) { BuildJunction(root, 4); });
  TemplateRegistry::Register(JUNCTION_5, [](SceneObject& root) { BuildJunction(root, 5); });
  TemplateRegistry::Register(RAILWAY_CROSSING, BuildRailway);
}

}  // namespace Korvane::RoadTemplates
