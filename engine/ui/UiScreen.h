// The window as the interface sees it: its size in pixels (from the renderer's screen), the safe area
// (the part not covered by notches and rounded corners, as insets the platform reports) and the scale
// from the 1080 x 1920 portrait reference screen that layouts are authored in.
#pragma once
#include "engine/ui/UiGeometry.h"

namespace Korvane::UiScreen {

constexpr float REFERENCE_WIDTH = 1080.f;
constexpr float REFERENCE_HEIGHT = 1920.f;

int Width();
int Height();
// Insets in pixels from each edge; they survive window resizes. Negative values count as 0.
void SetSafeAreaInsets(float left, float bottom, float right, float top);
// In screen pixels (origin bottom-left, y up), inside the window; the whole window when the insets
// leave nothing.
UiRect SafeArea();
// Reference units to pixels: the largest scale at which the whole reference screen fits the window,
// so nothing authored falls off either edge; the spare room goes to the anchors.
float ScaleFactor();

}  // namespace Korvane::UiScreen
