/*
 * Builds the garage's sounds sample by sample and wraps them in clips. A generator sizes its
 * buffer from a length in seconds, fills it from oscillators, filtered noise and envelopes, and
 * ends with Synth::Normalize, so the gains inside its loop only set the balance between layers.
 * The reveals mix by adding notes into one buffer, while the other sounds write each sample once.
 * The clip functions at the end run the generators on their first call and return the same cached
 * clips afterwards.
 */
#include "content/audio/GarageSynth.h"

#include <algorithm>
#include <cmath>

#include "content/audio/Synth.h"

namespace Korvane::GarageSynth {
namespace {

using Synth::SAMPLE_RATE;
constexpr float TWO_PI = 6.28318530718f;
constexpr float DT = 1.f / SAMPLE_RATE;

// Truncates to whole samples: 0.5 s at 22050 Hz gives 11025.
size_t Samples(float seconds) { return static_cast<size_t>(seconds * SAMPLE_RATE); }

// Rises in a straight line to 1 at `attack`, then drops to about 0.37 of its level with every
// further `decay` seconds. Both branches meet at 1, so there is no jump between them. `decay` is a
// divisor and must be above zero.
float Envelope(float t, float attack, float decay) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); }

// A bell-like tone: a sine with a quieter octave, struck at `start`.
void Bell(std::vector<float>& out, float start, float hz, float gain, float decay) {
  // A start beyond the buffer adds nothing, and a note still ringing at the end is cut off there.
  // Samples are added, not assigned, so overlapping notes keep each other's sound.
  const size_t from = Samples(start);
  for (size_t i = from; i < out.size(); ++i) {
    const float t = static_cast<float>(i - from) * DT;
    const float e = Envelope(t, 0.004f, decay);
    out[i] += gain * e * (std::sin(TWO_PI * hz * t) + 0.3f * std::sin(TWO_PI * 2.f * hz * t));
  }
}

// The opening pop: a short downward pitch sweep with a breath of noise.
void Pop(std::vector<float>& out, uint32_t seed) {
  Synth::Noise noise(seed);
  float phase = 0;
  for (size_t i = 0; i < Samples(0.12f) && i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    // The pitch changes with time, so phase is summed step by step to keep the wave continuous. It
    // falls from 520 Hz to about 208 Hz at 0.12 s.
    phase += TWO_PI * (520.f - 2600.f * t) * DT;
    out[i] += 0.5f * Envelope(t, 0.002f, 0.03f) * std::sin(phase) + 0.15f * Envelope(t, 0.001f, 0.015f) * noise.Next();
  }
}

}  // namespace

std::vector<float> DoorRoll() {
  std::vector<float> out(Samples(1.3f));
  Synth::Noise noise(0xD00Du);
  Synth::StateVariableFilter rumble(0.9f), clatter(0.35f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    // Full level is reached at 0.08 s and held until 0.95 s, then the last 0.35 s fade to zero.
    const float swell = std::min(t / 0.08f, 1.f) * std::clamp((1.3f - t) / 0.35f, 0.f, 1.f);
    const float n = noise.Next();
    rumble.Process(n, 140.f);
    // Each slat passing the drum gives a click; they come faster as the door speeds up.
    const float rate = 11.f + 7.f * std::min(t, 1.f);
    // The fraction of t * rate is the position within one slat's cycle. At t = 0.5 the product is
    // 14.5 * 0.5 = 7.25, a quarter of the way through, where the click has already died to
    // exp(-10).
    const float slat = std::fmod(t * rate, 1.f);
    const float click = std::exp(-slat * 40.f);
    clatter.Process(n * click, 2200.f);
    out[i] = swell * (0.9f * rumble.Low() + 0.55f * clatter.Band() + 0.08f * std::sin(TWO_PI * 55.f * t));
  }
  Synth::Normalize(out, 0.7f);
  return out;
}

std::vector<float> Reveal() {
  std::vector<float> out(Samples(1.0f));
  Pop(out, 0xBEEFu);
  // A major-pentatonic run upwards (C, D, E, G, C).
  const float notes[] = {523.25f, 587.33f, 659.25f, 783.99f, 1046.5f};
  // Notes start 55 ms apart, from 0.06 s to 0.28 s, and each rings longer than the one before:
  // decay grows from 0.22 s to 0.42 s, so the top note lingers.
  for (int k = 0; k < 5; ++k) Bell(out, 0.06f + 0.055f * static_cast<float>(k), notes[k], 0.22f, 0.22f + 0.05f * k);
  Synth::Normalize(out, 0.75f);
  return out;
}

std::vector<float> RareReveal() {
  std::vector<float> out(Samples(1.7f));
  Pop(out, 0xFACEu);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f, 1568.f};
  // Six notes start between 0.05 s and 0.30 s, ahead of the first shimmer bell at 0.35 s.
  for (int k = 0; k < 6; ++k) Bell(out, 0.05f + 0.05f * static_cast<float>(k), notes[k], 0.2f, 0.3f + 0.06f * k);
  // A shimmer: quick high bells spread over the tail.
  Synth::Noise pick(0x51A7u);
  for (int k = 0; k < 14; ++k) {
    const float at = 0.35f + 0.07f * static_cast<float>(k);
    // Maps the noise from -1..1 to 0..1, which puts each bell between 2093 Hz and about 3140 Hz.
    // The fixed seed keeps the scatter the same.
    const float hz = 2093.f * (1.f + 0.5f * (pick.Next() * 0.5f + 0.5f));
    Bell(out, at, hz, 0.05f, 0.12f);
  }
  Synth::Normalize(out, 0.75f);
  return out;
}

