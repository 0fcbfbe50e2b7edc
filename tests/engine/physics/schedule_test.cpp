// The physics world inside the frame: per-step hooks first, contacts before the frame's updates,
// no steps while paused, the fixed step in slow motion, and render smoothing between steps.
#include <string>
#include <vector>

#include "PhysicsTestKit.h"

namespace Korvane {
namespace {

using testkit::PhysicsTest;

class Driver : public Component {
 public:
  // Plain pointers into the fixture, set by MakeCar. The hooks use them without a check, so both
  // must be set before the first frame.
  std::vector<std::string>* journal = nullptr;
  RigidBody* body = nullptr;
  float speed = 30.f;
  void OnFixedStep() override {
    journal->push_back("fixed");
    body->MovePosition(body->Position() + Vector3(0, 0, speed * Time::FixedDeltaTime()));
  }
  void OnUpdate() override { journal->push_back("update"); }
  void OnContactEnter(const Contact&) override { journal->push_back("contact"); }
};

class Schedule : public PhysicsTest {
 protected:
  Driver* MakeCar() {
    SceneObject* car = BoxObject("car", Vector3(0, 0.5f, 0), Vector3(2, 1, 4));
    auto* d = car->AddComponent<Driver>();
    d->journal = &journal;
    d->body = AddBody(car, true);
    return d;
  }
  std::vector<std::string> journal;
};

TEST_F(Schedule, MovesFromStepHooksAreSimulatedInTheSameStepAndContactsComeBeforeUpdates) {
  Driver* car = MakeCar();
  // The wall's near face is at 2.7 - 0.2 = 2.5 and the car's nose starts at 2.0. One step moves
  // the car 30 * 0.02 = 0.6, so the nose reaches 2.6: a contact in this frame proves the move was
  // simulated in the step that asked for it.
  BoxObject("wall", Vector3(0, 0.5f, 2.7f), Vector3(4, 1, 0.4f));
  world->Frame(testkit::STEP);
  EXPECT_EQ(journal, (std::vector<std::string>{"fixed", "contact", "update"}));
  EXPECT_NEAR(car->Object().Position().z, 0.6f, 1e-5f);
  EXPECT_NEAR(car->body->Velocity().z, 30.f, 0.01f);
}

TEST_F(Schedule, NothingMovesWhileTheTimeScaleIsZero) {
  SceneObject* box = BoxObject("box", Vector3(0, 10, 0), Vector3(1));
  AddBody(box, false, true);
  world->Frame(testkit::STEP);
  float y = box->Position().y;
  Time::SetTimeScale(0);
  // The first frame made one step, so a step count still at 1 after ten paused frames shows that
  // none was added.
  for (int i = 0; i < 10; ++i) world->Frame(testkit::STEP);
  EXPECT_FLOAT_EQ(box->Position().y, y);
  EXPECT_EQ(physics->GetStats().steps, 1);
  Time::SetTimeScale(1);
  world->Frame(testkit::STEP);
  EXPECT_LT(box->Position().y, y);
}

TEST_F(Schedule, SlowMotionStepsWithTheScaledFixedStep) {
  Driver* car = MakeCar();
  world->Frame(testkit::STEP);
  Time::SetTimeScale(0.25f);
  // Each 0.02 s frame now gives 0.25 * 0.02 = 0.005 s of game time, exactly one shortened step, so
  // four frames bring the count from 1 to 5.
  Time::SetFixedDeltaTime(0.25f * Time::DEFAULT_FIXED_STEP);
  // Read after the full-speed frame, so its 0.6 of travel is left out of the distance measured
  // below.
  float z = car->Object().Position().z;
  for (int i = 0; i < 4; ++i) world->Frame(testkit::STEP);
  EXPECT_EQ(physics->GetStats().steps, 5) << "still one step per 0.02 s of real time";
  EXPECT_NEAR(car->Object().Position().z - z, 30.f * 0.005f * 4, 1e-4f);
  EXPECT_NEAR(car->body->Velocity().z, 30.f, 0.01f) << "velocity is per second of game time";
}

struct SmoothingCase {
  const char* name;
  bool interpolate;
  // At speed 10 a 0.01 s frame covers 0.1 when smoothed. Unsmoothed, frames without a step cover
  // 0.
  float expectedSmallestFrameMove;
};

class Smoothing : public Schedule, public ::testing::WithParamInterface<SmoothingCase> {};

// Frames twice as fast as steps: without smoothing every other frame stands still.
TEST_P(Smoothing, InterpolationSpreadsEachStepOverTheFrames) {
  SceneObject* box = BoxObject("box", Vector3(0, 0, 0), Vector3(1));
  RigidBody* rb = AddBody(box, false);
  rb->SetInterpolate(GetParam().interpolate);
  rb->SetVelocity(Vector3(0, 0, 10));
  world->Frame(0.01f);
  world->Frame(0.01f);
  float smallest = 1e9f, largest = 0.f;
  float z = box->Position().z;
  for (int i = 0; i < 20; ++i) {
    world->Frame(0.01f);
    float dz = box->Position().z - z;
    z = box->Position().z;
    smallest = std::min(smallest, dz);
    largest = std::max(largest, dz);
  }
  EXPECT_NEAR(smallest, GetParam().expectedSmallestFrameMove, 0.02f);
  // No frame may jump further than one whole step, 10 * 0.02 = 0.2.
  EXPECT_LE(largest, 0.2f + 1e-3f);
  // Uses the counted steps rather than elapsed time, so a step that rounding pushes into the next
  // frame does not matter.
  EXPECT_NEAR(rb->Position().z, 10.f * 0.02f * static_cast<float>(physics->GetStats().steps), 1e-3f)
      << "the body itself is where the steps put it";
  // Teleporting an interpolated body is not undone by the smoothing.
  box->SetPosition(Vector3(5, 0, 0));
  world->Frame(0.01f);
  // Only x is compared, because the body still has its velocity along z.
  EXPECT_NEAR(box->Position().x, 5.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(OnOff, Smoothing,
                         ::testing::Values(SmoothingCase{"smoothed", true, 0.1f}, SmoothingCase{"raw", false, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane
