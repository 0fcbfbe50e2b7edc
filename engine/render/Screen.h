// The screen: drawable size in pixels, fullscreen, and keeping the display awake.
// The graphics context sets the size; headless runs keep the portrait default.
#pragma once

namespace Korvane::Screen {

constexpr int NEVER_SLEEP = -1;
constexpr int SYSTEM_SETTING = -2;

int Width();
int Height();
void SetSize(int width, int height);
// NEVER_SLEEP keeps the display from dimming or sleeping; SYSTEM_SETTING gives it back to the system.
void SetSleepTimeout(int timeout);
int SleepTimeout();
bool IsFullscreen();
void SetFullscreen(bool fullscreen);

}  // namespace Korvane::Screen
