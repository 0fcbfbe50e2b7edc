// korvane-sim --render-bench: the bot's drive of the first level (60 s of game time, or --seconds),
// every frame drawn through the GL offscreen path at 540 x 960 (--width/--height of the screenshot
// option do not apply) and finished before the clock stops. Prints fpsP50 (from the median frame's
// wall time), renderFrameMsP99, drawCalls (mean and most in a frame) and overdraw (fragments shaded
// per screen pixel, from a counting query once a second, where the context can count: desktop GL).
// The cameras draw at the scale the game would pick for the renderer, or at --render-scale.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {
class World;
class GraphicsContext;
class RenderSystem;
class UiRenderer;
}  // namespace Korvane

namespace Korvane::Sim {

class RenderBench {
 public:
  static constexpr double DEFAULT_SECONDS = 60.0;
  static constexpr double WARM_SECONDS = 2.0;
  static constexpr int WIDTH = 540, HEIGHT = 960;

  RenderBench();
  ~RenderBench();
  bool ParseArg(int argc, char** argv, int& i);
  bool Requested() const { return requested_; }
  // Opens the offscreen context and the renderer; false (logged) when no GL context can be made.
  bool Begin(World& world);
  // 0: the scale the game picks for the renderer.
  void SetRenderScale(float scale) { renderScale_ = scale; }
  int64_t Run(World& world, float frameTime, double seconds);
  std::string JsonFields() const;
  std::string TextSummary() const;

 private:
  bool requested_ = false;
  std::unique_ptr<GraphicsContext> context_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<UiRenderer> ui_;
  std::string renderer_;
  float renderScale_ = 0;
  double fpsP50_ = 0, frameMsP50_ = 0, frameMsP99_ = 0;
  double drawCallsMean_ = 0;
  double trianglesMean_ = 0;
  int drawCallsMax_ = 0;
  double overdraw_ = -1;
  int64_t frames_ = 0;
};

}  // namespace Korvane::Sim
