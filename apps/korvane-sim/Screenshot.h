// korvane-sim's screenshot option: --screenshot FILE.png [--width W --height H].
// The run goes headless as usual; its last frame is drawn for real offscreen and written as PNG.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Korvane {
class World;
class HeadlessRunner;
class GraphicsContext;
class RenderSystem;
class UiRenderer;
}  // namespace Korvane

namespace Korvane::Sim {

class Screenshot {
 public:
  Screenshot();
  ~Screenshot();
  // Takes the option at argv[i] (and its value) if it is one of ours; false leaves it to the caller.
  bool ParseArg(int argc, char** argv, int& i);
  bool Requested() const { return !path_.empty(); }
  // Opens the offscreen context and the renderer; without the game (--no-game) builds the bent-road
  // scene, else the game scene's own camera is drawn. False (logged) when no GL context can be made.
  bool Begin(World& world, bool gameRuns);
  // Runs the frames for `seconds`, drawing only the last one; returns the frame count.
  int64_t Run(HeadlessRunner& runner, double seconds);
  // Runs frames until `ready` holds after a frame (at most `seconds`), then draws one more.
  int64_t RunUntil(HeadlessRunner& runner, double seconds, const std::function<bool()>& ready);
  // Writes the PNG; false (logged) on failure.
  bool Write();
  const std::string& Path() const { return path_; }
  // The renderer's draw calls of the last frame drawn (0 without a screenshot): "drawCalls".
  std::string JsonFields() const;
  std::string TextSummary() const;

  // Below 1: the cameras draw at this fraction of the picture's size, as the game does on a
  // software renderer. Screenshots draw at full size unless asked.
  void SetRenderScale(float scale) { renderScale_ = scale; }

 private:
  std::string path_;
  int width_ = 540, height_ = 960;
  float renderScale_ = 0;
  std::unique_ptr<GraphicsContext> context_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<UiRenderer> ui_;  // canvases drawn over the picture
  World* world_ = nullptr;
};

}  // namespace Korvane::Sim
