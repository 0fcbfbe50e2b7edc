// Fill amounts: the coverage rule, its clamping, and the drawn area the tessellation gives.
#include <cmath>
#include <limits>

#include "ui_raster.h"
#include "ui_test_world.h"
#include "engine/ui/UiRenderer.h"

namespace Korvane::Test {
namespace {

// One row of the coverage table. Each row pairs a fill setting with a single point and says
// whether the shown part contains it.
struct CoverCase {
  // Becomes the last part of the generated test's name, so it has to be unique in the suite and
  // made of letters, digits or underscores.
  const char* name;
  FillMethod method;
  FillOrigin origin;
  bool clockwise;
  float amount;
  Vector2 point;  // in shape pixels of a 200 x 200 square centred at the origin
  bool covered;
};

class FillCoverage : public ::testing::TestWithParam<CoverCase> {};

// Works on a bare shape description, with no world, screen or drawing, so a failure here points at
// the coverage rule and not at the tessellation.
TEST_P(FillCoverage, PointInsideTheShownPart) {
  const CoverCase& c = GetParam();
  UiShapeDesc s;
  s.half = Vector2(100, 100);
  s.fill = c.method;
  s.origin = c.origin;
  s.clockwise = c.clockwise;
  s.amount = c.amount;
  EXPECT_EQ(ShapeCovers(s, c.point), c.covered);
}

// A linear amount is a share of the 200-pixel side: 0.25 from the left shows x from -100 to -50,
// so -60 is in and -40 is out. Radial points lie well away from the cut lines, so no row depends
// on which side owns an edge.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillCoverage,
    ::testing::Values(
        CoverCase{"LeftQuarterIn", FillMethod::Horizontal, FillOrigin::Left, true, 0.25f, Vector2(-60, 0), true},
        CoverCase{"LeftQuarterOut", FillMethod::Horizontal, FillOrigin::Left, true, 0.25f, Vector2(-40, 0), false},
        CoverCase{"RightQuarterIn", FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, Vector2(60, 0), true},
        CoverCase{"RightQuarterOut", FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, Vector2(-60, 0), false},
        CoverCase{"BottomHalfIn", FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, Vector2(0, -10), true},
        CoverCase{"BottomHalfOut", FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, Vector2(0, 10), false},
        CoverCase{"TopHalfIn", FillMethod::Vertical, FillOrigin::Top, true, 0.5f, Vector2(0, 10), true},
        // Clockwise from the top, a quarter is the upper-right quadrant.
        CoverCase{"ClockwiseQuarterIn", FillMethod::Radial, FillOrigin::Top, true, 0.25f, Vector2(50, 50), true},
        CoverCase{"ClockwiseQuarterOutLeft", FillMethod::Radial, FillOrigin::Top, true, 0.25f, Vector2(-50, 50), false},
        CoverCase{"ClockwiseQuarterOutBelow", FillMethod::Radial, FillOrigin::Top, true, 0.25f, Vector2(50, -50), false},
        CoverCase{"CounterQuarterIn", FillMethod::Radial, FillOrigin::Top, false, 0.25f, Vector2(-50, 50), true},
        CoverCase{"ClockwiseThreeQuartersIn", FillMethod::Radial, FillOrigin::Top, true, 0.75f, Vector2(-50, -50), true},
        CoverCase{"ClockwiseThreeQuartersOut", FillMethod::Radial, FillOrigin::Top, true, 0.75f, Vector2(-50, 50), false},
        CoverCase{"FromBottomHalf", FillMethod::Radial, FillOrigin::Bottom, true, 0.5f, Vector2(-50, 10), true},
        CoverCase{"EmptyShowsNothing", FillMethod::Horizontal, FillOrigin::Left, true, 0.f, Vector2(-99, 0), false},
        CoverCase{"FullShowsAll", FillMethod::Radial, FillOrigin::Top, true, 1.f, Vector2(-50, 50), true},
        CoverCase{"OutsideTheShape", FillMethod::None, FillOrigin::Left, true, 1.f, Vector2(101, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

// NaN has its own row because every ordered comparison with it is false, and a clamp built from
// comparisons can let it through.
TEST(FillAmount, IsClampedAndNanIsEmpty) {
  World world;
  Image* img = world.CreateObject("I")->AddComponent<Image>();
  // Pairs of the amount set and the amount read back.
  const float cases[][2] = {{0.4f, 0.4f}, {1.5f, 1.f}, {-0.2f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
  for (auto& c : cases) {
    img->SetFillAmount(c[0]);
    // Exact equality is right here: an amount in range must come back unchanged, and the others
    // land on exactly 0 or 1.
    EXPECT_EQ(img->FillAmount(), c[1]) << c[0];
  }
}

// The upper-right arc is centred at (76, 26), which is the half size less the radius of 24. The
// point (99, 49) is (23, 23) from it, about 32.5 away and so cut off, while the last point is (16,
// 16) away, about 22.6, and stays in.
TEST(RoundedCorners, CutTheCornerOnly) {
  UiShapeDesc s;
  s.half = Vector2(100, 50);
  s.radius = 24;
  EXPECT_FALSE(ShapeCovers(s, Vector2(99, 49)));
  EXPECT_TRUE(ShapeCovers(s, Vector2(99, 0)));
  EXPECT_TRUE(ShapeCovers(s, Vector2(0, 49)));
  EXPECT_TRUE(ShapeCovers(s, Vector2(100 - 24 + 16, 50 - 24 + 16)));  // just inside the arc
}

// The drawn coverage of a 200-pixel square gauge matches the fill amount within a pixel-wide rim. Radial
// fills sweep equal angles, not equal areas, so the cases stop on eighths, where the square's symmetry
// makes the two agree.
struct AreaCase {
  const char* name;
  FillMethod method;
  FillOrigin origin;
  float amount;
  // In reference units, not pixels: at this test's scale, 96 becomes 20 pixels.
  float radius;
};

// Joins the parameter interface to UiTest, since TestWithParam would bring in a second
// testing::Test base.
class FillArea : public UiTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(FillArea, DrawnAreaMatchesTheAmount) {
  const AreaCase& c = GetParam();
  SetScreen(400, 400);
  Image* img = UiKit::CreatePanel(Root(), "Gauge", Color::White(), c.radius);
  // The screen is 400 px for 1080 x 1920 reference units: scale 400/1920.
  float units = 200.f / UiScreen::ScaleFactor();
  // 960 units make 200 pixels, centred in the 400-pixel window, so the whole gauge is inside the
  // counted area.
  UiKit::RectOf(*img)->Place(Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(units, units));
  // The sweep direction keeps its default; at eighths of a symmetric square both directions cover
  // the same area.
  img->SetFillMethod(c.method);
  img->SetFillOrigin(c.origin);
  img->SetFillAmount(c.amount);

  UiDrawList list;
  UiRenderer::BuildFrame(world, list);
  UiRaster raster(400, 400);
  raster.Draw(list);
  float full = 200.f * 200.f;
  // Each rounded corner loses r² - πr²/4, so four lose (4 - π)r². For a 20-pixel radius that is
  // about 343 of the 40000 pixels.
  if (c.radius > 0) full -= (4.f - Math::PI) * std::pow(c.radius * UiScreen::ScaleFactor(), 2.f);
  float expected = full * c.amount;
  // The allowance is about 680 pixels for the plain square, far less than the 5000 of one eighth,
  // so a fill that stops an eighth early or late still fails.
  EXPECT_NEAR(raster.CoveredArea(0, 0, 400, 400), expected, 0.012f * full + 200.f) << c.name;
}

// An eighth from the top is a triangle 100 wide and 100 high, 5000 pixels, just as the amount
// says. A sixteenth would cover about 2071 instead of 2500, so new radial rows should keep to
// eighths.
INSTANTIATE_TEST_SUITE_P(Gauges, FillArea,
                         ::testing::Values(AreaCase{"Full", FillMethod::None, FillOrigin::Left, 1.f, 0},
                                           AreaCase{"Horizontal30", FillMethod::Horizontal, FillOrigin::Left, 0.3f, 0},
                                           AreaCase{"VerticalTop60", FillMethod::Vertical, FillOrigin::Top, 0.6f, 0},
                                           AreaCase{"Radial125", FillMethod::Radial, FillOrigin::Top, 0.125f, 0},
                                           AreaCase{"Radial375", FillMethod::Radial, FillOrigin::Right, 0.375f, 0},
                                           AreaCase{"Radial625", FillMethod::Radial, FillOrigin::Bottom, 0.625f, 0},
                                           AreaCase{"Radial875Rounded", FillMethod::Radial, FillOrigin::Top, 0.875f, 96},
                                           AreaCase{"Empty", FillMethod::Radial, FillOrigin::Top, 0.f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane::Test
