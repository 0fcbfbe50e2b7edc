// A world with a screen of a chosen size and one canvas, for interface tests.
#pragma once
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiScreen.h"

namespace Korvane::Test {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    SetScreen(1080, 1920);
    canvas = UiKit::CreateCanvas(world, "Canvas");
  }
  // The insets are static and outlive the fixture, so they are zeroed for whichever test runs
  // next.
  void TearDown() override { UiScreen::SetSafeAreaInsets(0, 0, 0, 0); }
  // Also clears the safe area insets, so a test that wants some must set them after choosing its
  // screen.
  static void SetScreen(int w, int h) {
    Screen::SetSize(w, h);
    UiScreen::SetSafeAreaInsets(0, 0, 0, 0);
  }
  SceneObject& Root() { return canvas->Object(); }
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }

  World world;
  Canvas* canvas = nullptr;
};

// Compares position and size with one tolerance and reports every value that is off, not just the
// first.
inline void ExpectRectNear(const UiRect& a, const UiRect& b, float tol = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.width, b.width, tol);
  EXPECT_NEAR(a.height, b.height, tol);
}

}  // namespace Korvane::Test
