// The layer table, masks by name and the collision matrix.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace Korvane {
namespace {

// Layer names and the collision matrix belong to Physics as a whole and not to a world, so these
// tests need no world but must put the shared state back themselves.
class Layers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names are registered first, because ResetLayerNames goes back to the registered ones.
    testkit::RegisterTestLayerNames();
    Physics::ResetLayerNames();
    Physics::ResetLayerCollisionMatrix();
  }
  // Running the same resets afterwards keeps a renamed layer or an ignored pair from reaching
  // other tests.
  void TearDown() override { SetUp(); }
};

TEST_F(Layers, EveryNamedLayerRoundTripsAndOwnsOneBit) {
  const char* names[] = {"Default",        "Player",        "Vehicle", "Obstacle",  "ObstacleGhost", "Floor",
                         "Projectile",     "BackgroundHigh", "BackgroundLow", "Pickup", "Particles",
                         "BlobShadows"};
  uint32_t seen = 0;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    int layer = Physics::NameToLayer(name);
    // These two end the test at once on a bad number, since the shift below is undefined for a
    // negative layer.
    ASSERT_GE(layer, 0);
    ASSERT_LT(layer, Physics::LAYER_COUNT);
    EXPECT_EQ(Physics::LayerToName(layer), name);
    uint32_t mask = Physics::GetMask(name);
    EXPECT_EQ(mask, 1u << layer);
    EXPECT_EQ(seen & mask, 0u) << "two names share a layer";
    // Gathers the bits met so far, so a later name that shares a layer is caught.
    seen |= mask;
  }
  EXPECT_EQ(Physics::NameToLayer("Default"), Physics::DEFAULT_LAYER);
}

TEST_F(Layers, MasksCombineAndUnknownNamesAddNothing) {
  uint32_t clear = Physics::GetMask("Vehicle", "Obstacle", "ObstacleGhost");
  EXPECT_EQ(clear, Physics::MaskOf("Vehicle") | Physics::MaskOf("Obstacle") | Physics::MaskOf("ObstacleGhost"));
  // An unknown name has no layer and must not be turned into a bit: shifting by its -1 would be
  // undefined.
  EXPECT_EQ(Physics::GetMask("Vehicle", "NoSuchLayer"), Physics::MaskOf("Vehicle"));
  EXPECT_EQ(Physics::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(Physics::NameToLayer(""), -1);
  // These two lie just outside the valid range, which runs from 0 to LAYER_COUNT - 1.
  EXPECT_EQ(Physics::LayerToName(-1), "");
  EXPECT_EQ(Physics::LayerToName(Physics::LAYER_COUNT), "");
  EXPECT_EQ(Physics::GetMask(), 0u);
}

TEST_F(Layers, ResetKeepsTheRegisteredNamesAndUndoesRenames) {
  // One change covers a registered name and the other fills an unused layer, so the reset has to
  // both restore and clear.
  Physics::SetLayerName(9, "Renamed");
  Physics::SetLayerName(20, "Extra");
  Physics::ResetLayerNames();
  EXPECT_EQ(Physics::LayerToName(9), "Vehicle");
  EXPECT_EQ(Physics::NameToLayer("Renamed"), -1);
  EXPECT_EQ(Physics::LayerToName(20), "");
  // Layer 0 is the engine's and cannot be renamed by registration.
  Physics::RegisterLayerNames(0, {"NotDefault"});
  EXPECT_EQ(Physics::LayerToName(0), "Default");
}

TEST_F(Layers, ContentCanRenameALayer) {
  Physics::SetLayerName(30, "Sky");
  EXPECT_EQ(Physics::NameToLayer("Sky"), 30);
  EXPECT_EQ(Physics::MaskOf("Sky"), 1u << 30);
  // A layer outside the table is dropped without an error.
  Physics::SetLayerName(99, "Ignored");
  EXPECT_EQ(Physics::NameToLayer("Ignored"), -1);
}

TEST_F(Layers, MatrixIsSymmetricAndStartsAllColliding) {
  int ghost = Physics::NameToLayer("ObstacleGhost");
  int vehicle = Physics::NameToLayer("Vehicle");
  int floor = Physics::NameToLayer("Floor");
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(ghost, vehicle));
  uint32_t before = Physics::MatrixVersion();
  Physics::IgnoreLayerCollision(ghost, vehicle);
  // Only a difference is asked for, so the version may change by any amount.
  EXPECT_NE(Physics::MatrixVersion(), before);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ghost, vehicle));
  // Set in one order and read in the other, as the matrix is symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(vehicle, ghost));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(ghost, floor));
  // A set bit means the layers collide, the reverse of what GetIgnoreLayerCollision returns.
  EXPECT_EQ(Physics::LayerCollisionMask(ghost) & (1u << vehicle), 0u);
  EXPECT_NE(Physics::LayerCollisionMask(ghost) & (1u << floor), 0u);
  // Lifted with the arguments swapped, which must clear both directions.
  Physics::IgnoreLayerCollision(vehicle, ghost, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(ghost, vehicle));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(-1, vehicle)) << "an invalid layer collides with nothing";
}

}  // namespace
}  // namespace Korvane
