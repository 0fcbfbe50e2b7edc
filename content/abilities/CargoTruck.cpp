/*
 * Adds a load of crates and a crate dropper to a lorry that is already being built. The whole load
 * is one mesh, made once in the truck's own space and shared by all trucks, so the crates seen on
 * the roof are scenery and never leave it. The falling ones come from the spawner, which uses the
 * crate template registered by AbilityTemplates.
 */
#include "content/abilities/CargoTruck.h"

#include "content/abilities/AbilityTemplates.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/core/TemplateRegistry.h"
#include "game/fx/MaterialSwap.h"
#include "game/laneobjects/ObstacleSpawner.h"
#include "game/vehicles/TrafficVehicle.h"

namespace Korvane::CargoTruck {
namespace {

inline constexpr Color WOOD = Color::Hex(0xC98B4A);
inline constexpr Color WOOD_DARK = Color::Hex(0x8A5A2B);
inline constexpr Color STRAP = Color::Hex(0xFF8A1F);
constexpr float ROOF_Y = 3.6f;  // top of the lorry's box trailer

// Crates stacked unevenly over the trailer's roof, a loose strap over them.
MeshPtr LoadMesh() {
  MeshBuilder b;
  struct Crate {
    Vector3 at;
    float size, turn;
  };
  // Each place is the middle of a crate's underside, measured from the roof, with its turn in
  // degrees. Those with y near 0.9 rest on the lower layer: the one at 0.95 with size 0.85 tops
  // out at 1.8, just under the strap at 1.9.
  const Crate crates[] = {
      {{-0.55f, 0, 1.4f}, 0.95f, 4.f}, {{0.5f, 0, 1.2f}, 0.9f, -6.f},      {{-0.5f, 0, 0.1f}, 1.0f, -3.f},
      {{0.55f, 0, -0.2f}, 0.85f, 8.f}, {{0.f, 0.95f, 0.7f}, 0.85f, 12.f},  {{-0.45f, 0, -1.5f}, 0.9f, 5.f},
      {{0.5f, 0, -1.7f}, 0.95f, -9.f}, {{0.1f, 0.9f, -1.2f}, 0.8f, -14.f}, {{-0.3f, 0, -3.0f}, 0.9f, 10.f}};
  for (const Crate& c : crates) {
    const float h = c.size / 2;
    b.SetTransform(Vector3(c.at.x, ROOF_Y + c.at.y, c.at.z), Math::Euler(0, c.turn, 0));
    b.SetColor(WOOD).Box(Vector3(0, h, 0), Vector3(c.size * 0.96f));
    b.SetColor(WOOD_DARK);
    for (float sx : {-1.f, 1.f})
      for (float sz : {-1.f, 1.f}) b.Box(Vector3(sx * h, h, sz * h), Vector3(0.1f * c.size, c.size, 0.1f * c.size));
    b.Box(Vector3(0, 0.5f * c.size, 0), Vector3(c.size * 0.985f, 0.05f * c.size, c.size * 0.985f));
  }
  // Clears the last crate's place and turn, which would otherwise carry over to the straps.
  b.SetTransform(Matrix4(1.f));
  b.SetColor(STRAP);
  for (float z : {1.0f, -1.4f}) {
    b.Box(Vector3(0, ROOF_Y + 1.9f, z), Vector3(1.9f, 0.05f, 0.12f));
    for (float s : {-1.f, 1.f}) b.Box(Vector3(s * 1.0f, ROOF_Y + 0.95f, z), Vector3(0.05f, 1.9f, 0.12f));
  }
  return b.Build("CargoLoad");
}

struct Assets {
  MeshPtr load;
  MaterialPtr wood, burnt;
};

const Assets& Get() {
  static const Assets a = [] {
    Assets s;
    s.load = LoadMesh();
    s.wood = Material::Create("Standard", "CargoLoad");
    s.burnt = Material::Create("Standard", "CargoLoadBurnt");
    s.burnt->SetColor("_Color", Color::Hex(0x2A2623));
    return s;
  }();
  return a;
}

}  // namespace

void AddLoad(SceneObject& root, TrafficVehicle& vehicle) {
  const Assets& a = Get();
  World& world = root.GetWorld();
  SceneObject* load = world.CreateObject("Load", &root);
  // Copied once, so the root's layer must be set before this call.
  load->SetLayer(root.Layer());
  load->AddComponent<MeshFilter>()->SetSharedMesh(a.load);
  auto* renderer = load->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(a.wood);
  // The load chars with the truck only if the root already has its MaterialSwap by now; otherwise
  // it keeps its wood.
  if (auto* swap = root.GetComponent<MaterialSwap>()) swap->burnableRenderers.emplace_back(renderer, a.wood, a.burnt);

  SceneObject* drop = world.CreateObject("BoxDrop", &root);
  // This is 0.7 above the roof and well behind the rearmost crate at z = -3, so a falling crate
  // starts clear of the load.
  drop->SetLocalPosition(Vector3(0, DROP_HEIGHT, DROP_Z));
  auto* spawner = drop->AddComponent<ObstacleSpawner>();
  spawner->obstacleTemplate = TemplateRegistry::Find(AbilityTemplates::CARGO_BOX);
  spawner->dropRate = DROP_RATE;
  spawner->poolSize = BOX_POOL_SIZE;
  spawner->vehicleParent = &vehicle;
}

}  // namespace Korvane::CargoTruck
