// A render scale below 1 draws the cameras into a smaller target stretched over the screen: the
// picture keeps its size and layout, the overlays stay at full resolution, and the scene shades
// fewer fragments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/render/render_fixture.h"

namespace Korvane {
namespace {

using TestRender::H;
using TestRender::RenderTest;
using TestRender::W;

class RenderScaleTest : public RenderTest {
 protected:
  struct Picture {
    float red = -1, green = -1;
    bool lineSharp = false;
    Color32 yellowAt{0, 0, 0, 0};
    int64_t fragments = -1;
  };

  Picture Draw(float scale) {
    render->SetRenderScale(scale);
    render->CountFragmentsNextFrame();
    Frame();
    Picture p;
    p.red = CentroidX(Color32(255, 0, 0));
    p.green = CentroidX(Color32(0, 255, 0));
    const Vector3 s = camera->WorldToScreenPoint(yellow);
    p.yellowAt = Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    // The overlay's one-pixel line: white on its column, the scene's black right beside it.
    const Color32 white(255, 255, 255);
    p.lineSharp = Near(Pixel(W / 4, H / 2), white, 10) && !Near(Pixel(W / 4 - 1, H / 2), white, 60) &&
                  !Near(Pixel(W / 4 + 1, H / 2), white, 60);
    p.fragments = render->Stats().fragments;
    return p;
  }

  void BuildScene() {
    camera = MakeCamera(Vector3(0, 0, -30));
    MakeBox(Vector3(-9, 3, 0), Unlit(Color(1, 0, 0)), Vector3(4));
    MakeBox(Vector3(9, 3, 0), Unlit(Color(0, 1, 0)), Vector3(4));
    MakeBox(yellow, Unlit(Color(1, 1, 0)), Vector3(3));
    render->AddOverlay([](OverlayCanvas& canvas) {
      canvas.DrawRect(static_cast<float>(canvas.Width() / 4), 0, 1, static_cast<float>(canvas.Height()),
                      Color::White());
    });
  }

  Camera* camera = nullptr;
  const Vector3 yellow{2, -8, 0};
};

TEST_F(RenderScaleTest, AScaledSceneKeepsItsLayoutUnderFullSizeOverlaysAndShadesFewerFragments) {
  KORVANE_START_GL();
  BuildScene();
  const Picture whole = Draw(1.f);
  const Picture half = Draw(0.5f);
  EXPECT_EQ(pw, W);
  EXPECT_EQ(ph, H);
  ASSERT_GE(whole.red, 0.f);
  ASSERT_GE(whole.green, 0.f);
  EXPECT_NEAR(half.red, whole.red, 2.f);
  EXPECT_NEAR(half.green, whole.green, 2.f);
  // Touches map through the camera at the screen's size: the point under the finger is what is drawn.
  EXPECT_TRUE(Near(half.yellowAt, Color32(255, 255, 0), 40));
  EXPECT_TRUE(whole.lineSharp);
  EXPECT_TRUE(half.lineSharp) << "the overlay must be drawn over the stretched scene, not stretched with it";
  if (whole.fragments > 0) {  // only desktop GL can count them
    const double ratio = static_cast<double>(half.fragments) / static_cast<double>(whole.fragments);
    EXPECT_NEAR(ratio, 0.25, 0.05);
  }
  // Back to full size: the same picture as before.
  const Picture again = Draw(1.f);
  EXPECT_NEAR(again.red, whole.red, 0.01f);
  EXPECT_EQ(again.fragments, whole.fragments);
}

TEST(RenderScale, SoftwareRenderersDrawTheSceneSmallerAndTheSettingStaysInRange) {
  struct Case {
    const char* renderer;
    float scale;
  };
  const Case cases[] = {
      {"OpenGL ES 3.2 Mesa 22.3.6 on llvmpipe (LLVM 15.0.6, 256 bits)", RenderSystem::SOFTWARE_RENDER_SCALE},
      {"GL 4.5 (Core Profile) Mesa 22.3.6 on softpipe", RenderSystem::SOFTWARE_RENDER_SCALE},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
       RenderSystem::SOFTWARE_RENDER_SCALE},
      {"Apple Software Renderer", RenderSystem::SOFTWARE_RENDER_SCALE},
      {"OpenGL ES 3.2 Mesa 22.3.6 on Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 1.f},
      {"Adreno (TM) 640", 1.f},
      {"", 1.f},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderSystem::RenderScaleFor(c.renderer), c.scale) << c.renderer;

  RenderSystem render(std::make_unique<NullDevice>());
  const std::pair<float, float> settings[] = {{0.6f, 0.6f},
                                              {0.1f, 0.25f},
                                              {3.f, 1.f},
                                              {-1.f, 0.25f},
                                              {std::numeric_limits<float>::quiet_NaN(), 1.f},
                                              {std::numeric_limits<float>::infinity(), 1.f}};
  for (const auto& [asked, got] : settings) {
    render.SetRenderScale(asked);
    EXPECT_EQ(render.RenderScale(), got) << asked;
  }
}

}  // namespace
}  // namespace Korvane
