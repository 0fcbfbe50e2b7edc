// Rectangles laid out from the 1080 x 1920 reference screen onto windows of other sizes.
#include <cmath>

#include "ui_test_world.h"

namespace Korvane::Test {
namespace {

struct WindowCase {
  const char* name;
  int width, height;
  float scale;           // expected reference-to-pixel scale
  float canvasW, canvasH;  // expected canvas size in reference units
};

class LayoutBySize : public UiTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(LayoutBySize, AnchorsFollowTheWindow) {
  const WindowCase& c = GetParam();
  SetScreen(c.width, c.height);
  EXPECT_NEAR(UiScreen::ScaleFactor(), c.scale, 1e-5f);

  // A 120-unit button 48 units in from the bottom-right corner.
  RectTransform* corner = UiKit::CreateRect(Root(), "Corner");
  corner->Place(Vector2(1, 0), Vector2(-48, 48), Vector2(120, 120));
  float s = c.scale;
  ExpectRectNear(corner->ScreenBounds(), UiRect(c.width - (48 + 120) * s, 48 * s, 120 * s, 120 * s));

  // A centred panel keeps its reference size in units and sits in the middle of the window.
  RectTransform* centre = UiKit::CreateRect(Root(), "Centre");
  centre->Place(Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(600, 300));
  ExpectRectNear(centre->ScreenBounds(), UiRect(c.width * 0.5f - 300 * s, c.height * 0.5f - 150 * s, 600 * s, 300 * s));

  // A full-width top bar stretches with the window and keeps its height.
  RectTransform* bar = UiKit::CreateRect(Root(), "Bar");
  bar->SetAnchors(Vector2(0, 1), Vector2(1, 1));
  bar->SetPivot(Vector2(0.5f, 1));
  bar->SetSizeDelta(Vector2(-96, 200));
  bar->SetAnchoredPosition(Vector2(0, -48));
  EXPECT_NEAR(bar->Width(), c.canvasW - 96, 0.01f);
  ExpectRectNear(bar->ScreenBounds(), UiRect(48 * s, c.height - 248 * s, c.width - 96 * s, 200 * s), 0.02f);

  // Stretched to the whole canvas.
  RectTransform* full = UiKit::CreateRect(Root(), "Full");
  full->Stretch();
  ExpectRectNear(full->ScreenBounds(), UiRect(0, 0, float(c.width), float(c.height)), 0.02f);
  EXPECT_NEAR(full->Width(), c.canvasW, 0.01f);
  EXPECT_NEAR(full->Height(), c.canvasH, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutBySize,
                         ::testing::Values(WindowCase{"Reference", 1080, 1920, 1.f, 1080, 1920},
                                           WindowCase{"Desktop", 540, 960, 0.5f, 1080, 1920},
                                           WindowCase{"TallPhone", 1080, 2400, 1.f, 1080, 2400},
                                           WindowCase{"Landscape", 1920, 1080, 0.5625f, 3413.333f, 1920}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, SafeAreaInsetsMoveContentButNotScreenBackgrounds) {
  SetScreen(1080, 2400);
  UiScreen::SetSafeAreaInsets(0, 60, 0, 120);  // home bar below, notch above
  RectTransform* top = UiKit::CreateRect(Root(), "Top");
  top->Place(Vector2(0.5f, 1), Vector2(0, -48), Vector2(200, 100));
  ExpectRectNear(top->ScreenBounds(), UiRect(440, 2400 - 120 - 48 - 100, 200, 100));

  RectTransform* back = UiKit::CreateRect(Root(), "Background");
  back->Stretch();
  back->SetIgnoreSafeArea(true);
  ExpectRectNear(back->ScreenBounds(), UiRect(0, 0, 1080, 2400));

  RectTransform* content = UiKit::CreateRect(Root(), "Content");
  content->Stretch();
  ExpectRectNear(content->ScreenBounds(), UiRect(0, 60, 1080, 2400 - 180));

  // Insets that leave nothing fall back to the whole window.
  UiScreen::SetSafeAreaInsets(600, 0, 600, 0);
  ExpectRectNear(UiScreen::SafeArea(), UiRect(0, 0, 1080, 2400));
}

TEST_F(UiTest, ChildrenNestInsideParentsWithRotationAndScale) {
  RectTransform* panel = UiKit::CreateRect(Root(), "Panel");
  panel->Place(Vector2(0, 0), Vector2(100, 200), Vector2(400, 300));  // lower-left corner at (100, 200)
  RectTransform* child = UiKit::CreateRect(panel->Object(), "Child");
  child->Place(Vector2(1, 1), Vector2(-10, -10), Vector2(50, 40));
  ExpectRectNear(child->ScreenBounds(), UiRect(100 + 400 - 60, 200 + 300 - 50, 50, 40));

  // Turning the panel a quarter turn about the view axis swings the child around the panel's pivot.
  panel->SetPivot(Vector2(0.5f, 0.5f));
  panel->SetAnchoredPosition(Vector2(300, 350));  // same box, pivot in the middle at (300, 350)
  panel->SetLocalRotationDegrees(90);
  EXPECT_NEAR(panel->LocalRotationDegrees(), 90, 1e-3f);
  // The child's centre was (+165, +120) from the pivot; a counter-clockwise quarter turn gives (-120, +165).
  Vector2 c = child->ScreenBounds().Center();
  EXPECT_NEAR(c.x, 300 - 120, 0.01f);
  EXPECT_NEAR(c.y, 350 + 165, 0.01f);
  EXPECT_TRUE(child->ContainsScreenPoint(Vector2(180, 515)));
  EXPECT_FALSE(child->ContainsScreenPoint(Vector2(465, 470)));  // where it was before the turn

  panel->SetLocalRotationDegrees(0);
  panel->SetLocalScale2(Vector2(2, 2));
  ExpectRectNear(panel->ScreenBounds(), UiRect(300 - 400, 350 - 300, 800, 600));
}

TEST_F(UiTest, ScreenPositionAndSizeSettersRoundTrip) {
  SetScreen(540, 960);
  RectTransform* r = UiKit::CreateRect(Root(), "R");
  r->SetAnchors(Vector2(0.25f, 0.5f), Vector2(0.75f, 0.5f));
  r->SetWidth(700);
  EXPECT_NEAR(r->Width(), 700, 1e-3f);
  EXPECT_NEAR(r->SizeDelta().x, 700 - 540, 1e-3f);
  r->SetScreenPosition(Vector2(100, 700));
  Vector2 p = r->ScreenPosition();
  EXPECT_NEAR(p.x, 100, 1e-3f);
  EXPECT_NEAR(p.y, 700, 1e-3f);
}

}  // namespace
}  // namespace Korvane::Test
