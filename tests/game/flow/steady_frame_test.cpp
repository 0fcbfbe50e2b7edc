// The run loop's steady frames allocate nothing: phase changes, flows, the bend blend, the frame
// multiples and the routines all run on what exists already.
#include "engine/core/AllocationCounter.h"
#include "tests/game/flow/RunLoopKit.h"

namespace Korvane::RunLoopKit {
namespace {

TEST_F(RunLoop, SteadyFramesDoNotAllocate) {
  TestLevel t;
  t.first.phaseDuration = 0.7f;
  t.second.phaseDuration = 0.9f;
  for (Phase* p : {&t.first, &t.second}) {
    p->bendMode = BendMode::Sequential;
    p->worldBendSequence = {WorldBend(-4, 0.2f), WorldBend(6, 0.3f)};
    p->flowMainLane3 = Flow::Random;
  }
  StartGame(t.level);
  helicopter->cameraFarClip = 20;  // bends complete within a few frames of driving
  ASSERT_TRUE(RunUntilDriving());
  Recording() = false;
  Frame(120);
  const int changes = manager->PhaseChangeCount();
  float turn = Management::LevelManager::TurnAmount();
  int turnChanges = 0;
  const long long before = AllocationCounter::Count();
  for (int i = 0; i < 600; ++i) {
    Frame();
    const float now = Management::LevelManager::TurnAmount();
    turnChanges += now != turn ? 1 : 0;
    turn = now;
  }
  EXPECT_EQ(AllocationCounter::Count() - before, 0);
  EXPECT_GE(manager->PhaseChangeCount(), changes + 5) << "the window covers phase changes";
  EXPECT_GT(turnChanges, 10) << "and bends being blended";
}

}  // namespace
}  // namespace Korvane::RunLoopKit
