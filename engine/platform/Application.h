// The app loop on SDL2: events, input, one World frame, swap, pacing.
//
// Backends: Windowed (a resizable portrait window), Offscreen (real GL drawing, no display) and
// Headless (no GL at all: the renderer keeps all its state but draws nothing; frames step at a fixed
// time). Pacing: vsync when asked, and an optional frame-rate cap on top.
//
// Application pause, delivered to components through World::PostApplicationPause:
//  - going to the background (SDL's will-enter-background, handled in an event filter as mobile
//    platforms require: the pause frame runs right there, without drawing, so the game can save
//    before the system suspends it) gives pause(true); back in the foreground gives pause(false);
//  - on desktop, minimising the window gives pause(true) and restoring it pause(false);
//  - closing the window or a quit signal first gives pause(true) and runs one more frame, and only
//    then does Run() return: the game saves only on a pause, so this is what keeps a player who
//    closes the window from losing progress.
#pragma once
#include <functional>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/input/Input.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace Korvane {

enum class Backend : uint8_t { Windowed, Offscreen, Headless };

struct AppOptions {
  Backend backend = Backend::Windowed;
  GraphicsOptions graphics;
  int frameCap = 0;        // frames per second at most; 0: no cap beyond vsync
  bool neverSleep = true;  // keep the display awake while the game runs
  int64_t maxFrames = 0;   // stop after this many frames (0: run until quit)
  float headlessFrameTime = 1.f / 60.f;
  // Once a second: presented frames (counted at the buffer swap) and CPU ms per frame.
  bool fpsLog = false;
  // The fraction of the screen the cameras draw at (0.25 to 1); 0 picks it from the renderer
  // (RenderSystem::RenderScaleFor). A choice of the session, never saved.
  float renderScale = 0.f;
  // Called after each presented frame (the buffer swap).
  std::function<void()> onPresented;
};

// Platform happenings that tools and tests can cause, going through the same queue and filter.
enum class PlatformEvent : uint8_t { Quit, Minimize, Restore, EnterBackground, EnterForeground };

class Application {
 public:
  explicit Application(World& world);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  static Application* Current();

  // Opens the backend and adds the input and render systems to the world. False (logged) on failure,
  // also for a windowed start that finds no display.
  bool Start(const AppOptions& options);
  // Runs frames until quit (or maxFrames); returns the process exit code. In the browser the page
  // runs the frames and this never returns (Platform::RunMainLoop).
  int Run();
  // Runs a single frame: events, the World frame, swap and pacing. False once the loop should end.
  bool Step();
  void RequestQuit();

  void SetFrameCap(int fps) { options_.frameCap = fps < 0 ? 0 : fps; }
  int FrameCap() const { return options_.frameCap; }
  void SetVsync(bool on);
  void ToggleFullscreen();
  Backend ActiveBackend() const { return backend_; }
  bool IsMinimized() const { return minimized_; }
  int64_t FramesRun() const { return frames_; }

  RenderSystem& Renderer() { return *render_; }
  InputSystem& Input() { return input_; }
  GraphicsContext* Context() { return context_.get(); }

  void Simulate(PlatformEvent e);

 private:
  static int EventFilter(void* self, void* event);
  void PumpEvents();
  void RunFrame(bool draw);
  void EnterBackground();
  void EnterForeground();
  double Now() const;

  World& world_;
  AppOptions options_;
  Backend backend_ = Backend::Headless;
  std::unique_ptr<GraphicsContext> context_;
  std::unique_ptr<RenderSystem> render_;
  InputSystem input_;
  bool sdlEvents_ = false;
  bool quitRequested_ = false;
  bool quitting_ = false;
  bool minimized_ = false;
  bool backgrounded_ = false;
  bool inFrame_ = false;
  std::atomic<bool> pendingBackground_{false};
  std::atomic<bool> pendingForeground_{false};
  unsigned long mainThread_ = 0;
  double lastFrame_ = 0;
  int64_t frames_ = 0;
  void LogFrameRate();
  double fpsWindowStart_ = -1;
  double fpsCpuStart_ = 0;
  int fpsPresented_ = 0;
  Application* previous_ = nullptr;
};

}  // namespace Korvane
