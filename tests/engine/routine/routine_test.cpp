// Routine waits resume where the frame schedule says, and stopped routines stay stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

// Drives a world frame by frame and checks in which frame, and where within it, each kind of
// routine wait resumes. This component's update hooks and coroutines append entries tagged with
// the current frame count to one shared log. The fixture below creates the component and runs one
// frame before each test, and the tests then start routines, step frames and compare the log.
// Expected numbers therefore depend on how many frames were stepped before and after each start.
class Host : public Component {
 public:
  std::vector<std::string> log;
  void OnUpdate() override { log.push_back("update@" + std::to_string(Time::FrameCount())); }
  void OnLateUpdate() override { log.push_back("late@" + std::to_string(Time::FrameCount())); }

  Routine Frames(int n) {
    log.push_back("begin@" + std::to_string(Time::FrameCount()));
    for (int i = 0; i < n; ++i) co_await NextFrame();
    log.push_back("end@" + std::to_string(Time::FrameCount()));
  }
  Routine Seconds(float s) {
    // The wait lives in the coroutine's own frame, so it survives the suspension and can be
    // awaited a second time.
    WaitSeconds wait(s);
    co_await wait;
    log.push_back("seconds@" + std::to_string(Time::FrameCount()));
    co_await wait;  // reusable: the deadline is taken again
    log.push_back("again@" + std::to_string(Time::FrameCount()));
  }
  Routine Parent() {
    log.push_back("parent");
    co_await Frames(2);
    log.push_back("parent-after@" + std::to_string(Time::FrameCount()));
  }
  Routine Immediate() {
    // Never suspends; the co_return is what makes this body a coroutine at all.
    log.push_back("child-done");
    co_return;
  }
  Routine ParentOfImmediate() {
    co_await Immediate();
    log.push_back("parent-continues@" + std::to_string(Time::FrameCount()));
  }
  // The handle is taken by value, so the coroutine keeps its own copy while suspended.
  Routine WaitOn(RoutineHandle h) {
    co_await h;
    log.push_back("waiter-resumed@" + std::to_string(Time::FrameCount()));
  }
  bool flag = false;
  Routine Until() {
    co_await WaitUntil([this] { return flag; });
    log.push_back("until@" + std::to_string(Time::FrameCount()));
  }
  Routine EndFrame() {
    co_await EndOfFrame();
    log.push_back("eof@" + std::to_string(Time::FrameCount()));
  }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    // Frame numbers in the expectations are absolute, so the count must restart for each test.
    Time::Clock::Reset();
    world.RegisterScene(0, "s", [](World&, Scene&) {});
    world.LoadSceneNow(0);
    host = world.CreateObject("host")->AddComponent<Host>();
    // Once this frame has run the count reads 1, which is why a routine started at the top of a
    // test logs begin@1.
    world.Frame(0.02f);  // frame 0
    host->log.clear();
  }
  // Matches a whole entry, so end@3 is not satisfied by end@30.
  bool Has(const std::string& s) const { return std::find(host->log.begin(), host->log.end(), s) != host->log.end(); }
  World world;
  Host* host = nullptr;
};

TEST_F(Routines, FirstStepRunsInsideStartAndOneFrameWaitsResumeAfterUpdates) {
  host->StartRoutine(host->Frames(2));
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin@1"}));
  world.Frame(0.02f);  // frame 1: the wait taken during frame 1 does not end in frame 1
  world.Frame(0.02f);  // frame 2
  world.Frame(0.02f);  // frame 3
  // Updates come first, then resumed routines, then late updates: end@3 sits between update@3 and
  // late@3.
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin@1", "update@1", "late@1", "update@2", "late@2", "update@3",
                                                 "end@3", "late@3"}));
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZero) {
  host->StartRoutine(host->Seconds(0.1f));
  // Frames 1 to 4 add up to 0.08 s, short of the 0.1 s asked for.
  for (int i = 0; i < 4; ++i) world.Frame(0.02f);
  EXPECT_FALSE(Has("seconds@4"));
  Time::SetTimeScale(0);
  for (int i = 0; i < 100; ++i) world.Frame(0.02f);
  // Tests the prefix, so a resume in any of the frozen frames 5 to 104 would be caught.
  EXPECT_TRUE(std::none_of(host->log.begin(), host->log.end(), [](auto& s) { return s.rfind("seconds", 0) == 0; }));
  Time::SetTimeScale(1);
  world.Frame(0.02f);  // 5 x 0.02 = 0.1 s of game time
  EXPECT_TRUE(Has("seconds@105"));
  for (int i = 0; i < 5; ++i) world.Frame(0.02f);
  // The second wait starts in frame 105 and needs five more frames of 0.02 s, giving 110.
  EXPECT_TRUE(Has("again@110"));
}

