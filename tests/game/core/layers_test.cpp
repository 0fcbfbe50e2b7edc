// Every program that links the game has the game's layer names before main, with no set-up.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"

namespace Korvane {
namespace {

TEST(GameLayers, NamedBeforeAnyTestRuns) {
  EXPECT_EQ(Physics::NameToLayer("Default"), 0);
  EXPECT_EQ(Physics::NameToLayer("Player"), 8);
  EXPECT_EQ(Physics::NameToLayer("Floor"), 12);
  EXPECT_EQ(Physics::NameToLayer("BlobShadows"), 18);
  Physics::ResetLayerNames();
  EXPECT_EQ(Physics::NameToLayer("Vehicle"), 9);
}

}  // namespace
}  // namespace Korvane
