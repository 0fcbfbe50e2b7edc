// Driving allocates nothing once warm: lane changes, jumps, the camera rig, the wheels, the shadow,
// the controls and the touch stream all run on storage that exists already.
#include <gtest/gtest.h>

#include "content/camera/CameraScene.h"
#include "engine/core/AllocationCounter.h"
#include "engine/render/Camera.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/PlayerControls.h"
#include "tests/game/vehicles/DriveTestKit.h"

namespace Korvane {
namespace {

using SteadyDrive = DriveTestKit::DriveWorld;

TEST_F(SteadyDrive, SwipingDrivingAndFollowingAllocateNothing) {
  auto* rig = world->CreateObject("Helicopter")->AddComponent<Helicopter>();
  Content::DressCameraRig(*rig);
  rig->SnapToPositionWithOffset(Vector3(0, 0, Position().z));
  rig->SetTarget(car);
  SceneObject* level = world->CreateObject("Level");
  auto* controls = level->AddComponent<PlayerControls>();
  controls->gameCamera = rig->gameCamera;
  controls->SetPlayerVehicle(car);
  rig->PlaySpeedLines(35, 35, 60);
  const float px = 2.f * PlayerControls::SWIPE_WORLD_DISTANCE / controls->ScreenMovementToWorld(Vector2(1, 0)).x;
  // One round of every gesture: right, left, up.
  auto gestures = [&] {
    const Vector2 moves[] = {{px, 0}, {-px, 0}, {0, 4 * px}};
    for (const Vector2& m : moves) {
      Vector2 at(270, 300);
      input->InjectBegan(0, at);
      Frame();
      for (int i = 0; i < 3; ++i) {
        at += m;
        input->InjectMoved(0, at);
        Frame();
      }
      input->InjectEnded(0, at);
      Frame(60);
    }
  };
  gestures();
  gestures();
  const float z = Position().z;
  const long long before = AllocationCounter::Count();
  gestures();
  gestures();
  EXPECT_EQ(AllocationCounter::Count() - before, 0);
  EXPECT_GT(Position().z, z + 150.f) << "it was driving all along";
  EXPECT_EQ(LaneNumber(), 3) << "and came back to its lane";
}

}  // namespace
}  // namespace Korvane
