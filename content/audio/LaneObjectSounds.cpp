/*
 * Synthesises the sounds of lane blocks and pickups and files them in the game's sound groups.
 * Find is the way in: its first call runs every generator, turns the samples into clips and adds
 * them to their groups, and later calls only look a group up. The generators share one pattern:
 * layer tones and filtered noise under envelopes, fade the tail, then normalise. Fading comes
 * first so that the peak is measured on the samples as they will be heard.
 */
#include "content/audio/LaneObjectSounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/audio/GameSounds.h"
#include "content/audio/Synth.h"

namespace Korvane::LaneObjectSounds {
namespace {

constexpr float TWO_PI = 6.28318531f;
constexpr float DT = 1.f / Synth::SAMPLE_RATE;

size_t Samples(float seconds) { return static_cast<size_t>(seconds * Synth::SAMPLE_RATE); }

// A quick rise and an exponential fall.
float Envelope(float t, float attack, float decay) {
  // Without the ramp a sound would jump to full level on its first sample and click.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// The last few milliseconds fade out, so no clip ends on a step.
void FadeTail(std::vector<float>& s, float seconds) {
  // Capped at the clip's size, so a clip shorter than the fade is faded whole and an empty one is
  // left alone. Counting back from the end, i = 0 silences the very last sample and the gain
  // climbs towards 1 further in.
  const size_t n = std::min(s.size(), Samples(seconds));
  for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// One struck bell-like note: a sine with two soft overtones, brighter at the start.
float Bell(float t, float hz, float ring) {
  // Lets callers pass the time minus a note's start and get silence until the note begins.
  if (t < 0) return 0;
  const float env = Envelope(t, 0.004f, ring);
  // The overtones have their own decay on top of `env`, so they die sooner than the fundamental.
  // With a ring of 0.3 s the extra decay times are 0.12 s and 0.075 s.
  return env * (std::sin(TWO_PI * hz * t) + 0.35f * std::exp(-t / (ring * 0.4f)) * std::sin(TWO_PI * 2.f * hz * t) +
                0.12f * std::exp(-t / (ring * 0.25f)) * std::sin(TWO_PI * 3.f * hz * t));
}

}  // namespace

std::vector<float> BlockHit(int variant) {
  const float length = 0.38f;
  // Each variant gets its own seed, so the clatter differs in texture as well as in pitch.
  Synth::Noise noise(0xB10Cu + static_cast<uint32_t>(variant) * 7919u);
  Synth::StateVariableFilter clack(0.45f);
  std::vector<float> out(Samples(length));
  const float knock = 140.f + 35.f * static_cast<float>(variant);
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    clack.Process(noise.Next(), 1700.f + 500.f * static_cast<float>(variant) - 900.f * t);
    // The knock starts 60 Hz high and settles within a few hundredths of a second: from 200 to 140
    // Hz for variant 0, from 270 to 210 Hz for variant 2.
    phase += TWO_PI * (knock + 60.f * std::exp(-t / 0.02f)) * DT;
    // A hollow knock and the clatter of plastic, with a second bounce a moment later.
    const float bounce = t > 0.11f ? 0.45f * Envelope(t - 0.11f, 0.002f, 0.03f) : 0.f;
    out[i] = 0.9f * std::sin(phase) * Envelope(t, 0.002f, 0.05f) +
             clack.Band() * (Envelope(t, 0.001f, 0.045f) + bounce) * 1.3f;
  }
  FadeTail(out, 0.03f);
  Synth::Normalize(out, 0.6f);
  return out;
}

std::vector<float> ConcreteBreak() {
  const float length = 0.9f;
  Synth::Noise noise(0xC0C0u);
  Synth::StateVariableFilter crunch(0.8f);
  Synth::StateVariableFilter grit(0.4f);
  std::vector<float> out(Samples(length));
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    const float n = noise.Next();
    phase += TWO_PI * (48.f + 40.f * std::exp(-t / 0.06f)) * DT;
    // The crunch darkens as it fades, its cutoff sliding from 1600 Hz towards 200 Hz.
    crunch.Process(n, 1400.f * std::exp(-t / 0.35f) + 200.f);
    // Gravel trickling down after the break: noise gated by a slow flutter.
    grit.Process(n, 3200.f);
    const float trickle = t > 0.15f ? 0.3f * (0.5f + 0.5f * std::sin(TWO_PI * 23.f * t)) * std::exp(-(t - 0.15f) / 0.25f) : 0.f;
    // tanh rounds off the peaks where the layers add up, which thickens the hit and holds the sum
    // inside -1..1.
    out[i] = std::tanh(1.2f * (std::sin(phase) * Envelope(t, 0.003f, 0.16f) +
                               1.5f * crunch.Low() * Envelope(t, 0.002f, 0.2f) + grit.Band() * trickle));
  }
  FadeTail(out, 0.05f);
  Synth::Normalize(out, 0.75f);
  return out;
}

std::vector<float> Chime(const std::vector<float>& notesHz, float spacing, float ring) {
  // Leaves the last note more than four ring times to die away. Two notes at 0.06 s spacing with a
  // 0.12 s ring give 0.12 + 0.48 = 0.6 s. No notes give plain silence; `ring` must be above zero.
  const float length = spacing * static_cast<float>(notesHz.size()) + ring * 4.f;
  std::vector<float> out(Samples(length));
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    float s = 0;
    for (size_t k = 0; k < notesHz.size(); ++k) s += Bell(t - spacing * static_cast<float>(k), notesHz[k], ring);
    out[i] = s;
  }
  FadeTail(out, 0.03f);
  Synth::Normalize(out, 0.55f);
  return out;
}

