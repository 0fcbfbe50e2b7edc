/*
 * Holds the process-wide drawable size and sleep setting, and passes sleep changes to SDL and
 * fullscreen calls to the current graphics context. With no context, fullscreen reads false and
 * setting it does nothing.
 */
#include "engine/render/Screen.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/GraphicsContext.h"

namespace Korvane::Screen {
namespace {
int width = 540, height = 960;
int sleepTimeout = SYSTEM_SETTING;
}  // namespace

int Width() { return width; }
int Height() { return height; }
void SetSize(int w, int h) {
  // At least 1 each way, so dividing by a dimension stays valid.
  width = std::max(1, w);
  height = std::max(1, h);
}

void SetSleepTimeout(int timeout) {
  sleepTimeout = timeout;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // applied when a window opens
  // Any value other than NEVER_SLEEP turns the screen saver back on.
  if (timeout == NEVER_SLEEP)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

int SleepTimeout() { return sleepTimeout; }

bool IsFullscreen() {
  GraphicsContext* g = GraphicsContext::Current();
  return g && g->IsFullscreen();
}

void SetFullscreen(bool fullscreen) {
  if (GraphicsContext* g = GraphicsContext::Current()) g->SetFullscreen(fullscreen);
}

}  // namespace Korvane::Screen
