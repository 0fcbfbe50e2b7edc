// The window and its GL context, or an offscreen context with no display at all.
// Tries OpenGL ES 3.0 first, then desktop GL 3.3 core. Offscreen uses SDL's offscreen video driver
// (EGL pbuffers), else a bare EGL context; frames then go to a framebuffer of the requested size.
#pragma once
#include <memory>
#include <string>

#include "engine/render/GpuDevice.h"

namespace Korvane {

struct GraphicsOptions {
  bool offscreen = false;
  int width = 540;  // portrait phone proportions
  int height = 960;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  bool preferDesktopGl = false;  // try desktop GL 3.3 core before ES 3.0
  bool bareEgl = false;          // offscreen through EGL directly, without SDL's video layer
  std::string title = "Korvane Drive";
};

class GraphicsContext {
 public:
  // Null (with the reason logged) when no context can be made.
  static std::unique_ptr<GraphicsContext> Create(const GraphicsOptions& options);
  static GraphicsContext* Current();
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  // A GL device drawing into this context.
  std::unique_ptr<GpuDevice> CreateDevice() const;
  bool IsOffscreen() const { return offscreen_; }
  bool IsDesktopGl() const { return desktopGl_; }
  const std::string& Description() const { return description_; }
  // The SDL window id (0 offscreen without SDL).
  uint32_t WindowId() const;

  // Makes this context current again (with several alive) and reloads the entry points.
  bool MakeCurrent();
  void Swap();
  void SetVsync(bool on);
  bool IsFullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  // Offscreen: the size frames are drawn at. Windowed: resizes the window.
  void SetSize(int width, int height);
  // Reads the drawable size into Screen (after a resize event).
  void RefreshSize();

 private:
  GraphicsContext() = default;
  bool CreateSdl(const GraphicsOptions& o, bool offscreenDriver);
  bool CreateEgl(const GraphicsOptions& o);
  void* window_ = nullptr;     // SDL_Window
  void* glContext_ = nullptr;  // SDL_GLContext
#ifndef __EMSCRIPTEN__  // bare EGL is desktop only
  void* eglDisplay_ = nullptr;
  void* eglContext_ = nullptr;
  void* eglSurface_ = nullptr;
#endif
  bool sdlVideo_ = false;
  bool offscreen_ = false;
  bool desktopGl_ = false;
  bool fullscreen_ = false;
  int width_ = 0, height_ = 0;
  std::string description_;
};

}  // namespace Korvane
