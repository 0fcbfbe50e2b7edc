// The same picture through every way of getting a GL context: ES 3.0 via SDL's offscreen driver,
// desktop GL 3.3 core, and bare EGL without SDL.
#include <gtest/gtest.h>

#include "tests/engine/render/render_fixture.h"

namespace Korvane {
namespace {

using TestRender::H;
using TestRender::RenderTest;
using TestRender::W;

// preferDesktop is both the request and the expected answer of IsDesktopGl, so a fallback to the
// other kind of GL fails the test.
struct BackendCase {
  const char* name;
  bool preferDesktop;
  bool bareEgl;
};

class Backends : public RenderTest, public ::testing::WithParamInterface<BackendCase> {
 protected:
  // The order matters: the render system holds a device made by this context, so it goes first.
  // The shared context is then made current again for the tests that follow.
  void TearDown() override {
    RenderTest::TearDown();
    render.reset();
    context.reset();
    if (GraphicsContext* shared = TestRender::SharedContext()) shared->MakeCurrent();
  }
  std::unique_ptr<GraphicsContext> context;
};

TEST_P(Backends, DrawTheSamePicture) {
  if (!TestRender::SharedContext()) GTEST_SKIP() << "no GL context can be made here (not even offscreen)";
  GraphicsOptions o;
  o.offscreen = true;
  o.width = W;
  o.height = H;
  o.vsync = false;
  o.preferDesktopGl = GetParam().preferDesktop;
  o.bareEgl = GetParam().bareEgl;
  context = GraphicsContext::Create(o);
  // A machine may lack one of the backends, which skips that case instead of failing it.
  if (!context) GTEST_SKIP() << GetParam().name << " is not available here";
  EXPECT_EQ(context->IsDesktopGl(), GetParam().preferDesktop);
  // Shader globals and render settings outlive a single test, so values set by earlier ones could
  // change this picture.
  Shader::ResetGlobals();
  RenderSettings::Reset();
  render = std::make_unique<RenderSystem>(context->CreateDevice());
  world.AddSystem(render.get());
  MakeCamera(Vector3(0, 0, -30));
  MakeBox(Vector3(-9, 0, 0), Unlit(Color(1, 0, 0)));
  MakeBox(Vector3(9, 0, 0), Unlit(Color(0, 1, 0)));
  Frame();
  EXPECT_LT(CentroidX(Color32(255, 0, 0)), W / 2.f);
  EXPECT_GT(CentroidX(Color32(0, 255, 0)), W / 2.f);
  // The middle column close to the edge lies clear of both boxes and must show the black
  // background.
  EXPECT_TRUE(Near(Pixel(W / 2, H - 2), Color32(0, 0, 0), 2));
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Contexts, Backends,
                         ::testing::Values(BackendCase{"es3_sdl", false, false}, BackendCase{"gl33_core", true, false},
                                           BackendCase{"bare_egl", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane
