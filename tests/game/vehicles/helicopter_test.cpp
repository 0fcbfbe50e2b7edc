// The camera rig: its follow step after the frame's updates, the speed-line rate and the shake.
#include "game/vehicles/Helicopter.h"

#include <gtest/gtest.h>

#include "content/camera/CameraScene.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/vehicles/DriveTestKit.h"

namespace Korvane {
namespace {

using DriveTestKit::FRAME;

// Moves the followed car on in every frame's updates, as a driving car would between two follows.
class Pusher : public Component {
 public:
  PlayerVehicle* car = nullptr;
  // The step is large and the same in every frame, so a rig that followed the position from before
  // the updates would miss the expected value by a clear margin.
  void OnUpdate() override { car->Object().Translate(Vector3(0.3f, 0, 2)); }
};

class CameraRig : public DriveTestKit::DriveWorld {
 protected:
  void SetUp() override {
    DriveWorld::SetUp();
    rig = world->CreateObject("Helicopter")->AddComponent<Helicopter>();
    Content::DressCameraRig(*rig);
    rig->SnapToPositionWithOffset(Vector3(0, 0, Position().z));
    rig->SetTarget(car);
    Frame(2);  // the car under way, the rig following
  }
  Vector3 Rig() const { return rig->Object().Position(); }
  Helicopter* rig = nullptr;
};

TEST_F(CameraRig, FollowsWhereTheCarIsAfterTheFrameUpdates) {
  // With both speeds at 0 the car does not drive itself, which leaves the pusher as the only thing
  // that moves it.
  car->SetLane(car->Lane(), 0, Flow::Positive);
  car->SetTargetSpeed(0);
  auto* pusher = world->CreateObject("Pusher")->AddComponent<Pusher>();
  pusher->car = car;
  for (int i = 0; i < 20; ++i) {
    const Vector3 before = Rig();
    // Copies, because SmoothDamp writes the new velocity back into its argument; they hold what
    // the rig starts this frame with.
    float vz = rig->VelocityZ(), vx = rig->VelocityX();
    Frame();
    const Vector3 p = Position();  // the car after this frame's updates
    EXPECT_FLOAT_EQ(Rig().z, Math::SmoothDamp(before.z, p.z + rig->offset.z, vz, Helicopter::FOLLOW_TIME_Z, FRAME));
    EXPECT_FLOAT_EQ(Rig().x, Math::SmoothDamp(before.x, p.x, vx, Helicopter::FOLLOW_TIME_X, FRAME));
    EXPECT_EQ(Rig().y, before.y) << "the height never changes";
  }
}

TEST_F(CameraRig, NeverGoesBackAndHoldsOnceTheCarHasCrashed) {
  // Plain smoothing would pull the rig back from here, so an unchanged position shows that
  // backward steps are dropped until the follow point has passed it.
  rig->Object().SetPosition(Rig() + Vector3(0, 0, 40));  // ahead of where it would follow to
  const Vector3 ahead = Rig();
  Frame(10);
  EXPECT_EQ(Rig(), ahead);
  ASSERT_TRUE(RunUntil([&] { return Rig().z > ahead.z; }));
  car->Crash(false);
  Frame();
  const Vector3 held = Rig();
  Frame(30);
  EXPECT_EQ(Rig(), held);
}

TEST_F(CameraRig, SpeedLinesStartAtTheRawRateAndTakeTheKeptRateAtTheNextFollow) {
  struct Case {
    float speed, start, max, first, next;
  };
  // The raw rate is (speed - start) / max, not below 0: (45 - 35) / 60 = 0.167, and a speed of 30
  // gives 0. The next follow adds 0.35 and caps the sum at 1, so 0.167 becomes 0.517, while 65 /
  // 60 = 1.083 comes down to 1.
  const Case cases[] = {
      {45, 35, 60, 10.f / 60.f, 10.f / 60.f + 0.35f}, {30, 35, 60, 0.f, 0.35f}, {100, 35, 60, 65.f / 60.f, 1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    rig->PlaySpeedLines(c.speed, c.start, c.max);
    EXPECT_TRUE(rig->speedLines->IsPlaying());
    EXPECT_FLOAT_EQ(rig->speedLines->simulationSpeed, c.first);
    Frame();
    EXPECT_FLOAT_EQ(rig->speedLines->simulationSpeed, c.next);
  }
  rig->StopSpeedLineParticles();
  EXPECT_FALSE(rig->speedLines->IsEmitting());
}

TEST_F(CameraRig, PausedTheSmoothingWaitsAndInSlowMotionItIsScaled) {
  Frame(5);
  Management::GameManager::Pause();
  const float vz = rig->VelocityZ();
  const Vector3 before = Rig();
  Frame(3);
  EXPECT_EQ(rig->VelocityZ(), vz);
  EXPECT_EQ(Rig(), before);
  Management::GameManager::Play();
  Time::SetTimeScale(0.5f);
  // Half the physics step at half the time scale keeps the number of steps in a frame as it was.
  Time::SetFixedDeltaTime(0.01f);
  // The kept velocity is multiplied by the time scale before smoothing, and the step passed below
  // is the scaled one too.
  float scaled = rig->VelocityZ() * 0.5f;
  const Vector3 from = Rig();
  Frame();
  EXPECT_FLOAT_EQ(
      Rig().z, Math::SmoothDamp(from.z, Position().z + rig->offset.z, scaled, Helicopter::FOLLOW_TIME_Z, FRAME * 0.5f));
  // Both settings belong to the clock and not to this world, so they are put back before the next
  // test.
  Time::SetTimeScale(1);
  Time::SetFixedDeltaTime(Time::DEFAULT_FIXED_STEP);
}

TEST_F(CameraRig, AShakeJoltsTheCameraAndSettles) {
  SceneObject* shake = rig->cameraShakeAnimator->ObjectPtr();
  Frame();
  ASSERT_EQ(shake->LocalPosition(), Vector3(0));
  rig->ShakeCamera();
  // The peak is taken over 20 frames, since a single frame could fall where the jolt passes
  // through zero.
  float most = 0;
  for (int i = 0; i < 20; ++i) {
    Frame();
    most = std::max(most, Math::Magnitude(shake->LocalPosition()));
  }
  EXPECT_GT(most, 0.1f);
  Frame(40);
  EXPECT_LT(Math::Magnitude(shake->LocalPosition()), 1e-4f);
}

}  // namespace
}  // namespace Korvane
