/*
 * Lets a headless run go through with drawing switched off, then switches it on for one last frame
 * and saves that frame as a PNG. ParseArg collects the path and size, Begin builds context,
 * renderer and UI renderer from them, Run or RunUntil steps the frames, and Write saves the
 * result, so they must be called in that order. Bad option values end the process with code 2,
 * while a missing GL context is reported by a false return.
 */
#include "apps/korvane-sim/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/testscene/BentRoadScene.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiRenderer.h"
#include "engine/scene/World.h"

namespace Korvane::Sim {
namespace {
constexpr int kMaxSide = 8192;

// Writes out only on success. "540" passes; "540px" fails at the p, and an empty text gives 0 and
// fails the lower limit.
bool ParseSize(const char* text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < 1 || v > kMaxSide) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

Screenshot::Screenshot() = default;

// The world it rendered is gone by now (it is made after this object), so it is not touched here.
Screenshot::~Screenshot() {
  // Reverse order of creation: the UI renderer was built on the render system, whose device came
  // from the context.
  ui_.reset();
  render_.reset();
  context_.reset();
}

bool Screenshot::ParseArg(int argc, char** argv, int& i) {
  std::string a = argv[i];
  if (a != "--screenshot" && a != "--width" && a != "--height") return false;
  if (i + 1 >= argc) {
    std::fprintf(stderr, "%s needs a value\n", a.c_str());
    std::exit(2);
  }
  const char* value = argv[++i];
  if (a == "--screenshot") {
    path_ = value;
  } else if (!ParseSize(value, a == "--width" ? width_ : height_)) {
    std::fprintf(stderr, "%s: a whole number from 1 to %d, not \"%s\"\n", a.c_str(), kMaxSide, value);
    std::exit(2);
  }
  return true;
}

bool Screenshot::Begin(World& world, bool gameRuns) {
  GraphicsOptions options;
  options.offscreen = true;
  options.width = width_;
  options.height = height_;
  options.vsync = false;
  context_ = GraphicsContext::Create(options);
  if (!context_) {
    Log::Error("Screenshot: no offscreen GL context could be made.");
    return false;
  }
  render_ = std::make_unique<RenderSystem>(context_->CreateDevice());
  // 0 means no scale was asked for and leaves the renderer's own setting alone.
  if (renderScale_ > 0) render_->SetRenderScale(renderScale_);
  // Stays off until Run or RunUntil reaches the frame to be kept.
  render_->SetDrawingEnabled(false);
  world.AddSystem(render_.get());
  ui_ = std::make_unique<UiRenderer>(*render_, world);
  world_ = &world;
  // The test scene is only a fallback: a camera that is already registered keeps it from being
  // built.
  if (!gameRuns && RenderRegistry::Cameras().empty()) TestScene::BuildBentRoad(world);
  return true;
}

int64_t Screenshot::Run(HeadlessRunner& runner, double seconds) {
  // Rounded, since the division may land just under a whole number. 2 seconds at 1/60 give 120
  // frames: 119 undrawn and one drawn. A very short time still draws one frame.
  auto frames = static_cast<int64_t>(std::llround(seconds / runner.FrameTime()));
  if (frames < 1) frames = 1;
  runner.RunFrames(frames - 1);
  render_->SetDrawingEnabled(true);
  runner.RunFrames(1);
  return frames;
}

int64_t Screenshot::RunUntil(HeadlessRunner& runner, double seconds, const std::function<bool()>& ready) {
  const auto limit = std::max<int64_t>(1, static_cast<int64_t>(std::llround(seconds / runner.FrameTime())));
  int64_t frames = 0;
  // Tested before each frame, so a moment that already holds costs only the drawn frame. Stopping
  // at limit - 1 keeps room for that frame within the time asked for.
  while (frames < limit - 1 && !ready()) {
    runner.RunFrames(1);
    ++frames;
  }
  if (!ready()) Log::Warning("Screenshot: what was asked for never came into view; drawing the last frame.");
  render_->SetDrawingEnabled(true);
  runner.RunFrames(1);
  return frames + 1;
}

bool Screenshot::Write() {
  if (!render_) return false;
  // The drawn frame must be complete before its pixels are read for the file.
  render_->Device().Finish();
  if (!render_->SavePng(path_)) return false;
  const RenderStats& s = render_->Stats();
  Log::Info("Screenshot " + path_ + ": " + std::to_string(width_) + "x" + std::to_string(height_) + ", " +
            std::to_string(s.draw.drawCalls) + " draw calls, " + std::to_string(s.visibleRenderers) + " renderers");
  return true;
}

std::string Screenshot::JsonFields() const {
  return ",\"drawCalls\":" + std::to_string(render_ ? render_->Stats().draw.drawCalls : 0);
}

std::string Screenshot::TextSummary() const {
  return "draw calls " + std::to_string(render_ ? render_->Stats().draw.drawCalls : 0) + "\n";
}

}  // namespace Korvane::Sim
