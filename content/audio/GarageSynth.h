// The garage's sounds, made by the synthesiser: the roller door, the prize reveals (a plain one and a
// brighter one for rare prizes), the customise screen's drill and spray (two of each) and a soft tap.
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Korvane::GarageSynth {

// Slats clattering up over a low rumble, about 1.2 s.
std::vector<float> DoorRoll();
// A pop and a rising pentatonic chime.
std::vector<float> Reveal();
// The chime with a high shimmer that lingers.
std::vector<float> RareReveal();
// A motor whine that bites in twice; `variant` 0 or 1 changes the pitch and the rhythm.
std::vector<float> Drill(int variant);
// A hiss of paint through a nozzle with a rattle of the can first.
std::vector<float> Spray(int variant);
std::vector<float> Tap();

// The clips, made once per process.
const AudioClipPtr& DoorRollClip();
const AudioClipPtr& RevealClip();
const AudioClipPtr& RareRevealClip();
const std::vector<AudioClipPtr>& DrillClips();
const std::vector<AudioClipPtr>& SprayClips();
const AudioClipPtr& TapClip();

}  // namespace Korvane::GarageSynth
