// The game's light music: a short loop synthesised in code, played on the mixer's music group
// from the persistent scene, so it runs on under every scene change and sits under the effects.
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Korvane {
class World;
class AudioSource;
}  // namespace Korvane

namespace Korvane::Music {

// Peak level of the loop, well under the effects, so the music sits beneath them.
inline constexpr float LOOP_PEAK = 0.25f;

// A seamless 8-second loop at 120 beats a minute: soft bass, a warm pad and a plucked pentatonic
// arpeggio over four chords, with a quiet off-beat shaker. Mono samples at the synthesiser's rate.
std::vector<float> LoopSamples();
// Starts synthesising the loop on a thread of its own (a twentieth of a second of CPU), so a program
// that calls this first thing finds it made when the persistent scene asks for the clip. Without the
// call (or where there are no threads) the clip is made on first use. The samples are the same either
// way: the synthesis reads no shared state.
void PrepareLoop();
// The loop as a clip, made once per process.
const AudioClipPtr& LoopClip();

// Adds an object that plays the loop for ever on the music group.
AudioSource* AddMusicPlayer(World& world);

}  // namespace Korvane::Music
