// Driving allocates nothing once warm: lane changes, jumps, the camera rig, the wheels, the shadow,
// the controls and the touch stream all run on storage that exists already.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "content/scenes/GameScene.h"
#include "engine/render/Camera.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/PlayerControls.h"
#include "tests/game/vehicles/DriveTestKit.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size, std::size_t align = 0) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  if (align > alignof(std::max_align_t)) return std::aligned_alloc(align, (size + align - 1) / align * align);
  return std::malloc(size);
}
void* AllocateOrThrow(std::size_t size, std::size_t align = 0) {
  if (void* p = Allocate(size, align)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every form goes to malloc and free, so the sanitizer sees matching pairs.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) {
  return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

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
  allocations = 0;
  counting = true;
  gestures();
  gestures();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(Position().z, z + 150.f) << "it was driving all along";
  EXPECT_EQ(LaneNumber(), 3) << "and came back to its lane";
}

}  // namespace
}  // namespace Korvane
