/*
 * Opens an SDL window with a GL context, or an offscreen context through SDL or bare EGL, and
 * passes the resulting size on to Screen. Create tries SDL first unless bare EGL was asked for,
 * and an offscreen request falls back to EGL when SDL fails. Handles are stored in the object only
 * once a context is current and its entry points are loaded, so a failed attempt leaves nothing
 * for the destructor to free. One process-wide pointer names the current context; Create and
 * MakeCurrent set it, and the destructor clears it if it still points to the dying object.
 */
#include "engine/render/GraphicsContext.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
// Offscreen contexts without SDL are a desktop matter; the browser only has its canvas.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Screen.h"

namespace Korvane {
namespace {

GraphicsContext*& CurrentContext() {
  static GraphicsContext* c = nullptr;
  return c;
}

// Mesa unloads its driver when the last context goes; the leak checker then cannot name the driver's
// allocations and reports them. Keeping the driver loaded lets the suppressions match.
void PinGlDriver() {
#ifdef KORVANE_SANITIZE
  // Loading once per process is enough, because RTLD_NODELETE keeps the library mapped from then
  // on. The loop stops at the first path that loads.
  static bool done = false;
  if (done) return;
  done = true;
  const char* paths[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                         "/usr/lib/dri/swrast_dri.so"};
  for (const char* p : paths)
    if (dlopen(p, RTLD_NOW | RTLD_NODELETE)) break;
#endif
}

void* SdlProc(const char* name) { return SDL_GL_GetProcAddress(name); }
#ifndef __EMSCRIPTEN__
void* EglProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }
#endif

// Needs loaded entry points, so it runs after Gl::Load. GetString may give null, which is shown as
// "?". An ES version string already begins with "OpenGL ES", so only desktop GL gets a prefix.
std::string GlDescription(bool desktop) {
  auto s = [](GLenum e) {
    const GLubyte* v = Gl::GetString(e);
    return v ? std::string(reinterpret_cast<const char*>(v)) : std::string("?");
  };
  return std::string(desktop ? "GL " : "") + s(GL_VERSION) + " on " + s(GL_RENDERER);
}

}  // namespace

GraphicsContext* GraphicsContext::Current() { return CurrentContext(); }

std::unique_ptr<GraphicsContext> GraphicsContext::Create(const GraphicsOptions& options) {
  PinGlDriver();
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<GraphicsContext> g(new GraphicsContext());
  g->width_ = std::max(1, options.width);
  g->height_ = std::max(1, options.height);
  // The && binds before the ?:, so bareEgl counts only together with offscreen; a windowed request
  // with bareEgl set still goes through SDL.
  bool ok = options.offscreen && options.bareEgl ? false : g->CreateSdl(options, options.offscreen);
  if (!ok && options.offscreen) ok = g->CreateEgl(options);
  if (!ok) return nullptr;
  CurrentContext() = g.get();
  if (g->offscreen_)
    Screen::SetSize(g->width_, g->height_);
  else
    g->RefreshSize();
  Screen::SetSleepTimeout(Screen::SleepTimeout());
  Log::Info("Graphics: " + g->description_ + (g->offscreen_ ? " (offscreen)" : ""));
  return g;
}

bool GraphicsContext::CreateSdl(const GraphicsOptions& o, bool offscreenDriver) {
  // The video subsystem counts its users, so each context holds it and lets go of it once.
  if (offscreenDriver && SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning(std::string("SDL video: ") + SDL_GetError());
    return false;
  }
  sdlVideo_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL may already run its offscreen driver, or be told to by the environment, even when a window
  // was requested. Such a context is treated as offscreen too.
  offscreen_ = offscreenDriver || (driver && std::strcmp(driver, "offscreen") == 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (offscreen_)
    flags |= SDL_WINDOW_HIDDEN;
  else {
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  struct Profile {
    int mask, major, minor;
    bool desktop;
  };
  const Profile es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, false}, core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, true};
  // The preferred profile comes first and the other is the fallback: by default ES 3.0 and then
  // core 3.3, with preferDesktopGl the reverse.
  const Profile profiles[] = {o.preferDesktopGl ? core : es, o.preferDesktopGl ? es : core};
  for (const Profile& p : profiles) {
    // GL attributes are global to SDL and outlive a failed attempt, so each round starts from the
    // defaults. They must be set before the window is created, which is why each profile gets a
    // new window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* w =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
    if (!w) {
      Log::Warning(std::string("SDL window: ") + SDL_GetError());
      continue;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
      SDL_DestroyWindow(w);
      continue;
    }
    // The entry points can only be loaded with a context current, and SDL_GL_CreateContext has
    // just made this one current. A context lacking them counts as a failed profile, and the loop
    // moves on.
    if (!Gl::Load(SdlProc)) {
      SDL_GL_DeleteContext(ctx);
      SDL_DestroyWindow(w);
      continue;
    }
    window_ = w;
    glContext_ = ctx;
    desktopGl_ = p.desktop;
    fullscreen_ = o.fullscreen && !offscreen_;
    // SetVsync does nothing while window_ is null, so it has to follow the assignments above.
    SetVsync(o.vsync);
    description_ = GlDescription(desktopGl_) + " via SDL " + (driver ? driver : "?");
    return true;
  }
  Log::Warning(std::string("No GL context through SDL: ") + SDL_GetError());
  // Balances the SDL_InitSubSystem call above. Clearing the flag keeps the destructor from
  // releasing the subsystem a second time.
  if (sdlVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdlVideo_ = false;
  }
  return false;
}

