// The lane clearance test: three lines along the lane at three heights against vehicles and obstacles.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/road/Lane.h"

namespace Korvane {
namespace {

// Puts boxes of known size into a physics world and checks what Lane::ClearForSpawn answers for a
// given test length. The fixture resets process-wide settings, builds a scene world with a physics
// world on top of it, and Box adds a collider and steps the physics so that the next query can
// find it. The table cases share one main lane and a length of 2, while the single tests cover a
// crossing lane and odd lengths.
class LaneClear : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    Physics::ResetLayerNames();
    Physics::SetQueriesHitBackfaces(false);
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
  }
  void TearDown() override {
    // The physics world was built on a reference to the world, so it goes first.
    physics.reset();
    world.reset();
  }
  // A static box; the physics world takes it in at the next step.
  BoxCollider* Box(const char* layer, const Vector3& position, const Vector3& size, bool trigger = false) {
    SceneObject* o = world->CreateObject("box");
    o->SetPosition(position);
    o->SetLayer(Physics::NameToLayer(layer));
    auto* b = o->AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
    physics->PhysicsStep(0.02f);
    return b;
  }

  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
};

struct ClearCase {
  const char* name;
  const char* layer;
  Vector3 position;  // of a box across the lane, relative to the spawn point
  Vector3 size;
  bool trigger;
  bool clear;
};

class LaneClearCases : public LaneClear, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(LaneClearCases, MainLane) {
  const ClearCase& c = GetParam();
  ASSERT_GE(Physics::NameToLayer(c.layer), 0) << c.layer;
  Lane lane(2, false, Flow::Positive);
  lane.spawnPosition = Vector3(-4.5f, 3, 100);  // the height of the point does not matter
  Box(c.layer, Vector3(-4.5f, 0, 100) + c.position, c.size, c.trigger);
  EXPECT_EQ(lane.ClearForSpawn(2), c.clear);
  // The backface setting is global and SetUp turned it off; the query must leave it off for
  // whoever casts next.
  EXPECT_FALSE(Physics::QueriesHitBackfaces());
}

const Vector3 ACROSS{4, 0.2f, 0.2f};  // a thin bar lying across the lane

INSTANTIATE_TEST_SUITE_P(
    Cases, LaneClearCases,
    ::testing::Values(ClearCase{"vehicle_1m_ahead", "Vehicle", {0, 0.5f, 1}, ACROSS, false, false},
                      ClearCase{"vehicle_3m_ahead", "Vehicle", {0, 0.5f, 3}, ACROSS, false, true},
                      ClearCase{"vehicle_behind", "Vehicle", {0, 0.5f, -1.5f}, ACROSS, false, false},
                      ClearCase{"obstacle", "Obstacle", {0, 0.5f, 1}, ACROSS, false, false},
                      ClearCase{"ghost", "ObstacleGhost", {0, 0.5f, -1}, ACROSS, false, false},
                      ClearCase{"low_line_only", "Vehicle", {0, 0.25f, 0.5f}, {4, 0.1f, 0.2f}, false, false},
                      ClearCase{"high_line_only", "Vehicle", {0, 0.75f, 0.5f}, {4, 0.1f, 0.2f}, false, false},
                      ClearCase{"above_the_lines", "Vehicle", {0, 1.2f, 0.5f}, ACROSS, false, true},
                      ClearCase{"trigger_does_not_count", "Vehicle", {0, 0.5f, 1}, ACROSS, true, true},
                      ClearCase{"other_layer", "Pickup", {0, 0.5f, 1}, ACROSS, false, true},
                      ClearCase{"standing_on_the_spawn_point", "Vehicle", {0, 0.5f, 0}, {2, 1.5f, 6}, false, false},
                      ClearCase{"next_lane", "Vehicle", {4.5f, 0.5f, 1}, {2, 0.2f, 0.2f}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The reach follows the length on the side behind the flow as well: the first box begins 1.4 m
// from the point, inside a length of 2 but outside a length of 1.
TEST_F(LaneClear, CrossingLaneIsTestedAlongX) {
  Lane lane(1, true, Flow::Negative);
  lane.spawnPosition = Vector3(40, 0, 500);
  Box("Vehicle", Vector3(41.5f, 0.5f, 500), Vector3(0.2f, 0.2f, 3));  // across a crossing lane
  EXPECT_FALSE(lane.ClearForSpawn(2));
  Box("Vehicle", Vector3(40, 0.5f, 501.5f), Vector3(3, 0.2f, 0.2f));  // beside it: does not matter
  EXPECT_TRUE(lane.ClearForSpawn(1));
}

TEST_F(LaneClear, NegativeOrMissingLengthTestsOnlyThePoint) {
  Lane lane(3, false, Flow::Positive);
  lane.spawnPosition = Vector3(0, 0, 10);
  Box("Vehicle", Vector3(0, 0.5f, 11), Vector3(4, 0.2f, 0.2f));
  EXPECT_TRUE(lane.ClearForSpawn(-5));
  EXPECT_TRUE(lane.ClearForSpawn(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(lane.ClearForSpawn(1.5f));
}

}  // namespace
}  // namespace Korvane
