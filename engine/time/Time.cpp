/*
 * Keeps one clock in file-level variables, written through Clock and the setters and read through
 * the free functions. BeginFrame sets the steps and advances both times; EndFrame then moves the
 * counter on. Nothing here locks, so the calls belong on one thread.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace Korvane::Time {
namespace {
int64_t frame = 0;
float delta = 0, unscaledDelta = 0;
float fixedStep = DEFAULT_FIXED_STEP;
double gameTime = 0, unscaledTime = 0;
float timeScale = 1;
bool inFixed = false;
}  // namespace

int64_t FrameCount() { return frame; }
float DeltaTime() { return inFixed ? fixedStep : delta; }
float UnscaledDeltaTime() { return unscaledDelta; }
float FixedDeltaTime() { return fixedStep; }
double GameTime() { return gameTime; }
double UnscaledTime() { return unscaledTime; }
float TimeScale() { return timeScale; }
// A negative scale becomes 0, and a new scale first counts at the next BeginFrame.
void SetTimeScale(float scale) { timeScale = std::max(0.f, scale); }
void SetFixedDeltaTime(float step) { fixedStep = std::max(0.0001f, step); }
bool InFixedStep() { return inFixed; }

namespace Clock {
void Reset() {
  frame = 0;
  delta = unscaledDelta = 0;
  fixedStep = DEFAULT_FIXED_STEP;
  gameTime = unscaledTime = 0;
  timeScale = 1;
  inFixed = false;
}
void BeginFrame(float realDelta) {
  // The first frame must have dt > 0 (a fade over 0 s divides by it), and long stalls are clamped.
  realDelta = std::clamp(realDelta, 1e-4f, MAX_FRAME_STEP);
  unscaledDelta = realDelta;
  // With a scale of 0.5, a 0.1 s frame adds 0.05 s to gameTime and 0.1 s to unscaledTime.
  delta = realDelta * timeScale;
  gameTime += delta;
  unscaledTime += realDelta;
}
void EndFrame() { ++frame; }
void SetInFixedStep(bool inStep) { inFixed = inStep; }
}  // namespace Clock

}  // namespace Korvane::Time
