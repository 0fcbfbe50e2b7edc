/*
 * Drives the game: opens the window and renderer, turns SDL events into input and pause calls, and
 * runs the World one frame at a time until asked to stop. Start must succeed before Run, which
 * hands Step to the main loop; Step pumps events, handles quitting and pausing, then runs and
 * paces a frame. EventFilter sees events before they are queued, maybe on another thread, and
 * either handles background changes at once or leaves a flag for Step. Minimising and going to the
 * background each stop normal frames, after one undrawn frame that delivers the pause.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/StartupTrace.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Screen.h"

namespace Korvane {
namespace {

Application*& CurrentApp() {
  static Application* a = nullptr;
  return a;
}

// Scancodes name physical key positions, so W, A, S and D stay in place on any keyboard layout.
// Android's back key arrives as AC_BACK and acts as Escape. Unlisted keys become None, which
// PumpEvents does not pass on.
KeyCode MapKey(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Escape;
    case SDL_SCANCODE_RETURN:
      return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_A:
      return KeyCode::A;
    case SDL_SCANCODE_D:
      return KeyCode::D;
    case SDL_SCANCODE_S:
      return KeyCode::S;
    case SDL_SCANCODE_W:
      return KeyCode::W;
    case SDL_SCANCODE_P:
      return KeyCode::P;
    case SDL_SCANCODE_F:
      return KeyCode::F;
    case SDL_SCANCODE_R:
      return KeyCode::R;
    case SDL_SCANCODE_G:
      return KeyCode::G;
    case SDL_SCANCODE_F11:
      return KeyCode::F11;
    case SDL_SCANCODE_F12:
      return KeyCode::F12;
    default:
      return KeyCode::None;
  }
}

// Window coordinates (origin top-left, points) to screen pixels (origin bottom-left).
Vector2 WindowToPixels(uint32_t windowId, int x, int y) {
  float scale = 1.f;
  // A window already gone leaves the scale at 1. For a window 800 points wide showing 1600 x 1200
  // pixels the scale is 2, so (100, 50) becomes (200, 1100).
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0) scale = static_cast<float>(Screen::Width()) / static_cast<float>(ww);
  }
  return Vector2(static_cast<float>(x) * scale, static_cast<float>(Screen::Height()) - static_cast<float>(y) * scale);
}

}  // namespace

Application::Application(World& world) : world_(world) {
  previous_ = CurrentApp();
  CurrentApp() = this;
}

Application::~Application() {
  // The World must let go of the systems before they die with this object, and the event filter
  // holds a raw pointer to it. The render system goes before the context because its device came
  // from there.
  world_.RemoveSystem(&input_);
  if (render_) world_.RemoveSystem(render_.get());
  if (sdlEvents_) {
    SDL_SetEventFilter(nullptr, nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  render_.reset();
  context_.reset();
  if (CurrentApp() == this) CurrentApp() = previous_;
}

Application* Application::Current() { return CurrentApp(); }

double Application::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool Application::Start(const AppOptions& options) {
  options_ = options;
  backend_ = options.backend;
  if (backend_ != Backend::Headless) {
    GraphicsOptions g = options.graphics;
    g.offscreen = backend_ == Backend::Offscreen;
    context_ = GraphicsContext::Create(g);
    if (!context_) {
      Log::Error("No graphics context could be made.");
      return false;
    }
    if (backend_ == Backend::Windowed && context_->IsOffscreen()) {
      // SDL falls back to drawing offscreen when there is no display; a game nobody can see is no use.
      Log::Error("There is no display to open the game window on (is DISPLAY or WAYLAND_DISPLAY set?).");
      context_.reset();
      return false;
    }
    render_ = std::make_unique<RenderSystem>(context_->CreateDevice());
    render_->SetRenderScale(options.renderScale > 0.f ? options.renderScale
                                                      : RenderSystem::RenderScaleFor(context_->Description()));
    if (render_->RenderScale() < 1.f)
      Log::Info("The scene draws at " + std::to_string(static_cast<int>(std::lround(render_->RenderScale() * 100))) +
                " % of the screen (a software renderer; --render-scale 1 draws it whole).");
    StartupTrace::Mark("window");
  } else {
    // Headless runs have no context, so the screen size is set by hand; the null device keeps
    // render_ non-null for RunFrame.
    Screen::SetSize(options.graphics.width, options.graphics.height);
    render_ = std::make_unique<RenderSystem>(std::make_unique<NullDevice>());
  }
  // Failure only costs the events: sdlEvents_ stays false, and PumpEvents and Simulate then do
  // nothing.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    sdlEvents_ = true;
    SDL_SetEventFilter([](void* self, SDL_Event* e) { return Application::EventFilter(self, e); }, this);
  } else {
    Log::Warning(std::string("SDL events: ") + SDL_GetError());
  }
  // Start has to run on the thread that runs the frames, because EventFilter takes this id as the
  // main one.
  mainThread_ = SDL_ThreadID();
  world_.AddSystem(&input_);
  world_.AddSystem(render_.get());
  if (options.neverSleep) Screen::SetSleepTimeout(Screen::NEVER_SLEEP);
  // The first frame's dt is measured from here, which keeps the startup time out of it.
  lastFrame_ = Now();
  return true;
}

int Application::EventFilter(void* self, void* event) {
  auto* app = static_cast<Application*>(self);
  const auto* e = static_cast<SDL_Event*>(event);
  // Some systems call this from their own thread: only the main thread touches the world; others
  // leave a note for the main loop.
  bool main = SDL_ThreadID() == app->mainThread_;
  // Returning 0 drops the event and 1 lets it into the queue. The background and foreground events
  // are dealt with here, so PumpEvents does not handle them.
  switch (e->type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_TERMINATING:
      // The system may suspend the process as soon as this returns: deliver the pause now, unless a
      // frame is already running (a tool posted the event from inside one).
      if (main && !app->inFrame_)
        app->EnterBackground();
      else
        app->pendingBackground_ = true;
      return 0;
    case SDL_APP_DIDENTERFOREGROUND:
      if (main && !app->inFrame_)
        app->EnterForeground();
      else
        app->pendingForeground_ = true;
      return 0;
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_LOWMEMORY:
      return 0;
    default:
      return 1;
  }
}

void Application::EnterBackground() {
  // Two events in a row, such as WILLENTERBACKGROUND and then TERMINATING, give the game one
  // pause. The undrawn frame delivers it before the process may be suspended.
  if (backgrounded_) return;
  backgrounded_ = true;
  world_.PostApplicationPause(true);
  RunFrame(false);
}

void Application::EnterForeground() {
  if (!backgrounded_) return;
  backgrounded_ = false;
  world_.PostApplicationPause(false);
  // Restarting the clock keeps the time away from showing up as one huge dt.
  lastFrame_ = Now();
}

void Application::PumpEvents() {
  if (!sdlEvents_) return;
  SDL_Event e;
  // Peeking instead of polling takes every queued event now, also those pushed after SDL's poll marker.
  SDL_PumpEvents();
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    switch (e.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimized_) {
              minimized_ = true;
              world_.PostApplicationPause(true);
              RunFrame(false);  // deliver it now: nothing more runs while minimised
            }
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimized_) {
              minimized_ = false;
              world_.PostApplicationPause(false);
              lastFrame_ = Now();
            }
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (context_) context_->RefreshSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases of held keys or buttons may go to another window from now on, so held input
            // is cancelled here.
            input_.CancelAll();
            break;
          case SDL_WINDOWEVENT_CLOSE:
            quitRequested_ = true;
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // A held key makes the system send repeats; only the first press counts.
        if (e.key.repeat) break;
        KeyCode k = MapKey(e.key.keysym.scancode);
        bool down = e.type == SDL_KEYDOWN;
        if (down && k == KeyCode::F11) ToggleFullscreen();
        if (k != KeyCode::None) input_.Key(k, down);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches also arrive as mouse events on some systems: those come through the finger events.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
          input_.PointerDown(InputSystem::MOUSE, WindowToPixels(e.button.windowID, e.button.x, e.button.y));
        else
          input_.PointerUp(InputSystem::MOUSE, WindowToPixels(e.button.windowID, e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        input_.PointerMove(InputSystem::MOUSE, WindowToPixels(e.motion.windowID, e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions run from 0 to 1 with the origin at the top left. On a 1000 x 500 screen
        // (0.25, 0.2) becomes (250, 400).
        Vector2 p(e.tfinger.x * static_cast<float>(Screen::Width()),
                  (1.f - e.tfinger.y) * static_cast<float>(Screen::Height()));
        int64_t src = InputSystem::FingerSource(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN)
          input_.PointerDown(src, p);
        else if (e.type == SDL_FINGERMOTION)
          input_.PointerMove(src, p);
        else
          input_.PointerUp(src, p);
        break;
      }
      default:
        break;
    }
  }
}

void Application::RunFrame(bool draw) {
  double now = Now();
  // Headless runs advance by a fixed step, so their dt does not depend on the machine's speed.
  float dt = backend_ == Backend::Headless ? options_.headlessFrameTime : static_cast<float>(now - lastFrame_);
  lastFrame_ = now;
  render_->SetDrawingEnabled(draw);
  // EventFilter reads this flag: an event raised from inside the frame must not start a second one
  // within it.
  inFrame_ = true;
  world_.Frame(dt);
  inFrame_ = false;
  ++frames_;
  if (draw && context_) {
    context_->Swap();
    StartupTrace::Mark("first frame");
    ++fpsPresented_;
    if (options_.onPresented) options_.onPresented();
  }
  if (options_.fpsLog) LogFrameRate();
}

namespace {
// CPU time of the whole process (the software rasteriser's threads included), in seconds.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

void Application::LogFrameRate() {
  const double now = Now();
  if (fpsWindowStart_ < 0) {
    fpsWindowStart_ = now;
    fpsCpuStart_ = ProcessCpuSeconds();
    fpsPresented_ = 0;
    return;
  }
  const double span = now - fpsWindowStart_;
  // Measures over spans of at least a second: 120 presented frames in 2 s using 0.6 s of CPU print
  // 60.0 fps and 5.00 ms. Undrawn frames add CPU time but do not raise the divisor.
  if (span < 1.0) return;
  const double cpu = ProcessCpuSeconds();
  std::printf("fps %.1f presented, %.2f ms CPU per frame\n", fpsPresented_ / span,
              fpsPresented_ > 0 ? (cpu - fpsCpuStart_) * 1e3 / fpsPresented_ : 0.0);
  std::fflush(stdout);
  fpsWindowStart_ = now;
  fpsCpuStart_ = cpu;
  fpsPresented_ = 0;
}

bool Application::Step() {
  if (quitting_) return false;
  PumpEvents();
  if (quitRequested_) {
    // Pause first and give the game one more frame to act on it (save), then end.
    quitting_ = true;
    if (!minimized_ && !backgrounded_) world_.PostApplicationPause(true);  // else it already has
    RunFrame(false);
    return false;
  }
  // When both were noted, the pause goes first so that the game ends up running again. exchange
  // clears the note in the same step that reads it, so one set meanwhile by another thread is not
  // lost.
  if (pendingBackground_.exchange(false)) EnterBackground();
  if (pendingForeground_.exchange(false)) EnterForeground();
  if (minimized_ || backgrounded_) {
#ifndef __EMSCRIPTEN__  // a wait in the browser would block the page; it sends no frames while hidden anyway
    // Sleeps until an event comes, at most 100 ms. The null argument leaves the event queued for
    // the next PumpEvents, and the time limit lets notes from other threads be picked up.
    if (sdlEvents_) SDL_WaitEventTimeout(nullptr, 100);
#endif
    return true;
  }
  RunFrame(backend_ != Backend::Headless);
#ifndef __EMSCRIPTEN__  // the browser paces frames itself, and a sleep there would spin
  double start = lastFrame_;  // when this frame began
#endif
  if (options_.maxFrames > 0 && frames_ >= options_.maxFrames) return false;
#ifndef __EMSCRIPTEN__
  if (options_.frameCap > 0 && backend_ != Backend::Headless) {
    // The target counts from the frame's start, so the work done is part of the interval: frameCap
    // = 50 gives 20 ms, and after a 5 ms frame about 14 ms are slept and the rest spun.
    double target = start + 1.0 / options_.frameCap;
    // Sleep most of the wait, then spin the last millisecond for an even pace.
    for (double left = target - Now(); left > 0; left = target - Now()) {
      if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
    }
  }
#endif
  return true;
}

int Application::Run() {
  return Platform::RunMainLoop([](void* self) { return static_cast<Application*>(self)->Step(); }, this);
}

// Only sets the flag: the next Step runs one last undrawn frame and ends the loop.
void Application::RequestQuit() { quitRequested_ = true; }

void Application::SetVsync(bool on) {
  if (context_) context_->SetVsync(on);
}

void Application::ToggleFullscreen() {
  if (context_) context_->SetFullscreen(!context_->IsFullscreen());
}

void Application::Simulate(PlatformEvent what) {
  if (!sdlEvents_) return;
  SDL_Event e{};
  switch (what) {
    case PlatformEvent::Quit:
      e.type = SDL_QUIT;
      break;
    case PlatformEvent::Minimize:
    case PlatformEvent::Restore:
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = context_ ? context_->WindowId() : 0;
      e.window.event = what == PlatformEvent::Minimize ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
      break;
    case PlatformEvent::EnterBackground:
      e.type = SDL_APP_WILLENTERBACKGROUND;
      break;
    case PlatformEvent::EnterForeground:
      e.type = SDL_APP_DIDENTERFOREGROUND;
      break;
  }
  // SDL runs EventFilter inside SDL_PushEvent, so background and foreground changes take effect
  // within this call when it is made on the main thread outside a frame; quit, minimise and
  // restore wait for the next PumpEvents.
  SDL_PushEvent(&e);
}

}  // namespace Korvane
