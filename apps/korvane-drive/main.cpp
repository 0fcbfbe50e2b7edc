// korvane-drive: the game window, opening on the main menu.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "apps/korvane-drive/DriveGame.h"
#include "content/fx/Music.h"
#include "content/laneobjects/PickupIcons.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/StartupTrace.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiRenderer.h"
#include "game/services/GameManager.h"
#include "game/services/SceneLoadManager.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: korvane-drive [--fullscreen] [--width W --height H] [--fps N] [--no-vsync]\n"
               "                     [--offscreen | --headless] [--frames N [--screenshot FILE.png]]\n"
               "                     [--fps-log] [--startup-trace] [--render-scale S]\n");
}

int WholeNumber(const char* option, const char* text, int lo, int hi) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < lo || v > hi) {
    std::fprintf(stderr, "%s: a whole number from %d to %d, not \"%s\"\n", option, lo, hi, text);
    std::exit(2);
  }
  return static_cast<int>(v);
}

#ifndef __EMSCRIPTEN__
// $XDG_CACHE_HOME/korvane-drive when that is an absolute path, else $HOME/.cache/korvane-drive; empty
// without either.
std::string CacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return Korvane::Platform::JoinPath(xdg, "korvane-drive");
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/')
    return Korvane::Platform::JoinPath(Korvane::Platform::JoinPath(home, ".cache"), "korvane-drive");
  return "";
}
#endif

}  // namespace

int main(int argc, char** argv) {
  using namespace Korvane;
  AppOptions options;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--fullscreen")
      options.graphics.fullscreen = true;
    else if (a == "--width")
      options.graphics.width = WholeNumber("--width", value(), 64, 8192);
    else if (a == "--height")
      options.graphics.height = WholeNumber("--height", value(), 64, 8192);
    else if (a == "--fps")
      options.frameCap = WholeNumber("--fps", value(), 0, 1000);
    else if (a == "--no-vsync")
      options.graphics.vsync = false;
    else if (a == "--offscreen")
      options.backend = Backend::Offscreen;
    else if (a == "--headless")
      options.backend = Backend::Headless;
    else if (a == "--frames")
      options.maxFrames = WholeNumber("--frames", value(), 1, 1 << 30);
    else if (a == "--screenshot")
      screenshot = value();
    else if (a == "--fps-log")
      options.fpsLog = true;
    else if (a == "--render-scale") {
      const char* text = value();
      char* end = nullptr;
      const float scale = std::strtof(text, &end);
      if (!end || *end != '\0' || !(scale >= 0.25f && scale <= 1.f)) {
        std::fprintf(stderr, "--render-scale: a fraction of the screen from 0.25 to 1, not \"%s\"\n", text);
        return 2;
      }
      options.renderScale = scale;
    } else if (a == "--startup-trace")
      StartupTrace::Enable();
    else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      Usage();
      return 2;
    }
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
#ifndef __EMSCRIPTEN__
  // The text atlas (a distance field per glyph and size, a fifth of a second of CPU) is built on the
  // other core while the window, the GL stack and the content load, instead of before the menu shows,
  // and from the second start on it is read back from the user's cache folder instead.
  if (const std::string cache = CacheFolder(); !cache.empty() && Platform::CreateDirectories(cache))
    Font::SetAtlasCacheFile(Platform::JoinPath(cache, "FontAtlas.bin"));
  std::thread fontAtlas([] { Font::Default(); });
  // The music loop and the pickup icons (supersampled) are made beside the window and the GL stack
  // too, instead of after them; what asks for them later finds them made, or waits for the rest.
  Music::PrepareLoop();
  std::thread pickupIcons([] {
    PickupIcons::ForceField();
    PickupIcons::Magnet();
    PickupIcons::Rocket();
  });
#endif
  Random::Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  Time::Clock::Reset();
  // In the browser the page runs the frames after main() is gone (see Platform::RunMainLoop), so the
  // game lives on the heap, in a plain pointer that nothing unwinds. Members end in reverse order.
  struct Game {
    World world;
    Application app{world};
    std::optional<UiRenderer> ui;  // every canvas of the game draws through this
    Drive::DriveGame drive;
  };
  auto* g = new Game;
  options.onPresented = [g, atlasKept = true]() mutable {
    using Loader = Management::SceneLoadManager;
    const bool firstScreenIn =
        g->world.IsSceneLoaded(Loader::MAIN_MENU_SCENE) || g->world.IsSceneLoaded(Loader::GAME_SCENE);
#ifndef __EMSCRIPTEN__
    // The text atlas is the largest texture (ten megabytes) and nothing reads or changes it once the
    // device holds it; there is only ever the one device here, so the CPU copy goes. Asked only once
    // the first screen (which has text) has drawn, so this never waits for the atlas thread.
    if (atlasKept && firstScreenIn && Font::Default().Atlas()) atlasKept = !Font::Default().Atlas()->ReleaseCpuPixels();
#endif
    if (!StartupTrace::Enabled()) return;
    // Interactive once the first screen (the menu, or the road in a world without one) is in and
    // no scene change or fade holds the touches back.
    const Loader* loader = Management::GameManager::SceneLoadManager();
    if (g->world.IsSceneLoaded(Loader::MAIN_MENU_SCENE)) StartupTrace::Mark("menu loaded");
    if (firstScreenIn && (!loader || !loader->Loading())) StartupTrace::Mark("first interactive frame");
  };
  int code = 1;
  if (g->app.Start(options)) {
    g->ui.emplace(g->app.Renderer(), g->world);
    if (g->drive.Begin(g->world)) {
      StartupTrace::Mark("content");
      if (!screenshot.empty() && options.maxFrames > 0) {
        // Drawn last on the final frame, so it reads the finished picture before the swap.
        g->app.Renderer().AddOverlay(
            [g, screenshot, last = options.maxFrames](OverlayCanvas&) {
              if (g->app.FramesRun() + 1 == last) g->app.Renderer().SavePng(screenshot);
            },
            1 << 30);
      }
      code = g->app.Run();
    }
  }
  delete g;
#ifndef __EMSCRIPTEN__
  fontAtlas.join();
  pickupIcons.join();
#endif
  return code;
}
