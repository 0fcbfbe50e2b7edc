// Canvas drawing order: by sort order within a space; camera-space canvases under the full-screen fade,
// overlay canvases over it (a loading screen stays visible while the screen is covered).
#include "ui_raster.h"
#include "ui_test_world.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/UiRenderer.h"

namespace Korvane::Test {
namespace {

class CanvasOrder : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SetScreen(100, 200);
    world.Destroy(&canvas->Object());
    Frames(1);
  }
  Image* FullPanel(Canvas* c, const Color& color) {
    Image* img = UiKit::CreatePanel(c->Object(), "Panel", color, 0);
    UiKit::RectOf(*img)->Stretch(-8, -8, -8, -8);
    return img;
  }
  Color Draw(int x = 50, int y = 100) {
    UiDrawList list;
    UiRenderer::BuildFrame(world, list);
    UiRaster r(100, 200, Color::Black());
    r.Draw(list);
    return r.Pixel(x, y);
  }
};

TEST_F(CanvasOrder, HigherSortOrderDrawsOnTopWhateverTheCreationOrder) {
  Canvas* high = UiKit::CreateCanvas(world, "High", 5);
  Canvas* low = UiKit::CreateCanvas(world, "Low", -1);
  FullPanel(high, Color(1, 0, 0));
  FullPanel(low, Color(0, 1, 0));
  EXPECT_EQ(Draw().ToColor32(), Color(1, 0, 0).ToColor32());
  high->SetSortOrder(-5);
  EXPECT_EQ(Draw().ToColor32(), Color(0, 1, 0).ToColor32());
  low->Hide();
  EXPECT_EQ(Draw().ToColor32(), Color(1, 0, 0).ToColor32());
}

TEST_F(CanvasOrder, FadeCoversCameraSpaceCanvasesButNotOverlays) {
  // The scene's own camera is the main one; the fade is drawn by a camera of its own after it.
  SceneObject* sceneCam = world.CreateObject("SceneCamera");
  sceneCam->SetTag("MainCamera");
  sceneCam->AddComponent<Camera>();
  Camera* cam = world.CreateObject("Camera")->AddComponent<Camera>();
  cam->depth = 1000.f;
  MaterialPtr fade = Material::Create("Hidden/ScreenFade");
  fade->SetColor("_Color", Color(0, 0, 1));
  fade->SetFloat("_Amount", 0.f);
  cam->SetImagePass(fade);
  // A HUD in camera space with a higher sort order than the loading screen, which is an overlay.
  Canvas* hud = UiKit::CreateCanvas(world, "Hud", 100, true, CanvasSpace::Camera);
  FullPanel(hud, Color(1, 1, 1));
  Canvas* loading = UiKit::CreateCanvas(world, "Loading", 0);
  Image* badge = UiKit::CreatePanel(loading->Object(), "Badge", Color(1, 0, 0), 0);
  UiKit::RectOf(*badge)->Place(Vector2(0.5f, 0), Vector2(0, 0), Vector2(200, 200));  // bottom middle

  EXPECT_EQ(Draw(50, 150).ToColor32(), Color(1, 1, 1).ToColor32());
  EXPECT_EQ(Draw(50, 5).ToColor32(), Color(1, 0, 0).ToColor32());
  fade->SetFloat("_Amount", 0.5f);
  Color half = Draw(50, 150);
  EXPECT_NEAR(half.r, 0.5f, 0.01f);
  EXPECT_NEAR(half.b, 1.f, 0.01f);
  fade->SetFloat("_Amount", 1.f);
  EXPECT_EQ(Draw(50, 150).ToColor32(), Color(0, 0, 1).ToColor32());  // covered
  EXPECT_EQ(Draw(50, 5).ToColor32(), Color(1, 0, 0).ToColor32());    // the loading screen still shows
}

}  // namespace
}  // namespace Korvane::Test
