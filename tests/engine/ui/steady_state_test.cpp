// A warm interface frame does not touch the heap: drawing, touch routing, hit tests, count-up texts of a
// steady length and slider changes all reuse their storage. Global operator new is counted in this binary.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "test_canvas.h"
#include "ui_test_world.h"
#include "engine/core/AllocationCounter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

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
  long long before = AllocationCounter::Count();
  for (int i = 20; i < 60; ++i) frame(i);
  long long during = AllocationCounter::Count() - before;
  EXPECT_EQ(during, 0) << "allocations in 40 warm interface frames";
  EXPECT_GT(list.TriangleCount(), 100u);
}

}  // namespace
}  // namespace Korvane::Test
