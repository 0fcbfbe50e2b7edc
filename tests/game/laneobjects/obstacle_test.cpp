// Dropped boxes: every way of breaking one reports it once through the class-wide event, and a box
// already put away is not broken again by a vehicle.
#include "game/laneobjects/Obstacle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Korvane {
namespace {

struct Break {
  bool hitPlayerVehicle;
  Obstacle* box;
};

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override {
    token = Obstacle::OnDropObstacleHitVehicle().Add([this](bool p, Obstacle* o) { breaks.push_back({p, o}); });
    box = world.CreateObject("Box")->AddComponent<Obstacle>();
  }
  void TearDown() override { Obstacle::OnDropObstacleHitVehicle().Remove(token); }

  World world;
  Obstacle* box = nullptr;
  std::vector<Break> breaks;
  int token = 0;
};

TEST_F(Boxes, AVehicleBreaksABoxOnceAndSaysWhetherItWasThePlayer) {
  box->OnHitByVehicle(Vector3(0, 0, 1), true);
  box->OnHitByVehicle(Vector3(0, 0, 1), false);
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_TRUE(breaks[0].hitPlayerVehicle);
  EXPECT_EQ(breaks[0].box, box);
  EXPECT_FALSE(box->Object().ActiveSelf());
}

TEST_F(Boxes, RocketsAndTheForceFieldBreakItAsNotThePlayer) {
  box->OnRocketHit(Vector3(0));
  box->Object().SetActive(true);
  bool initialHit = false;
  box->OnForceFieldHit(Vector3(0), initialHit);
  EXPECT_TRUE(initialHit);
  ASSERT_EQ(breaks.size(), 2u);
  EXPECT_FALSE(breaks[0].hitPlayerVehicle);
  EXPECT_FALSE(breaks[1].hitPlayerVehicle);
  EXPECT_FALSE(box->Object().ActiveSelf());
}

}  // namespace
}  // namespace Korvane