#ifdef __EMSCRIPTEN__
bool GraphicsContext::CreateEgl(const GraphicsOptions&) { return false; }
#else
bool GraphicsContext::CreateEgl(const GraphicsOptions&) {
  EGLDisplay dpy = EGL_NO_DISPLAY;
  // This is an extension function, so it is looked up at run time. The surfaceless platform works
  // without a display server; where it is not available, the default display is tried.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay) dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (dpy == EGL_NO_DISPLAY) dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
    Log::Warning("EGL: no display");
    return false;
  }
  // The bound API decides which kind of context eglCreateContext makes, and other EGL users on
  // this thread may have bound desktop GL.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES3_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_DEPTH_SIZE,
                                  24,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint n = 0;
  // eglChooseConfig can succeed and still match nothing, so the count is checked as well.
  if (!eglChooseConfig(dpy, configAttribs, &config, 1, &n) || n == 0) {
    Log::Warning("EGL: no ES 3 pbuffer config");
    return false;
  }
  const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttribs);
  // The small pbuffer only gives the context a surface to be current on. Frames are drawn into the
  // device's own framebuffer, so 16 x 16 does not limit their size.
  const EGLint pbAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
  EGLSurface surf = ctx != EGL_NO_CONTEXT ? eglCreatePbufferSurface(dpy, config, pbAttribs) : EGL_NO_SURFACE;
  // The order matters: each test relies on the ones before it, and Gl::Load comes last because it
  // needs the context to be current.
  if (ctx == EGL_NO_CONTEXT || surf == EGL_NO_SURFACE || !eglMakeCurrent(dpy, surf, surf, ctx) || !Gl::Load(EglProc)) {
    Log::Warning("EGL: no ES 3 context");
    if (surf != EGL_NO_SURFACE) eglDestroySurface(dpy, surf);
    if (ctx != EGL_NO_CONTEXT) eglDestroyContext(dpy, ctx);
    return false;
  }
  eglDisplay_ = dpy;
  eglContext_ = ctx;
  eglSurface_ = surf;
  offscreen_ = true;
  description_ = GlDescription(false) + " via EGL pbuffer";
  return true;
}
#endif

// Teardown runs in reverse order of creation: the GL context, then its window, then this object's
// hold on SDL video. The EGL part runs only if CreateEgl succeeded, since eglDisplay_ is null
// otherwise.
GraphicsContext::~GraphicsContext() {
  if (CurrentContext() == this) CurrentContext() = nullptr;
  if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
#ifndef __EMSCRIPTEN__
  if (eglDisplay_) {
    // EGL puts off destroying a context or surface that is still current, so both are unbound
    // first.
    eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(eglDisplay_, eglSurface_);
    eglDestroyContext(eglDisplay_, eglContext_);
    // No eglTerminate: the display is shared by the whole process (SDL's contexts may live on it).
  }
#endif
}

// Passing offscreen_ on makes the device render into its own framebuffer instead of the window's.
std::unique_ptr<GpuDevice> GraphicsContext::CreateDevice() const {
  return std::make_unique<GlDevice>(desktopGl_, offscreen_);
}

uint32_t GraphicsContext::WindowId() const { return window_ ? SDL_GetWindowID(static_cast<SDL_Window*>(window_)) : 0; }

bool GraphicsContext::MakeCurrent() {
  bool ok = false;
  if (glContext_) {
    // SDL skips the switch when it believes the context is current already; a bare EGL context made
    // current since then would stay current. Releasing first forces the switch.
    auto* w = static_cast<SDL_Window*>(window_);
    SDL_GL_MakeCurrent(w, nullptr);
    // The entry points are shared by all contexts, so they are loaded again through the loader
    // that fits this one: SdlProc here, EglProc for bare EGL. If either step fails, the current
    // pointer and Screen stay as they were.
    ok = SDL_GL_MakeCurrent(w, static_cast<SDL_GLContext>(glContext_)) == 0 && Gl::Load(SdlProc);
  }
#ifndef __EMSCRIPTEN__
  else if (eglDisplay_) {
    ok = eglMakeCurrent(eglDisplay_, eglSurface_, eglSurface_, eglContext_) && Gl::Load(EglProc);
  }
#endif
  if (ok) {
    CurrentContext() = this;
    RefreshSize();
  }
  return ok;
}

void GraphicsContext::Swap() {
  if (window_ && !offscreen_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void GraphicsContext::SetVsync(bool on) {
  if (!window_) return;
  // Adaptive vsync where the driver has it, else plain.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  // With vsync on, this is reached only when the driver refused the adaptive interval of -1.
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void GraphicsContext::SetFullscreen(bool on) {
  if (!window_ || offscreen_) return;
  // SDL returns 0 on success, so fullscreen_ keeps its old value when the switch is refused. The
  // size is read again in either case.
  if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
  RefreshSize();
}

void GraphicsContext::SetSize(int width, int height) {
  // Sizes below 1 are raised to 1, so 0 x 600 becomes 1 x 600.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  if (offscreen_) {
    Screen::SetSize(width_, height_);
    return;
  }
  if (window_) SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width_, height_);
  RefreshSize();
}

// Offscreen, the requested size is the frame size. For a window the drawable size in pixels
// counts, which can exceed the window size on a high-DPI display: 540 x 960 at a scale of 2 gives
// 1080 x 1920.
void GraphicsContext::RefreshSize() {
  if (offscreen_ || !window_) {
    Screen::SetSize(width_, height_);
    return;
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  // An empty drawable leaves Screen at its last size, so code that divides by the size never gets
  // a zero from here.
  if (w > 0 && h > 0) Screen::SetSize(w, h);
}

}  // namespace Korvane
