// A warm interface frame does not touch the heap: drawing, touch routing, hit tests, count-up texts of a
// steady length and slider changes all reuse their storage. Global operator new is counted in this binary.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "test_canvas.h"
#include "ui_test_world.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace {
std::atomic<long long> allocations{0};
}

// Every form of new and delete is replaced, so each allocation and its release meet in malloc and free.
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace Korvane::Test {
namespace {

TEST_F(UiTest, WarmFramesDoNotAllocate) {
  SetScreen(540, 960);
  EventSystem* events = world.CreateObject("EventSystem")->AddComponent<EventSystem>();
  Shot shot = BuildTestCanvas(Root());
  UiDrawList list;
  Vector2 retry = UiKit::RectOf(*shot.pressed)->ScreenBounds().Center();
  Vector2 slide = UiKit::RectOf(*shot.slider)->ScreenBounds().Center();
  char text[16];
  auto frame = [&](int i) {
    std::snprintf(text, sizeof(text), "%06d", 100000 + i * 37);
    shot.score->SetText(text);
    shot.gauge->SetFillAmount((i % 10) / 10.f);
    events->HandleTouch(1, i % 4 == 0 ? UiTouchPhase::Began : i % 4 == 3 ? UiTouchPhase::Ended : UiTouchPhase::Moved,
                        retry + Vector2(float(i % 3), 0));
    events->HandleTouch(2, i % 4 == 0 ? UiTouchPhase::Began : i % 4 == 3 ? UiTouchPhase::Ended : UiTouchPhase::Moved,
                        slide + Vector2(float(i % 4) * 20.f, 0));
    (void)events->IsPointerOverInterface(1);
    world.Frame(1.f / 60.f);
    list.Clear();
    UiRenderer::BuildFrame(world, list);
  };
  for (int i = 0; i < 20; ++i) frame(i);  // a full cycle of every changing value grows the storage once
  long long before = allocations.load();
  for (int i = 20; i < 60; ++i) frame(i);
  long long during = allocations.load() - before;
  EXPECT_EQ(during, 0) << "allocations in 40 warm interface frames";
  EXPECT_GT(list.TriangleCount(), 100u);
}

}  // namespace
}  // namespace Korvane::Test
