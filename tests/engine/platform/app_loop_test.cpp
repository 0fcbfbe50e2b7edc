/*
 * Drives the application loop with simulated platform events and checks which frames run and when
 * the game hears of a pause. A probe component in the world writes each update, pause and resume
 * to a log owned by the fixture, and the tests compare its order or its counts. Events are raised
 * either between steps or from inside an update, since the loop treats the two differently. The
 * last two tests do without the probe and check the frame limit and drawing without a window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace Korvane {
namespace {

// Records the frames it is updated in and the pauses it receives, in order.
class Probe : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  Application* app = nullptr;
  int64_t frame = 0;
  // Frames are counted from 1, so -1 never matches and no event is raised.
  int simulateAtFrame = -1;
  PlatformEvent simulate = PlatformEvent::Quit;
  void OnUpdate() override {
    log->push_back("update");
    if (++frame == simulateAtFrame) app->Simulate(simulate);
  }
  void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
};

struct Fixture {
  // The application is built on this world, so the world is declared first and destroyed last.
  World world;
  Application app{world};
  std::vector<std::string> log;
  Probe* probe = nullptr;
  explicit Fixture(Backend backend) {
    AppOptions o;
    o.backend = backend;
    o.neverSleep = false;
    // An EXPECT, because the fatal ASSERT forms return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(app.Start(o));
    probe = world.CreateObject("probe")->AddComponent<Probe>();
    probe->log = &log;
    probe->app = &app;
  }
  int Count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
};

TEST(AppLoop, QuitDeliversPauseThenRunsOneMoreFrameBeforeEnding) {
  Fixture f(Backend::Headless);
  f.probe->simulateAtFrame = 3;
  f.probe->simulate = PlatformEvent::Quit;
  EXPECT_EQ(f.app.Run(), 0);
  // The third update raises the quit and is already logged by then. The pause follows, and the
  // last update is the game's chance to act on it.
  std::vector<std::string> expected = {"update", "update", "update", "pause", "update"};
  EXPECT_EQ(f.log, expected);
  EXPECT_FALSE(f.app.Step());  // the loop stays ended
}

TEST(AppLoop, MinimiseGivesPauseAndStopsFramesUntilRestored) {
  Fixture f(Backend::Headless);
  ASSERT_TRUE(f.app.Step());
  f.app.Simulate(PlatformEvent::Minimize);
  ASSERT_TRUE(f.app.Step());
  EXPECT_TRUE(f.app.IsMinimized());
  int64_t framesWhileDown = f.app.FramesRun();
  ASSERT_TRUE(f.app.Step());
  // Step still returns true while minimised: the loop is alive but runs no frame.
  EXPECT_EQ(f.app.FramesRun(), framesWhileDown);
  f.app.Simulate(PlatformEvent::Restore);
  ASSERT_TRUE(f.app.Step());
  EXPECT_FALSE(f.app.IsMinimized());
  // The pause frame itself still runs its updates, so the game can act on the pause (save).
  std::vector<std::string> expected = {"update", "pause", "update", "resume", "update"};
  EXPECT_EQ(f.log, expected);
}

TEST(AppLoop, BackgroundPauseIsDeliveredInsideTheEventFilter) {
  Fixture f(Backend::Headless);
  ASSERT_TRUE(f.app.Step());
  // No Step in between: the filter itself runs the pause frame, as a suspending system requires.
  f.app.Simulate(PlatformEvent::EnterBackground);
  EXPECT_EQ(f.Count("pause"), 1);
  ASSERT_TRUE(f.app.Step());
  // One update from the first Step and one from the pause frame.
  EXPECT_EQ(f.Count("update"), 2);  // nothing runs while in the background
  f.app.Simulate(PlatformEvent::EnterForeground);
  ASSERT_TRUE(f.app.Step());
  EXPECT_EQ(f.log.back(), "update");
  EXPECT_EQ(f.Count("resume"), 1);
}

TEST(AppLoop, BackgroundDuringAFrameIsDeliveredAtTheNextStepNotInsideIt) {
  Fixture f(Backend::Headless);
  f.probe->simulateAtFrame = 1;
  f.probe->simulate = PlatformEvent::EnterBackground;
  // The event is raised in the middle of this frame's update, where running a pause frame would
  // nest one frame inside another, so it waits for the next Step.
  ASSERT_TRUE(f.app.Step());
  EXPECT_EQ(f.Count("pause"), 0);
  ASSERT_TRUE(f.app.Step());
  EXPECT_EQ(f.Count("pause"), 1);
}

TEST(AppLoop, QuitWhileMinimisedDoesNotPauseTwice) {
  Fixture f(Backend::Headless);
  f.app.Simulate(PlatformEvent::Minimize);
  ASSERT_TRUE(f.app.Step());
  f.app.Simulate(PlatformEvent::Quit);
  // The step that handles the quit is itself the last one, so it already returns false. It still
  // runs a closing frame, but the pause given on minimising is not repeated.
  EXPECT_FALSE(f.app.Step());
  EXPECT_EQ(f.Count("pause"), 1);
  EXPECT_EQ(f.log.back(), "update");
}

TEST(AppLoop, MaxFramesEndsTheRun) {
  World world;
  Application app(world);
  AppOptions o;
  o.backend = Backend::Headless;
  o.maxFrames = 5;
  ASSERT_TRUE(app.Start(o));
  app.Run();
  EXPECT_EQ(app.FramesRun(), 5);
}

TEST(AppLoop, OffscreenBackendDrawsFrames) {
  World world;
  Application app(world);
  AppOptions o;
  o.backend = Backend::Offscreen;
  // Width and height differ so that a swap of the two would show in the size read back.
  o.graphics.width = 64;
  o.graphics.height = 96;
  o.maxFrames = 2;
  // Start fails on machines that cannot make a GL context, and the test is then skipped rather
  // than failed.
  if (!app.Start(o)) GTEST_SKIP() << "no GL context can be made here";
  world.CreateObject("camera")->AddComponent<Camera>()->clearMode = ClearMode::SolidColor;
  app.Run();
  EXPECT_EQ(app.ActiveBackend(), Backend::Offscreen);
  EXPECT_GE(app.Renderer().Stats().camerasDrawn, 1);
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  ASSERT_TRUE(app.Renderer().ReadPixels(w, h, px));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 96);
}

}  // namespace
}  // namespace Korvane
