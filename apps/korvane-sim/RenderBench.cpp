/*
 * Measures how long whole frames take to draw into an offscreen context, along with draw calls,
 * triangles and overdraw. Begin builds the context, the render system and the UI renderer in that
 * order, each from the one before. Run needs a successful Begin, since it uses the render system
 * unchecked; it drives the world frame by frame and stores the results that the two report methods
 * print.
 */
#include "apps/korvane-sim/RenderBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRenderer.h"

namespace Korvane::Sim {
namespace {
// Nearest rank on an ascending list: for 5 samples, 0.50 gives ceil(2.5) - 1 = 2, the middle one;
// for 10 samples, 0.99 gives index 9, the slowest. An empty list gives 0.
double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto i = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size()))) - 1;
  return sorted[std::min(i, sorted.size() - 1)];
}
}  // namespace

RenderBench::RenderBench() = default;

// Takes things down in the reverse of Begin's order, so the GL context outlives the renderers
// built on it.
RenderBench::~RenderBench() {
  ui_.reset();
  render_.reset();
  context_.reset();
}

bool RenderBench::ParseArg(int /*argc*/, char** argv, int& i) {
  if (std::strcmp(argv[i], "--render-bench") != 0) return false;
  requested_ = true;
  return true;
}

bool RenderBench::Begin(World& world) {
  GraphicsOptions options;
  options.offscreen = true;
  options.width = WIDTH;
  options.height = HEIGHT;
  options.vsync = false;
  options.preferDesktopGl = true;  // its occlusion query counts fragments; ES only says whether any passed
  context_ = GraphicsContext::Create(options);
  if (!context_) {
    Log::Error("Render bench: no offscreen GL context could be made.");
    return false;
  }
  Screen::SetSize(WIDTH, HEIGHT);
  render_ = std::make_unique<RenderSystem>(context_->CreateDevice());
  // A positive renderScale_ wins; otherwise the scale is chosen from the context's description.
  render_->SetRenderScale(renderScale_ > 0 ? renderScale_ : RenderSystem::RenderScaleFor(context_->Description()));
  world.AddSystem(render_.get());
  ui_ = std::make_unique<UiRenderer>(*render_, world);
  return true;
}

int64_t RenderBench::Run(World& world, float frameTime, double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto frames = std::max<int64_t>(1, std::llround(seconds / frameTime));
  // Capped at one less than the total, so even a very short run measures at least its last frame.
  const auto warm = std::min<int64_t>(frames - 1, std::llround(WARM_SECONDS / frameTime));
  // About one counted frame per simulated second: a frame time of 1/60 s gives every 60th frame,
  // starting with the first measured one.
  const auto countEvery = std::max<int64_t>(1, std::llround(1.0 / frameTime));
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(frames));
  double drawCalls = 0, triangles = 0, fragments = 0;
  int64_t counted = 0;
  for (int64_t f = 0; f < frames; ++f) {
    const bool count = f >= warm && (f - warm) % countEvery == 0;
    // The count has to be requested before the frame is drawn; its result is read from the stats
    // below.
    if (count) render_->CountFragmentsNextFrame();
    const auto t0 = Clock::now();
    world.Frame(frameTime);
    render_->Device().Finish();  // offscreen swaps do nothing: wait for the picture itself
    const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (f < warm) continue;
    ms.push_back(frameMs);
    const RenderStats& s = render_->Stats();
    drawCalls += s.draw.drawCalls;
    triangles += static_cast<double>(s.draw.triangles);
    drawCallsMax_ = std::max(drawCallsMax_, s.draw.drawCalls);
    // A negative count means no figure came back, so it is kept out of both the sum and the
    // divisor.
    if (count && s.fragments >= 0) {
      fragments += static_cast<double>(s.fragments);
      ++counted;
    }
  }
  frames_ = static_cast<int64_t>(ms.size());
  std::sort(ms.begin(), ms.end());
  frameMsP50_ = Percentile(ms, 0.50);
  frameMsP99_ = Percentile(ms, 0.99);
  fpsP50_ = frameMsP50_ > 0 ? 1000.0 / frameMsP50_ : 0;
  drawCallsMean_ = frames_ ? drawCalls / static_cast<double>(frames_) : 0;
  trianglesMean_ = frames_ ? triangles / static_cast<double>(frames_) : 0;
  // Fragments per pixel of the full picture, whatever the render scale: 1,250,000 fragments on
  // 1000 by 500 pixels would be 2.5. With no usable count it is -1, which TextSummary explains in
  // words.
  overdraw_ = counted ? fragments / static_cast<double>(counted) / (WIDTH * HEIGHT) : -1;
  // Includes the warm-up frames, unlike frames_, which holds only the measured ones.
  return frames;
}

// Adds nothing to the summary unless the bench was asked for; the scale reads 1 if no render
// system was made.
std::string RenderBench::JsonFields() const {
  if (!requested_) return "";
  char buf[360];
  std::snprintf(buf, sizeof buf,
                ",\"fpsP50\":%.1f,\"renderFrameMsP50\":%.3f,\"renderFrameMsP99\":%.3f,\"drawCalls\":%.1f,"
                "\"drawCallsMax\":%d,\"triangles\":%.0f,\"overdraw\":%.3f,\"renderFrames\":%lld,\"renderScale\":%.2f",
                fpsP50_, frameMsP50_, frameMsP99_, drawCallsMean_, drawCallsMax_, trianglesMean_, overdraw_,
                static_cast<long long>(frames_), render_ ? render_->RenderScale() : 1.f);
  return buf;
}

std::string RenderBench::TextSummary() const {
  if (!requested_) return "";
  char buf[360];
  std::snprintf(buf, sizeof buf,
                "render bench (%dx%d, scene at %.2f, after the first %.0f s): fpsP50 %.1f, renderFrameMsP99 %.2f, drawCalls %.1f "
                "(most %d), overdraw %.2f%s\n",
                WIDTH, HEIGHT, render_ ? render_->RenderScale() : 1.f, WARM_SECONDS, fpsP50_, frameMsP99_, drawCallsMean_, drawCallsMax_, overdraw_,
                overdraw_ < 0 ? " (not countable on this context)" : "");
  return buf;
}

}  // namespace Korvane::Sim