TEST_F(Routines, NestedRoutinesRunAsChildren) {
  host->StartRoutine(host->Parent());
  EXPECT_TRUE(Has("parent") && Has("begin@1"));
  world.Frame(0.02f);
  world.Frame(0.02f);
  world.Frame(0.02f);
  // The parent continues in the same pass as its child ends.
  EXPECT_TRUE(Has("end@3") && Has("parent-after@3"));
  host->log.clear();
  host->StartRoutine(host->ParentOfImmediate());
  // No frame is stepped after the start, so a child that finishes at once must let its parent go
  // on inside StartRoutine.
  EXPECT_EQ(host->log, (std::vector<std::string>{"child-done", "parent-continues@4"}));
}

TEST_F(Routines, WaitOnHandleResumesWhenTargetEnds) {
  RoutineHandle target = host->StartRoutine(host->Frames(1));
  host->StartRoutine(host->WaitOn(target));
  world.Frame(0.02f);
  world.Frame(0.02f);
  EXPECT_TRUE(Has("end@2") && Has("waiter-resumed@2"));
}

TEST_F(Routines, WaiterOnAStoppedRoutineNeverResumes) {
  RoutineHandle target = host->StartRoutine(host->Frames(3));
  host->StartRoutine(host->WaitOn(target));
  RoutineHandle nestedParent = host->StartRoutine(host->Parent());
  // Frame 1 ends none of the waits: the nested child would finish in frame 3 and the target in
  // frame 4.
  world.Frame(0.02f);
  host->StopRoutine(target);
  host->StopRoutine(nestedParent);  // its nested child stops with it
  for (int i = 0; i < 10; ++i) world.Frame(0.02f);
  EXPECT_TRUE(std::none_of(host->log.begin(), host->log.end(), [](auto& s) {
    return s.rfind("waiter", 0) == 0 || s.rfind("end", 0) == 0 || s.rfind("parent-after", 0) == 0;
  }));
  EXPECT_EQ(world.Routines().RunningCount(), 1);  // the waiter, waiting for ever
}

TEST_F(Routines, StopAllAndPolledAndEndOfFrameWaits) {
  host->StartRoutine(host->Until());
  host->StartRoutine(host->EndFrame());
  world.Frame(0.02f);
  // An end-of-frame wait taken before frame 1 resumes in frame 1 itself, whereas a next-frame wait
  // would hold until frame 2.
  EXPECT_TRUE(Has("eof@1"));
  EXPECT_FALSE(Has("until@1"));
  host->flag = true;
  world.Frame(0.02f);
  EXPECT_TRUE(Has("until@2"));
  host->StartRoutine(host->Frames(5));
  host->StartRoutine(host->Seconds(1));
  host->StopAllRoutines();
  // 100 frames make 2 s of game time, longer than the one-second wait would have needed.
  for (int i = 0; i < 100; ++i) world.Frame(0.02f);
  EXPECT_FALSE(Has("end@7"));
  EXPECT_EQ(world.Routines().RunningCount(), 0);
}

TEST_F(Routines, StartOnDisabledComponentRunsAndKeepsRunning) {
  host->SetEnabled(false);
  host->StartRoutine(host->Frames(2));
  for (int i = 0; i < 3; ++i) world.Frame(0.02f);
  EXPECT_TRUE(Has("end@3"));
  // The missing update shows that the component really was disabled while its routine ran on.
  EXPECT_FALSE(Has("update@2"));
}

}  // namespace
}  // namespace Korvane
