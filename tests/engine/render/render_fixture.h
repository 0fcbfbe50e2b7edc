// Shared set-up for renderer tests: a world, a render system on the headless device or on an
// offscreen GL context, scene helpers, and pixel reads in screen coordinates (origin bottom-left).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

// Starts a test on the GL device; the whole test is skipped (not just the helper) without GL.
#define KORVANE_START_GL()   \
  do {                       \
    Start(true);             \
    if (IsSkipped()) return; \
  } while (0)

namespace Korvane::TestRender {

constexpr int W = 120, H = 200;

inline GraphicsContext* SharedContext() {
  static std::unique_ptr<GraphicsContext> ctx = [] {
    GraphicsOptions o;
    o.offscreen = true;
    o.width = W;
    o.height = H;
    o.vsync = false;
    return GraphicsContext::Create(o);
  }();
  return ctx.get();
}

class RenderTest : public ::testing::Test {
 protected:
  // gl: draw for real offscreen (skips the test when no context can be made); else headless.
  void Start(bool gl) {
    Shader::ResetGlobals();
    RenderSettings::Reset();
    Time::Clock::Reset();
    if (gl) {
      GraphicsContext* ctx = SharedContext();
      if (!ctx) GTEST_SKIP() << "no GL context can be made here (not even offscreen)";
      ctx->SetSize(W, H);
      render = std::make_unique<RenderSystem>(ctx->CreateDevice());
    } else {
      Screen::SetSize(W, H);
      render = std::make_unique<RenderSystem>(std::make_unique<NullDevice>());
    }
    world.AddSystem(render.get());
  }
  void TearDown() override {
    if (render) world.RemoveSystem(render.get());
  }

  Camera* MakeCamera(const Vector3& pos = Vector3(0), const Vector3& euler = Vector3(0)) {
    SceneObject* o = world.CreateObject("camera");
    o->SetPosition(pos);
    o->SetEulerAngles(euler);
    Camera* c = o->AddComponent<Camera>();
    c->clearMode = ClearMode::SolidColor;
    c->backgroundColor = Color::Black();
    c->farClip = 500.f;
    return c;
  }

  static MaterialPtr Unlit(const Color& c) {
    MaterialPtr m = Material::Create("Unlit/Color");
    m->SetColor("_Color", c);
    return m;
  }

  MeshRenderer* MakeBox(const Vector3& pos, const MaterialPtr& mat, const Vector3& size = Vector3(2)) {
    static MeshPtr box = MeshBuilder().Box(Vector3(0), Vector3(1)).Build("UnitBox");
    SceneObject* o = world.CreateObject("box");
    o->SetPosition(pos);
    o->SetLocalScale(size);
    o->AddComponent<MeshFilter>()->SetSharedMesh(box);
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(mat);
    return r;
  }

  void Frame() {
    world.Frame(1.f / 60.f);
    if (!render->IsHeadless()) {
      render->Device().Finish();
      ASSERT_TRUE(render->ReadPixels(pw, ph, pixels));
    }
  }

  // Screen coordinates: origin bottom-left.
  Color32 Pixel(int x, int y) const {
    int row = ph - 1 - y;
    const uint8_t* p = &pixels[(static_cast<size_t>(row) * pw + x) * 4];
    return Color32(p[0], p[1], p[2], p[3]);
  }

  // Mean x of the pixels close to a colour; -1 when there are none.
  float CentroidX(const Color32& c, int tolerance = 40) const {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x)
        if (Near(Pixel(x, y), c, tolerance)) {
          sum += x;
          ++n;
        }
    return n ? static_cast<float>(sum / n) : -1.f;
  }

  static bool Near(const Color32& a, const Color32& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  World world;
  std::unique_ptr<RenderSystem> render;
  int pw = 0, ph = 0;
  std::vector<uint8_t> pixels;
};

}  // namespace Korvane::TestRender
