// Pins the frame schedule: which hooks run, in which order, through pause and slow motion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

// Checks the schedule by having each Probe write its tag and the hook's name into the vector that
// journal points to. The Lifecycle fixture aims journal at its own log before a test and clears
// the pointer afterwards, while the tests drive a World of their own one Frame at a time. Take
// hands over the notes and empties the log, so an expectation covers just what happened since the
// previous Take. The log is a fixture member and outlives the World inside the test body, so hooks
// run while that World is torn down still have somewhere to write.
std::vector<std::string>* journal = nullptr;
void Note(const std::string& s) {
  if (journal) journal->push_back(s);
}

class Probe : public Component {
 public:
  std::string tag = "p";
  bool withRoutine = false;
  void OnCreate() override { Note(tag + ".create"); }
  void OnEnable() override { Note(tag + ".enable"); }
  void OnDisable() override { Note(tag + ".disable"); }
  void OnStart() override {
    Note(tag + ".start");
    // The flag is read here and not at creation, so a test can set it after AddComponent as long
    // as no frame has run yet.
    if (withRoutine) StartRoutine(Loop());
  }
  void OnUpdate() override { Note(tag + ".update"); }
  void OnFixedStep() override { Note(tag + ".fixed"); }
  void OnLateUpdate() override { Note(tag + ".late"); }
  void OnApplicationPause(bool p) override { Note(tag + (p ? ".pause" : ".resume")); }
  void OnDestroy() override { Note(tag + ".destroy"); }

 private:
  // Waits before its first note, so the frame that starts it shows no routine entry. From the next
  // frame on, each turn notes once between update and late update and once after late update.
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      Note(tag + ".routine");
      co_await EndOfFrame();
      Note(tag + ".endframe");
    }
  }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The time scale and the fixed step are set through static calls and a test may leave them
    // changed, so each test begins from a reset clock.
    Time::Clock::Reset();
    journal = &log;
  }
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
  std::vector<std::string> log;
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, FrameOrderThroughPauseAndSlowMotion) {
  World world;
  world.RegisterScene(0, "persistent", [](World& w, Scene&) {
    auto* o = w.CreateObject("probe");
    auto* p = o->AddComponent<Probe>();
    // Set after AddComponent but still in time, because OnStart waits for the first Frame.
    p->withRoutine = true;
  });
  // Loading alone runs the create and enable hooks; start is left to the first frame.
  world.LoadSceneNow(0);
  EXPECT_EQ(Take(), (V{"p.create", "p.enable"}));

  // 1/50 s frames: exactly one physics step each.
  world.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"p.start", "p.fixed", "p.update", "p.late"}));
  world.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"p.fixed", "p.update", "p.routine", "p.late", "p.endframe"}));

  // Paused: no physics step, but per-frame hooks and one-frame waits go on.
  Time::SetTimeScale(0);
  // Posting the pause does not stop the per-frame hooks. What holds back the physics step is the
  // time scale of zero.
  world.PostApplicationPause(true);
  world.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"p.pause", "p.update", "p.routine", "p.late", "p.endframe"}));
  // Still the two steps of the first two frames; the paused one added none.
  EXPECT_EQ(world.FixedStepCount(), 2);

  // Slow motion at a quarter: the step shrinks with the scale, so one step per 0.02 s of real time.
  Time::SetTimeScale(0.25f);
  // 0.02 s of real time at scale 0.25 is 0.005 s of game time, exactly one step of this size. With
  // the step left at 0.02 it would take four such frames to fill one.
  Time::SetFixedDeltaTime(0.005f);
  world.PostApplicationPause(false);
  world.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"p.resume", "p.fixed", "p.update", "p.routine", "p.late", "p.endframe"}));

  auto* probe = world.FindObjectOfType<Probe>();
  ASSERT_NE(probe, nullptr);
  probe->SetEnabled(false);
  world.Frame(0.02f);
  // Disabled: hooks stop, the routine does not.
  EXPECT_EQ(Take(), (V{"p.disable", "p.routine", "p.endframe"}));
  // Destruction is carried out at the end of the next frame, so the routine gets one last turn
  // before the destroy note. No second disable note appears, since the component was already
  // disabled.
  world.Destroy(&probe->Object());
  world.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"p.routine", "p.endframe", "p.destroy"}));
  // The routine ended with its component, so this frame notes nothing.
  world.Frame(0.02f);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, StartRunsOnFirstEnableOnly) {
  World world;
  world.RegisterScene(0, "s", [](World&, Scene&) {});
  world.LoadSceneNow(0);
  auto* o = world.CreateObject("pooled");
  auto* p = o->AddComponent<Probe>();
  // Create and enable have already run inside AddComponent, but no frame has, so start is still
  // owed and stays owed while the component is disabled.
  p->SetEnabled(false);  // as a pool does right after making a copy
  world.Frame(0.02f);
  world.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"p.create", "p.enable", "p.disable"}));
  p->SetEnabled(true);
  world.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"p.enable", "p.start", "p.fixed", "p.update", "p.late"}));
  // Switching the object off and on repeats disable and enable at once, but start is not run a
  // second time.
  o->SetActive(false);
  o->SetActive(true);
  world.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"p.disable", "p.enable", "p.fixed", "p.update", "p.late"}));
}

class Sibling : public Component {
 public:
  Probe* found = nullptr;
  // Looks up the Probe during creation, so found stays null if the hook runs before the Probe has
  // been added.
  void OnCreate() override { found = Object().GetComponent<Probe>(); }
};

TEST_F(Lifecycle, TemplateCopyRunsCreationHooksInsideTheCall) {
  World world;
  world.RegisterScene(0, "s", [](World&, Scene&) {});
  world.LoadSceneNow(0);
  Template tpl("Car", [](SceneObject& root) {
    root.AddComponent<Sibling>();  // looks up a sibling added after it: must still find it
    auto* p = root.AddComponent<Probe>();
    // Assigned after AddComponent, yet the journal shows "root.create" and not "p.create": the
    // creation hooks wait until the whole copy, children included, has been built.
    p->tag = "root";
    auto* child = root.GetWorld().CreateObject("Wheel", &root);
    child->SetLocalPosition({1, 0, 2});
    child->AddComponent<Probe>()->tag = "child";
  });
  SceneObject* a = world.Instantiate(tpl);
  EXPECT_EQ(Take(), (V{"root.create", "child.create", "root.enable", "child.enable"}));
  EXPECT_NE(a->GetComponent<Sibling>()->found, nullptr);
  EXPECT_EQ(a->Position(), Vector3(0));
  EXPECT_EQ(a->Parent(), nullptr);
  SceneObject* b = world.Instantiate(tpl);
  EXPECT_NE(a, b);
  // The copy stands at the origin, so the wheel's world position equals its local one.
  EXPECT_EQ(b->Find("Wheel")->Position(), Vector3(1, 0, 2));
  EXPECT_EQ(a->GetScene(), world.ActiveScene());
}

TEST_F(Lifecycle, ScenesLoadAdditivelyAndSceneZeroStays) {
  World world;
  world.RegisterScene(0, "persistent", [](World& w, Scene&) { w.CreateObject("keep")->AddComponent<Probe>()->tag = "s0"; });
  world.RegisterScene(1, "menu", [](World& w, Scene&) {
    auto* o = w.CreateObject("a");
    o->AddComponent<Probe>()->tag = "s1a";
    w.CreateObject("b")->AddComponent<Probe>()->tag = "s1b";
  });
  world.LoadSceneNow(0);
  world.Frame(0.02f);
  // Throws away scene 0's notes, its start among them, so the first six notes after the load can
  // belong to scene 1 alone.
  Take();
  // The request does nothing by itself; the scene is loaded, and the operation reported done,
  // during the next Frame.
  auto load = world.LoadSceneAsync(1);
  EXPECT_FALSE(load->IsDone());
  EXPECT_FALSE(world.IsSceneLoaded(1));
  world.Frame(0.02f);
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(world.IsSceneLoaded(1));
  auto got = Take();
  // Every creation hook of the new scene before any of its first-enable hooks.
  V head(got.begin(), got.begin() + 6);
  EXPECT_EQ(head, (V{"s1a.create", "s1b.create", "s1a.enable", "s1b.enable", "s1a.start", "s1b.start"}));
  // Unloading scene 0 finishes like any other request but leaves the scene loaded and its probe
  // undestroyed.
  auto unload0 = world.UnloadSceneAsync(0);
  auto unload1 = world.UnloadSceneAsync(1);
  world.Frame(0.02f);
  EXPECT_TRUE(unload0->IsDone() && unload1->IsDone());
  EXPECT_TRUE(world.IsSceneLoaded(0));
  EXPECT_FALSE(world.IsSceneLoaded(1));
  got = Take();
  EXPECT_NE(std::find(got.begin(), got.end(), "s1a.destroy"), got.end());
  EXPECT_EQ(std::find(got.begin(), got.end(), "s0.destroy"), got.end());
  EXPECT_EQ(world.ActiveScene()->BuildIndex(), 0);
}

}  // namespace
}  // namespace Korvane
