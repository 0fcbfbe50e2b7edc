// The road pieces as the level records name them: each builds the module it is named for, is as
// long as its ground, stands on a floor collider, and shares its meshes with its other copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/road/RoadLook.h"
#include "content/road/RoadTemplates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/core/Pool.h"
#include "game/core/TemplateRegistry.h"
#include "game/road/Junction.h"
#include "game/road/Main.h"
#include "game/road/MainCap.h"
#include "game/road/Railway.h"
#include "game/road/RailwayLight.h"
#include "game/road/TrafficLight.h"

namespace Korvane {
namespace {

enum class Kind { Main, Cap, Junction, Railway };

struct Piece {
  const char* name;
  Kind kind;
  int crossingLanes;  // 0 for main road pieces
};

const Piece PIECES[] = {
    {RoadTemplates::CITY_AVENUE, Kind::Main, 0},       {RoadTemplates::CITY_AVENUE_START_CAP, Kind::Cap, 0},
    {RoadTemplates::CITY_AVENUE_END_CAP, Kind::Cap, 0}, {RoadTemplates::HIGHWAY, Kind::Main, 0},
    {RoadTemplates::HIGHWAY_START_CAP, Kind::Cap, 0},   {RoadTemplates::HIGHWAY_END_CAP, Kind::Cap, 0},
    {RoadTemplates::JUNCTION_3, Kind::Junction, 3},     {RoadTemplates::JUNCTION_4, Kind::Junction, 4},
    {RoadTemplates::JUNCTION_5, Kind::Junction, 5},     {RoadTemplates::RAILWAY_CROSSING, Kind::Railway, 2},
};

class RoadTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    RoadTemplates::Register();
  }
  // Two copies through a pool, as a road makes them: parked and disabled.
  template <class T>
  std::unique_ptr<Pool<T>> Copies(const Template* tpl) {
    return std::make_unique<Pool<T>>(nullptr, 2, tpl);
  }
  World world;
};

bool IsKind(const Module* m, Kind k) {
  switch (k) {
    case Kind::Main: return dynamic_cast<const Main*>(m) != nullptr;
    case Kind::Cap: return dynamic_cast<const MainCap*>(m) != nullptr;
    case Kind::Junction: return dynamic_cast<const Junction*>(m) != nullptr;
    case Kind::Railway: return dynamic_cast<const Railway*>(m) != nullptr;
  }
  return false;
}

TEST_F(RoadTemplatesTest, EachPieceIsItsModuleAsLongAsItsGroundOnAFloorCollider) {
  const int floor = Physics::NameToLayer("Floor");
  ASSERT_GE(floor, 0);
  for (const Piece& p : PIECES) {
    SCOPED_TRACE(p.name);
    const Template* tpl = TemplateRegistry::Find(p.name);
    ASSERT_NE(tpl, nullptr);
    auto pool = Copies<Module>(tpl);
    Module* m = (*pool)[0];
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(IsKind(m, p.kind));
    EXPECT_EQ(m->bounds.center.z, 0.f);  // placed edge to edge by half its size each way

    // The ground mesh spans exactly the module's length, so neighbours meet without a seam.
    auto* filter = m->Object().GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->SharedMesh());
    const Bounds ground = filter->SharedMesh()->LocalBounds();
    EXPECT_NEAR(ground.Size().z, m->bounds.Size().z, 1e-3f);
    EXPECT_NEAR(ground.center.z, 0.f, 1e-3f);

    // The floor under its stretch of the main road reaches as far as the ground is drawn, top at height
    // 0; walls just past both kerbs run its whole length, so a flung wreck stays beside the road.
    std::vector<BoxCollider*> boxes;
    m->Object().GetComponentsInChildren<BoxCollider>(boxes);
    ASSERT_FALSE(boxes.empty());
    bool mainFloor = false;
    int walls = 0;
    for (BoxCollider* b : boxes) {
      EXPECT_EQ(b->Object().Layer(), floor);
      if (b->Object().Name() == "VergeWall") {
        const float inner = std::fabs(b->Center().x) - b->Size().x / 2;
        EXPECT_NEAR(inner, RoadLook::ROAD_HALF_WIDTH + RoadLook::KERB_WIDTH, 1e-3f);
        EXPECT_FLOAT_EQ(b->Center().y - b->Size().y / 2, 0.f);
        EXPECT_NEAR(b->Size().z, m->bounds.Size().z, 1e-3f);
        ++walls;
        continue;
      }
      EXPECT_FLOAT_EQ(b->Center().y + b->Size().y / 2, 0.f);
      mainFloor = mainFloor ||
                  (b->Size().x == 2 * RoadLook::SIDE_REACH && std::fabs(b->Size().z - m->bounds.Size().z) < 1e-3f);
    }
    EXPECT_TRUE(mainFloor);
    EXPECT_EQ(walls, 2);

    if (p.crossingLanes > 0) {
      EXPECT_EQ(m->LaneCount(), p.crossingLanes);
      // The crossing's floor covers its lanes, 4.5 m each.
      bool crossingFloor = false;
      for (BoxCollider* b : boxes) crossingFloor = crossingFloor || b->Size().z == 4.5f * static_cast<float>(p.crossingLanes);
      EXPECT_TRUE(crossingFloor);
    }
  }
}

