// The frame clock: frame counter, scaled and unscaled steps, time scale and the fixed physics step.
// Game code reads time only from here, never from the wall clock, so runs replay from seed and input.
#pragma once
#include <cstdint>

namespace Korvane::Time {

constexpr float DEFAULT_FIXED_STEP = 0.02f;
constexpr float MAX_FRAME_STEP = 1.f / 3.f;  // longer frames are clamped
constexpr int MAX_STEPS_PER_FRAME = 8;       // physics catch-up cap

int64_t FrameCount();      // frames since start; constant within a frame
float DeltaTime();         // scaled frame step (0 while paused)
float UnscaledDeltaTime();
float FixedDeltaTime();    // the fixed physics step in game seconds
double GameTime();         // scaled time since start (advances by DeltaTime each frame)
double UnscaledTime();
float TimeScale();
void SetTimeScale(float scale);
void SetFixedDeltaTime(float step);
bool InFixedStep();        // true while physics steps run; DeltaTime() then reads the fixed step

// Driven by the frame loop only.
namespace Clock {
void Reset();
void BeginFrame(float realDelta);  // sets DeltaTime and advances the clocks
void EndFrame();                   // frame counter += 1
void SetInFixedStep(bool inStep);
}  // namespace Clock

}  // namespace Korvane::Time
