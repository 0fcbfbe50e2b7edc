/*
 * Stores the reported insets and works out the safe area and layout scale from the current window
 * size on each call, so a resize needs no notification.
 */
#include "engine/ui/UiScreen.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace Korvane::UiScreen {
namespace {
float insetLeft = 0, insetBottom = 0, insetRight = 0, insetTop = 0;
}  // namespace

int Width() { return Screen::Width(); }
int Height() { return Screen::Height(); }

void SetSafeAreaInsets(float left, float bottom, float right, float top) {
  insetLeft = std::max(left, 0.f);
  insetBottom = std::max(bottom, 0.f);
  insetRight = std::max(right, 0.f);
  insetTop = std::max(top, 0.f);
}

UiRect SafeArea() {
  float w = float(Width()), h = float(Height());
  float x0 = std::min(insetLeft, w), x1 = std::max(w - insetRight, 0.f);
  float y0 = std::min(insetBottom, h), y1 = std::max(h - insetTop, 0.f);
  // In a 1000 pixel wide window, insets of 600 left and 500 right give x0 = 600 and x1 = 500, so
  // the whole window is returned.
  if (!(x1 > x0) || !(y1 > y0)) return UiRect(0, 0, w, h);
  return UiRect(x0, y0, x1 - x0, y1 - y0);
}

// A 1080 x 2400 window gives min(1, 1.25) = 1.
float ScaleFactor() { return std::min(Width() / REFERENCE_WIDTH, Height() / REFERENCE_HEIGHT); }

}  // namespace Korvane::UiScreen