std::vector<float> AbilitySparkle() {
  const float length = 0.8f;
  Synth::Noise noise(0xAB1Eu);
  Synth::StateVariableFilter air(0.3f);
  std::vector<float> out(Samples(length));
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    // A soft rising sweep under a major chord that rings on.
    phase += TWO_PI * (330.f + 660.f * std::min(1.f, t / 0.25f)) * DT;
    // The sweep climbs from 330 to 990 Hz in 0.25 s, but its envelope peaks at 0.02 s, so it is
    // already fading as it rises.
    const float sweep = 0.35f * std::sin(phase) * Envelope(t, 0.02f, 0.12f);
    air.Process(noise.Next(), 5000.f);
    const float shimmer = 0.15f * air.Band() * Envelope(t, 0.05f, 0.2f);
    // The three chord notes enter together at 0.12 s and the octave follows at 0.2 s, over the
    // fading sweep.
    const float chord = 0.5f * (Bell(t - 0.12f, 523.25f, 0.3f) + Bell(t - 0.12f, 659.25f, 0.3f) +
                                Bell(t - 0.12f, 783.99f, 0.3f) + Bell(t - 0.2f, 1046.5f, 0.25f));
    out[i] = sweep + shimmer + chord;
  }
  FadeTail(out, 0.04f);
  Synth::Normalize(out, 0.6f);
  return out;
}

const SoundGroup* Find(const char* name) {
  // The static initialiser runs once, which keeps repeated calls from adding the same clips again.
  // It makes eight clips, even if the name asked for turns out to be unknown.
  static const bool made = [] {
    SoundGroup& hit = GameSounds::GetOrCreate(BLOCK_HIT);
    for (int v = 0; v < 3; ++v) hit.Add(Synth::ToClip(std::string(BLOCK_HIT) + std::to_string(v), BlockHit(v)));
    GameSounds::GetOrCreate(CONCRETE_BREAK).Add(Synth::ToClip(CONCRETE_BREAK, ConcreteBreak()));
    // Pentatonic: cash rises a fourth, gold runs up a bright triad an octave higher.
    SoundGroup& cash = GameSounds::GetOrCreate(CASH_PICKUP);
    cash.Add(Synth::ToClip("CashPickup0", Chime({783.99f, 1046.5f}, 0.06f, 0.12f)));
    cash.Add(Synth::ToClip("CashPickup1", Chime({880.f, 1174.66f}, 0.06f, 0.12f)));
    GameSounds::GetOrCreate(GOLD_PICKUP).Add(Synth::ToClip(GOLD_PICKUP, Chime({1046.5f, 1318.51f, 1567.98f, 2093.f}, 0.055f, 0.16f)));
    GameSounds::GetOrCreate(ABILITY_PICKUP).Add(Synth::ToClip(ABILITY_PICKUP, AbilitySparkle()));
    return true;
  }();
  (void)made;
  // Compares the text, not the pointers, so a name built elsewhere also matches; `name` must not
  // be null. Checking this list first keeps other groups held by GameSounds from being returned
  // here.
  for (const char* known : {BLOCK_HIT, CONCRETE_BREAK, CASH_PICKUP, GOLD_PICKUP, ABILITY_PICKUP})
    if (std::string_view(name) == known) return GameSounds::Find(name);
  return nullptr;
}

}  // namespace Korvane::LaneObjectSounds
