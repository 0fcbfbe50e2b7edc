// The test canvas of the interface's look: buttons (normal, pressed, disabled, secondary), texts at three
// sizes, a radial gauge and a slider, drawn at 540 x 960 and written to ui_canvas.png in the build tree.
// It draws through the renderer's overlay pass on an offscreen GL context, or with the software
// rasteriser when no context can be made; either way the pixels are checked where the look is defined.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "stb_image_write.h"
#include "test_canvas.h"
#include "ui_raster.h"
#include "ui_test_world.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace Korvane::Test {
namespace {

constexpr int W = 540, H = 960;

// Pixels, whichever way they were drawn; y up from the bottom.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // top row first
  Color At(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(h - 1 - y) * w + x) * 4];
    return Color32(p[0], p[1], p[2], p[3]).ToColor();
  }
};

float Distance(const Color& a, const Color& b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
float Chroma(const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

std::string ShotPath() { return std::string(KORVANE_DATA_DIR) + "/../ui_canvas.png"; }

// Where the look is defined, in pixels of the 540 x 960 picture.
void CheckLook(const Picture& pic, const char* how) {
  SCOPED_TRACE(how);
  ASSERT_EQ(pic.w, W);
  ASSERT_EQ(pic.h, H);
  // Buttons: PLAY x 54..276 at y 240..315; RETRY to its right; LOCKED and GARAGE 100 px lower.
  Color play = pic.At(70, 278), pressed = pic.At(300, 278), locked = pic.At(70, 178);
  EXPECT_LT(Distance(play, UiKit::PRIMARY), 0.06f);
  EXPECT_LT(Distance(pressed, UiKit::PRIMARY * Selectable::PRESSED_BRIGHTNESS), 0.12f);
  EXPECT_LT(Chroma(locked), 0.35f * Chroma(play));
  EXPECT_LT(Distance(pic.At(287, 278), Color::Hex(0x3B4150)), 0.06f);  // the gap between the buttons stays clear
  // The gauge (centre at x 123, y 565, ring 150 px across): filled clockwise from the top to 62 %.
  Color filled = pic.At(123 + 55, 565 + 40), empty = pic.At(123 - 55, 565 + 40);
  EXPECT_LT(Distance(filled, UiKit::PRIMARY), 0.1f);
  EXPECT_GT(Distance(empty, UiKit::PRIMARY), 0.6f);
  // The slider's fill reaches 70 % of its travel.
  float trackLeft = 27 + 194 + 17, trackRight = 27 + 194 + 274 - 17;
  int sy = 565 - 10;
  EXPECT_LT(Distance(pic.At(int(trackLeft + 0.4f * (trackRight - trackLeft)), sy), UiKit::PRIMARY), 0.1f);
  EXPECT_GT(Distance(pic.At(int(trackLeft + 0.9f * (trackRight - trackLeft)), sy), UiKit::PRIMARY), 0.5f);
  // The big score is white with a dark outline somewhere across its line.
  int white = 0, dark = 0;
  for (int x = 60; x < 480; ++x) {
    Color c = pic.At(x, 960 - 75 - 42);
    white += Distance(c, Color::White()) < 0.1f;
    dark += Distance(c, UiKit::DARK) < 0.25f;
  }
  EXPECT_GT(white, 40);
  EXPECT_GT(dark, 10);
}

class CanvasShot : public UiTest {};

TEST_F(CanvasShot, TestCanvasLooksAsDesigned) {
  SetScreen(W, H);
  world.CreateObject("EventSystem")->AddComponent<EventSystem>();
  Shot shot = BuildTestCanvas(Root());
  // Hold the retry button down with a finger, and let the looks settle.
  Vector2 retry = UiKit::RectOf(*shot.pressed)->ScreenBounds().Center();
  EventSystem::Current()->HandleTouch(7, UiTouchPhase::Began, retry);
  Frames(12);
  ASSERT_TRUE(shot.pressed->IsPressed());

  // The software rasteriser always; the GL overlay pass too where a context can be made.
  UiDrawList list;
  UiRenderer::BuildFrame(world, list);
  UiRaster raster(W, H, Color::Black());
  raster.Draw(list);
  Picture soft;
  soft.w = W, soft.h = H;
  soft.rgba.resize(size_t(W) * H * 4);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Color32 c = raster.Pixel(x, H - 1 - y).ToColor32();
      uint8_t* p = &soft.rgba[(size_t(y) * W + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
  CheckLook(soft, "software");

  GraphicsOptions o;
  o.offscreen = true;
  o.width = W;
  o.height = H;
  o.vsync = false;
  std::unique_ptr<GraphicsContext> ctx = GraphicsContext::Create(o);
  Picture gl;
  if (ctx) {
    ctx->SetSize(W, H);
    RenderSystem render(ctx->CreateDevice());
    UiRenderer ui(render, world);
    // A camera clearing to black, as every scene has one (the overlay pass takes its frame values from it).
    Camera* cam = world.CreateObject("Camera")->AddComponent<Camera>();
    cam->clearMode = ClearMode::SolidColor;
    cam->backgroundColor = Color::Black();
    world.AddSystem(&render);
    Frames(1);
    world.RemoveSystem(&render);
    ASSERT_TRUE(render.ReadPixels(gl.w, gl.h, gl.rgba));
    for (size_t i = 3; i < gl.rgba.size(); i += 4) gl.rgba[i] = 255;  // as the display shows it
    CheckLook(gl, "GL");
  }
  const Picture& shown = ctx ? gl : soft;
  ASSERT_TRUE(stbi_write_png(ShotPath().c_str(), shown.w, shown.h, 4, shown.rgba.data(), shown.w * 4));
  std::printf("interface test canvas written to %s (%s): %zu triangles in %zu draw batches\n", ShotPath().c_str(),
              ctx ? "GL" : "software", list.TriangleCount(), list.Batches().size());
}

// The same canvas on a tall phone with a notch and a home bar: content keeps to the safe area, the
// backgrounds still reach the screen edges. Drawn in software to ui_canvas_tall.png.
TEST_F(CanvasShot, TallPhoneKeepsContentInTheSafeArea) {
  const int w = 720, h = 1600;
  const float notch = 90, homeBar = 40;
  SetScreen(w, h);
  UiScreen::SetSafeAreaInsets(0, homeBar, 0, notch);
  Shot shot = BuildTestCanvas(Root());
  float s = UiScreen::ScaleFactor();
  UiRect settings = UiKit::RectOf(*Root().Find("Settings")->GetComponent<Button>())->ScreenBounds();
  EXPECT_NEAR(settings.YMax(), h - notch - UiKit::EDGE_MARGIN * s, 0.01f);
  EXPECT_NEAR(settings.XMax(), w - UiKit::EDGE_MARGIN * s, 0.01f);
  UiRect play = UiKit::RectOf(*Root().Find("Play")->GetComponent<Button>())->ScreenBounds();
  EXPECT_NEAR(play.YMin(), homeBar + 480 * s, 0.01f);
  UiRect back = UiKit::RectOf(*Root().Find("Background")->GetComponent<Image>())->ScreenBounds();
  EXPECT_LE(back.YMin(), 0.f);
  EXPECT_GE(back.YMax(), float(h));

  UiDrawList list;
  UiRenderer::BuildFrame(world, list);
  UiRaster raster(w, h, Color::Black());
  raster.Draw(list);
  EXPECT_LT(Distance(raster.Pixel(w / 2, h - 10), Color::Hex(0x9ED3F5)), 0.05f);  // the sky fills the notch band
  // Made non-interactable before its first frame, the locked button is grey from the start.
  UiRect locked = UiKit::RectOf(*Root().Find("Locked")->GetComponent<Button>())->ScreenBounds();
  EXPECT_LT(Chroma(raster.Pixel(int(locked.x + 20), int(locked.Center().y))), 0.1f);
  ASSERT_TRUE(raster.SavePng(std::string(KORVANE_DATA_DIR) + "/../ui_canvas_tall.png"));
  (void)shot;
}

}  // namespace
}  // namespace Korvane::Test
