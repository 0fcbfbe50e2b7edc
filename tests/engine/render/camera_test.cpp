#include <gtest/gtest.h>

#include <iterator>

#include "tests/engine/render/render_fixture.h"

namespace Korvane {
namespace {

using TestRender::H;
using TestRender::RenderTest;
using TestRender::W;

class CameraTest : public RenderTest {};

TEST_F(CameraTest, LeftLaneRendersOnTheLeftAndRightLaneOnTheRight) {
  KORVANE_START_GL();
  MakeCamera(Vector3(0, 0, -30));
  MakeBox(Vector3(-9, 0, 0), Unlit(Color(1, 0, 0)));
  MakeBox(Vector3(9, 0, 0), Unlit(Color(0, 1, 0)));
  Frame();
  float red = CentroidX(Color32(255, 0, 0));
  float green = CentroidX(Color32(0, 255, 0));
  ASSERT_GE(red, 0.f) << "the box at x = -9 is not on screen";
  ASSERT_GE(green, 0.f) << "the box at x = +9 is not on screen";
  EXPECT_LT(red, W / 2.f);
  EXPECT_GT(green, W / 2.f);
}

TEST_F(CameraTest, WorldToScreenAgreesWithTheDrawnPicture) {
  KORVANE_START_GL();
  Camera* cam = MakeCamera(Vector3(3, 4, -20), Vector3(10, 15, 0));
  Vector3 target(6, 1, 5);
  MakeBox(target, Unlit(Color(1, 1, 0)), Vector3(0.6f));
  Frame();
  Vector3 s = cam->WorldToScreenPoint(target);
  ASSERT_GT(s.z, 0.f);
  Color32 at = Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_TRUE(Near(at, Color32(255, 255, 0), 40)) << "expected yellow at " << s.x << "," << s.y;
}

struct ScreenCase {
  const char* name;
  bool orthographic;
  Vector3 position, euler;
  Vector3 screen;  // x, y pixels; z distance
};

class ScreenRoundTrip : public RenderTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenRoundTrip, ScreenToWorldAndBackMeetAtTheSamePoint) {
  Start(false);
  const ScreenCase& c = GetParam();
  Camera* cam = MakeCamera(c.position, c.euler);
  cam->orthographic = c.orthographic;
  Vector3 world = cam->ScreenToWorldPoint(c.screen);
  Vector3 back = cam->WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
  EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
  EXPECT_NEAR(back.z, c.screen.z, 1e-3f);
  // The centre of the screen lies straight ahead at the given distance.
  Vector3 centre = cam->ScreenToWorldPoint(Vector3(W * 0.5f, H * 0.5f, c.screen.z));
  Vector3 ahead = c.position + cam->Object().Forward() * c.screen.z;
  EXPECT_NEAR(glm::length(centre - ahead), 0.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenRoundTrip,
    ::testing::Values(ScreenCase{"perspective", false, Vector3(0), Vector3(0), Vector3(10, 20, 1)},
                      ScreenCase{"tilted", false, Vector3(2, 8, -5), Vector3(25, -10, 0), Vector3(100, 150, 12)},
                      ScreenCase{"orthographic", true, Vector3(1, 2, 3), Vector3(0, 90, 0), Vector3(30, 170, 4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ScreenMovementToTheRightIsWorldPlusX) {
  // The controls turn a finger's movement into world movement this way: it must keep the signs.
  Start(false);
  Camera* cam = MakeCamera(Vector3(0, 10, -10), Vector3(30, 0, 0));
  Vector3 c(W * 0.5f, H * 0.5f, 1.f);
  Vector3 right = cam->ScreenToWorldPoint(c + Vector3(10, 0, 0)) - cam->ScreenToWorldPoint(c);
  Vector3 up = cam->ScreenToWorldPoint(c + Vector3(0, 10, 0)) - cam->ScreenToWorldPoint(c);
  EXPECT_GT(right.x, 0.f);
  EXPECT_NEAR(right.y, 0.f, 1e-4f);
  EXPECT_GT(up.y, 0.f);
}

TEST_F(CameraTest, VisibleLastFrameFollowsCullingAndEnabledFlag) {
  Start(false);
  MakeCamera(Vector3(0), Vector3(0));
  MeshRenderer* ahead = MakeBox(Vector3(0, 0, 20), Unlit(Color::White()));
  MeshRenderer* behind = MakeBox(Vector3(0, 0, -20), Unlit(Color::White()));
  MeshRenderer* hidden = MakeBox(Vector3(0, 0, 30), Unlit(Color::White()));
  hidden->SetEnabled(false);
  EXPECT_FALSE(ahead->IsVisible());  // nothing rendered yet
  Frame();
  EXPECT_TRUE(ahead->IsVisible());
  EXPECT_FALSE(behind->IsVisible());
  EXPECT_FALSE(hidden->IsVisible());
  // Moving it out of view clears the flag at the next rendered frame, not before.
  ahead->Object().SetPosition(Vector3(0, 0, -50));
  EXPECT_TRUE(ahead->IsVisible());
  Frame();
  EXPECT_FALSE(ahead->IsVisible());
}

TEST_F(CameraTest, PerLayerCullDistancesDropFarObjectsOfThatLayerOnly) {
  Start(false);
  Camera* cam = MakeCamera();
  cam->layerCullDistances[5] = 50.f;
  MeshRenderer* nearOn5 = MakeBox(Vector3(0, 0, 40), Unlit(Color::White()));
  MeshRenderer* farOn5 = MakeBox(Vector3(0, 0, 60), Unlit(Color::White()));
  MeshRenderer* farOn0 = MakeBox(Vector3(0, 0, 60), Unlit(Color::White()));
  nearOn5->Object().SetLayer(5);
  farOn5->Object().SetLayer(5);
  Frame();
  EXPECT_TRUE(nearOn5->IsVisible());
  EXPECT_FALSE(farOn5->IsVisible());
  EXPECT_TRUE(farOn0->IsVisible());
}

TEST_F(CameraTest, PreCullProjectionOverrideCullsWithAWideBoxThenDrawsWithTheRealView) {
  // The ortho cull box trick: cull with a wide box, draw with the real perspective.
  Start(false);
  Camera* cam = MakeCamera();
  MeshRenderer* wide = MakeBox(Vector3(80, 0, 40), Unlit(Color::White()));
  Matrix4 box = Math::Ortho(-100, 100, -10, 100, cam->nearClip, cam->farClip);
  Matrix4 drawnWith(0.f);
  cam->onPreCull.Add([&](Camera& c) { c.SetProjectionMatrix(box); });
  cam->onPreRender.Add([&](Camera& c) {
    c.ResetProjectionMatrix();
    drawnWith = c.ProjectionMatrix();
  });
  Frame();
  EXPECT_TRUE(wide->IsVisible()) << "outside the perspective view but inside the cull box";
  EXPECT_FALSE(cam->HasCustomProjection());
  EXPECT_EQ(drawnWith, cam->ProjectionMatrix());
}

TEST_F(CameraTest, CullingMaskSkipsLayers) {
  Start(false);
  Camera* cam = MakeCamera();
  cam->cullingMask = ~(1u << 3);
  MeshRenderer* r = MakeBox(Vector3(0, 0, 10), Unlit(Color::White()));
  r->Object().SetLayer(3);
  Frame();
  EXPECT_FALSE(r->IsVisible());
}

}  // namespace
}  // namespace Korvane

namespace Korvane {
namespace {

// With nothing drawing, the pass decides only the watched renderers, and their answers are the ones a
// drawn frame gives; a renderer asked without being watched is decided against the cameras as culled.
TEST_F(CameraTest, FramesNothingDrawsCullOnlyWatchedRenderersWithTheSameAnswers) {
  Start(false);
  Camera* cam = MakeCamera();
  cam->layerCullDistances[5] = 50.f;
  // Culled with a wide box, drawn with the real view: only the box decides.
  const Matrix4 box = Math::Ortho(-100, 100, -10, 100, cam->nearClip, cam->farClip);
  cam->onPreCull.Add([&](Camera& c) { c.SetProjectionMatrix(box); });
  cam->onPreRender.Add([&](Camera& c) { c.ResetProjectionMatrix(); });
  struct Case {
    const char* name;
    Vector3 position;
    int layer;
    bool enabled;
    bool visible;
  };
  const Case cases[] = {{"ahead", {0, 0, 20}, 0, true, true},
                        {"in the box only", {80, 0, 40}, 0, true, true},
                        {"behind", {0, 0, -20}, 0, true, false},
                        {"past its layer's distance", {0, 0, 60}, 5, true, false},
                        {"near on that layer", {0, 0, 40}, 5, true, true},
                        {"disabled", {0, 0, 30}, 0, false, false}};
  std::vector<MeshRenderer*> watched, late;
  for (const Case& c : cases) {
    for (auto* list : {&watched, &late}) {
      MeshRenderer* r = MakeBox(c.position, Unlit(Color::White()));
      r->Object().SetLayer(c.layer);
      r->SetEnabled(c.enabled);
      list->push_back(r);
    }
    watched.back()->WatchVisibility();
  }
  for (int drawn = 1; drawn >= 0; --drawn) {
    render->SetDrawingEnabled(drawn == 1);
    Frame();
    const VisibilityPass* pass = VisibilityPass::Find(world);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->CulledAll(), drawn == 1);
    for (size_t i = 0; i < std::size(cases); ++i)
      EXPECT_EQ(watched[i]->IsVisible(), cases[i].visible) << cases[i].name << (drawn ? ", drawn" : ", not drawn");
  }
  // Not drawn: the pass walked the watched renderers only (the enabled ones; the late ones were not
  // asked yet), and the late ones are answered on the spot, against the wide box.
  EXPECT_EQ(VisibilityPass::Find(world)->LastCounts().walked, static_cast<int>(std::size(cases)) - 1);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(late[i]->IsVisible(), cases[i].visible) << cases[i].name;
  // From the next pass on they are watched and decided there.
  late[0]->Object().SetPosition(Vector3(0, 0, -50));
  Frame();
  EXPECT_FALSE(late[0]->IsVisible());
  EXPECT_EQ(VisibilityPass::Find(world)->LastCounts().walked, 2 * (static_cast<int>(std::size(cases)) - 1));
}

}  // namespace
}  // namespace Korvane
