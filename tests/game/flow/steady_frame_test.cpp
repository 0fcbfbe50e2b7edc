// The run loop's steady frames allocate nothing: phase changes, flows, the bend blend, the frame
// multiples and the routines all run on what exists already.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "tests/game/flow/RunLoopKit.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Every form of operator new counts while `counting` is on; all of them go to malloc and free, so
// that the sanitizer sees matching pairs.
namespace {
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

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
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
  allocations = 0;
  counting = true;
  for (int i = 0; i < 600; ++i) {
    Frame();
    const float now = Management::LevelManager::TurnAmount();
    turnChanges += now != turn ? 1 : 0;
    turn = now;
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GE(manager->PhaseChangeCount(), changes + 5) << "the window covers phase changes";
  EXPECT_GT(turnChanges, 10) << "and bends being blended";
}

}  // namespace
}  // namespace Korvane::RunLoopKit