TEST_F(RoadTemplatesTest, BackgroundObjectsComeAndGoWithTheirModule) {
  for (const Piece& p : PIECES) {
    SCOPED_TRACE(p.name);
    auto pool = Copies<Module>(TemplateRegistry::Find(p.name));
    Module* m = (*pool)[1];
    ASSERT_FALSE(m->backgroundObjects.empty());
    for (ModuleObject* o : m->backgroundObjects) {
      EXPECT_FALSE(o->Enabled());
      EXPECT_EQ(o->Object().Parent(), &m->Object());
    }
    m->Spawn(Vector3(0, 0, 300), Math::Identity());
    for (ModuleObject* o : m->backgroundObjects) {
      EXPECT_TRUE(o->Enabled());
      EXPECT_GT(o->Object().Position().z, 300.f - m->bounds.Size().z);
    }
    m->Despawn();
    for (ModuleObject* o : m->backgroundObjects) EXPECT_FALSE(o->Enabled());
  }
}

TEST_F(RoadTemplatesTest, JunctionsHaveTrafficLightsAndRailwaysTheirTwoBlinkingLights) {
  auto junction = Copies<Junction>(TemplateRegistry::Find(RoadTemplates::JUNCTION_4));
  int lights = 0;
  for (ModuleObject* o : (*junction)[0]->backgroundObjects) lights += dynamic_cast<TrafficLight*>(o) != nullptr;
  EXPECT_EQ(lights, 4);

  auto railway = Copies<Railway>(TemplateRegistry::Find(RoadTemplates::RAILWAY_CROSSING));
  Railway* r = (*railway)[0];
  ASSERT_NE(r->leftLight, nullptr);
  ASSERT_NE(r->rightLight, nullptr);
  EXPECT_LT(r->leftLight->Object().LocalPosition().x, 0.f);
  EXPECT_GT(r->rightLight->Object().LocalPosition().x, 0.f);
  EXPECT_NE(r->leftLight->ColorMaskRenderer(), nullptr);
  const auto& bg = r->backgroundObjects;
  EXPECT_NE(std::find(bg.begin(), bg.end(), r->leftLight), bg.end());
  EXPECT_NE(std::find(bg.begin(), bg.end(), r->rightLight), bg.end());
}

// Copies of a piece draw the same meshes with the same materials, so instancing batches them.
TEST_F(RoadTemplatesTest, CopiesShareTheirMeshesAndMaterials) {
  for (const Piece& p : PIECES) {
    SCOPED_TRACE(p.name);
    auto pool = Copies<Module>(TemplateRegistry::Find(p.name));
    std::vector<MeshRenderer*> a, b;
    (*pool)[0]->Object().GetComponentsInChildren<MeshRenderer>(a);
    (*pool)[1]->Object().GetComponentsInChildren<MeshRenderer>(b);
    ASSERT_EQ(a.size(), b.size());
    std::set<const Mesh*> meshesA, meshesB;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i]->SharedMaterial(), b[i]->SharedMaterial());
      meshesA.insert(a[i]->Object().GetComponent<MeshFilter>()->SharedMesh().get());
      meshesB.insert(b[i]->Object().GetComponent<MeshFilter>()->SharedMesh().get());
    }
    // Copies may pick other buildings, but from the same shared set.
    std::set<const Mesh*> all = meshesA;
    all.insert(meshesB.begin(), meshesB.end());
    EXPECT_LE(all.size(), 16u);
    EXPECT_EQ(a[0]->Object().GetComponent<MeshFilter>()->SharedMesh(),
              b[0]->Object().GetComponent<MeshFilter>()->SharedMesh());
  }
}

// The main road shows its five lanes: dividers on the four lines between lanes 4.5 m apart, in the
// marking colour, just above the asphalt.
TEST_F(RoadTemplatesTest, LaneMarkingsDivideTheFiveLanesFourAndAHalfMetresApart) {
  const Color32 marking = RoadLook::MARKING.ToColor32();
  for (const char* name : {RoadTemplates::CITY_AVENUE, RoadTemplates::HIGHWAY, RoadTemplates::CITY_AVENUE_END_CAP}) {
    SCOPED_TRACE(name);
    auto pool = Copies<Module>(TemplateRegistry::Find(name));
    const Mesh& mesh = *(*pool)[0]->Object().GetComponent<MeshFilter>()->SharedMesh();
    std::set<int> lines;  // centimetres
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
      const Vector3& v = mesh.Vertices()[i];
      if (mesh.Colors()[i] == marking && std::fabs(v.y - RoadLook::MARK_HEIGHT) < 1e-4f && std::fabs(v.x) < 8.f)
        lines.insert(static_cast<int>(std::lround(v.x * 100)));
    }
    // Each divider shows as its two long edges.
    std::set<int> centres;
    for (int x : lines)
      if (lines.count(x + static_cast<int>(std::lround(RoadLook::LINE_WIDTH * 100)))) centres.insert(x + 8);
    EXPECT_EQ(centres, (std::set<int>{-675, -225, 225, 675}));
  }
}

}  // namespace
}  // namespace Korvane