std::vector<float> Drill(int variant) {
  // Any variant other than 0 gets the second set of values, here and below.
  const float length = variant == 0 ? 0.75f : 0.9f;
  std::vector<float> out(Samples(length));
  Synth::Noise noise(variant == 0 ? 0xD411u : 0xD412u);
  Synth::StateVariableFilter grit(0.5f);
  const float base = variant == 0 ? 170.f : 140.f;
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    // Two bites: the motor spins up, bogs down under load, spins up again.
    const float bite = variant == 0 ? std::sin(3.14159265f * (t / length) * 2.f) : std::sin(3.14159265f * (t / length) * 3.f);
    // With `bite` in -1..1 the pitch runs from 1.1 to 2.1 times `base`: 187 to 357 Hz for variant
    // 0.
    const float hz = base * (1.6f + 0.5f * bite);
    phase += TWO_PI * hz * DT;
    float motor = 0;
    // Harmonics at 1/h strength approximate a sawtooth, which gives the motor its buzz.
    for (int h = 1; h <= 5; ++h) motor += std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
    grit.Process(noise.Next(), 3000.f);
    const float fade = std::min(t / 0.03f, 1.f) * std::clamp((length - t) / 0.08f, 0.f, 1.f);
    // The grit uses the size of `bite` without its sign, so it is loudest at both the highest and
    // the lowest motor pitch.
    out[i] = fade * (0.35f * motor + 0.18f * grit.Band() * (0.5f + 0.5f * std::fabs(bite)));
  }
  Synth::Normalize(out, 0.45f);  // a steady whine reads loud: kept under the reveal chime
  return out;
}

std::vector<float> Spray(int variant) {
  const float length = variant == 0 ? 0.8f : 1.0f;
  std::vector<float> out(Samples(length));
  Synth::Noise noise(variant == 0 ? 0x5B4Au : 0x5B4Bu);
  Synth::StateVariableFilter hiss(0.6f), rattle(0.25f);
  const float rattleEnd = 0.22f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    const float n = noise.Next();
    float s = 0;
    if (t < rattleEnd) {
      // The ball in the can: a few knocks.
      const float knock = std::exp(-std::fmod(t * 18.f, 1.f) * 25.f);
      // The knock cycle runs 18 times a second, so four knocks start before 0.22 s: at 0, 0.056,
      // 0.111 and 0.167 s.
      rattle.Process(n * knock, 1500.f);
      s += 0.8f * rattle.Band();
    } else {
      const float u = t - rattleEnd;
      hiss.Process(n, variant == 0 ? 5200.f : 4300.f);
      // Timed from the end of the rattle, so the hiss opens from silence over 40 ms and closes
      // over the last 0.12 s.
      const float env = std::min(u / 0.04f, 1.f) * std::clamp((length - t) / 0.12f, 0.f, 1.f);
      s += env * (0.6f * hiss.High() + 0.25f * hiss.Band());
    }
    out[i] = s;
  }
  Synth::Normalize(out, 0.55f);
  return out;
}

std::vector<float> Tap() {
  std::vector<float> out(Samples(0.09f));
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    // By 0.09 s the envelope is below 0.01, so the tap needs no separate fade.
    out[i] = Envelope(t, 0.002f, 0.018f) * std::sin(TWO_PI * 1200.f * t);
  }
  Synth::Normalize(out, 0.4f);
  return out;
}

const AudioClipPtr& DoorRollClip() {
  // A function-local static is built once, even when threads race to the first call. That first
  // call pays for the whole synthesis.
  static const AudioClipPtr c = Synth::ToClip("GarageDoorRoll", DoorRoll());
  return c;
}
const AudioClipPtr& RevealClip() {
  static const AudioClipPtr c = Synth::ToClip("UnlockReveal", Reveal());
  return c;
}
const AudioClipPtr& RareRevealClip() {
  static const AudioClipPtr c = Synth::ToClip("UnlockRareReveal", RareReveal());
  return c;
}
const std::vector<AudioClipPtr>& DrillClips() {
  // The index in the list equals the variant number.
  static const std::vector<AudioClipPtr> c{Synth::ToClip("Drill1", Drill(0)), Synth::ToClip("Drill2", Drill(1))};
  return c;
}
const std::vector<AudioClipPtr>& SprayClips() {
  static const std::vector<AudioClipPtr> c{Synth::ToClip("Spray1", Spray(0)), Synth::ToClip("Spray2", Spray(1))};
  return c;
}
const AudioClipPtr& TapClip() {
  static const AudioClipPtr c = Synth::ToClip("CustomiseTap", Tap());
  return c;
}

}  // namespace Korvane::GarageSynth
