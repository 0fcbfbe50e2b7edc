/*
 * Computes the ability sounds sample by sample and registers them as sound groups on the first
 * call to Find, which afterwards only looks them up. The two sustained sounds are cut to a length
 * in which each tone completes whole periods, so they can repeat without a click. The others shape
 * tones and filtered noise with decaying envelopes, fade their last samples to zero and are then
 * normalised. Variants of a sound differ in noise seed and in pitch or timing.
 */
#include "content/abilities/AbilitySounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/audio/GameSounds.h"
#include "content/audio/Synth.h"

namespace Korvane::AbilitySounds {
namespace {

constexpr float TWO_PI = 6.28318531f;
constexpr float DT = 1.f / Synth::SAMPLE_RATE;

size_t Samples(float seconds) { return static_cast<size_t>(seconds * Synth::SAMPLE_RATE); }

// Rises in a straight line to 1 over attack, then falls to about 0.37 of its value every decay
// seconds. With 0.002 and 0.07 it peaks at 2 ms and is at 0.37 by 72 ms.
float Envelope(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Works backwards from the last sample, which is multiplied by 0. The length is capped at the
// sound's own, and an empty sound skips the loop and its division.
void FadeTail(std::vector<float>& s, float seconds) {
  const size_t n = std::min(s.size(), Samples(seconds));
  for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// A loop of whole periods of `hz` over `seconds`, so its end meets its start without a step.
size_t LoopLength(float seconds, float hz) {
  // Rounds to whole periods first, then converts to samples: 1.01 s at 3 Hz is 3.03 periods, so 3,
  // which last 1 s.
  const float periods = std::round(seconds * hz);
  return static_cast<size_t>(std::round(periods / hz * Synth::SAMPLE_RATE));
}

}  // namespace

std::vector<float> ShieldHum() {
  // Two detuned low tones and a fifth, with a slow shimmer; every part has whole periods in the loop.
  const size_t n = LoopLength(2.f, 1.f);
  std::vector<float> out(n);
  // Taken from the sample count, not the requested time, since the tones must fit the loop as it
  // really is.
  const float seconds = static_cast<float>(n) * DT;
  // Each frequency is moved to a whole number of cycles per loop: 110 and 111 Hz make 220 and 222
  // in 2 s. Their difference beats once a second, so the beat closes with the loop too.
  const float f1 = std::round(110.f * seconds) / seconds, f2 = std::round(111.f * seconds) / seconds;
  const float f3 = std::round(165.f * seconds) / seconds, wobble = std::round(3.f * seconds) / seconds;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) * DT;
    // Swings the level between 0.5 and 1.
    const float shimmer = 0.75f + 0.25f * std::sin(TWO_PI * wobble * t);
    out[i] = shimmer * (0.5f * std::sin(TWO_PI * f1 * t) + 0.4f * std::sin(TWO_PI * f2 * t) +
                        0.18f * std::sin(TWO_PI * f3 * t) + 0.06f * std::sin(TWO_PI * 4.f * f1 * t));
  }
  Synth::Normalize(out, 0.35f);
  return out;
}

std::vector<float> ShieldHit() {
  const float length = 0.45f;
  // A fixed seed, so the same noise is asked for on every run.
  Synth::Noise noise(0x5A1Du);
  Synth::StateVariableFilter fizz(0.35f);
  std::vector<float> out(Samples(length));
  // The pitch changes with time, so the phase is summed step by step; multiplying the current
  // frequency by t would bend the sweep. It starts at 1580 Hz and is near 695 after 0.06 s.
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    // An electric zap falling in pitch over a low thud, with crackle.
    phase += TWO_PI * (1400.f * std::exp(-t / 0.06f) + 180.f) * DT;
    // The filter advances once per sample, before its band output is read below.
    fizz.Process(noise.Next(), 4200.f);
    const float thud = std::sin(TWO_PI * 70.f * t) * Envelope(t, 0.002f, 0.07f);
    out[i] = 0.55f * std::sin(phase) * Envelope(t, 0.002f, 0.12f) + 0.6f * thud +
             0.35f * fizz.Band() * Envelope(t, 0.001f, 0.09f);
  }
  // The envelopes only approach zero, so without the fade the cut at the end would click.
  FadeTail(out, 0.04f);
  Synth::Normalize(out, 0.6f);
  return out;
}

std::vector<float> MagnetPull() {
  // A wavering electric drone: a low saw-like tone whose brightness swells twice a second.
  const size_t n = LoopLength(1.f, 1.f);
  std::vector<float> out(n);
  const float seconds = static_cast<float>(n) * DT;
  const float base = std::round(92.f * seconds) / seconds, swell = std::round(2.f * seconds) / seconds;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) * DT;
    const float bright = 0.5f + 0.5f * std::sin(TWO_PI * swell * t);
    float s = 0;
    // Six harmonics at 1/k strength. The first stays constant while the rest swing between 0.3 and
    // 1 of their share with bright. Multiples of a whole-period base are whole too, so the loop
    // still closes.
    for (int k = 1; k <= 6; ++k)
      s += std::sin(TWO_PI * base * static_cast<float>(k) * t) / static_cast<float>(k) *
           (k == 1 ? 1.f : 0.3f + 0.7f * bright);
    out[i] = s * (0.8f + 0.2f * bright);
  }
  Synth::Normalize(out, 0.3f);
  return out;
}

std::vector<float> RocketLaunch() {
  const float length = 0.9f;
  Synth::Noise noise(0x70C4u);
  // Its frequency falls from 3000 towards 400 and passes about 1356 after half a second.
  Synth::StateVariableFilter roar(0.6f);
  std::vector<float> out(Samples(length));
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    // A pop, then a rushing roar whose pitch falls as the rocket leaves.
    roar.Process(noise.Next(), 2600.f * std::exp(-t / 0.5f) + 400.f);
    const float pop = std::sin(TWO_PI * 95.f * t) * Envelope(t, 0.002f, 0.04f);
    // The roar takes 20 ms to rise against 2 ms for the pop, so the pop is heard first.
    out[i] = 0.7f * pop + 1.2f * roar.Band() * Envelope(t, 0.02f, 0.35f);
  }
  FadeTail(out, 0.08f);
  Synth::Normalize(out, 0.6f);
  return out;
}

std::vector<float> Explosion(int variant) {
  const float length = 1.6f;
  // The multiplier gives each variant its own seed and so different noise.
  Synth::Noise noise(0xB00Bu + static_cast<uint32_t>(variant) * 104729u);
  Synth::StateVariableFilter body(0.9f);
  Synth::StateVariableFilter debris(0.4f);
  std::vector<float> out(Samples(length));
  float phase = 0;
  // The resting pitch of the boom, 42 Hz for variant 0 and 48 for variant 1; it starts 60 Hz
  // higher.
  const float low = 42.f + 6.f * static_cast<float>(variant);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    const float n = noise.Next();
    // A deep boom, a roar of noise closing down, and bits clattering back for a moment.
    phase += TWO_PI * (low + 60.f * std::exp(-t / 0.05f)) * DT;
    body.Process(n, 1800.f * std::exp(-t / 0.3f) + 150.f);
    debris.Process(n, 3000.f);
    // Keeps only the positive halves of a 17 Hz sine, which makes 17 separate bursts a second,
    // starting at 0.25 s and dying away.
    const float rattle =
        t > 0.25f ? 0.25f * std::max(0.f, std::sin(TWO_PI * 17.f * t)) * std::exp(-(t - 0.25f) / 0.3f) : 0.f;
    // tanh holds the sum within -1 and 1 and rounds off the loud start instead of clipping it.
    out[i] = std::tanh(1.4f * (std::sin(phase) * Envelope(t, 0.003f, 0.35f) +
                               1.6f * body.Low() * Envelope(t, 0.002f, 0.45f) + debris.Band() * rattle));
  }
  FadeTail(out, 0.1f);
  Synth::Normalize(out, 0.8f);
  return out;
}

std::vector<float> BoxBreak(int variant) {
  const float length = 0.5f;
  Synth::Noise noise(0xB0C5u + static_cast<uint32_t>(variant) * 7907u);
  Synth::StateVariableFilter crack(0.25f);
  Synth::StateVariableFilter knock(0.5f);
  std::vector<float> out(Samples(length));
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    const float n = noise.Next();
    // A dry crack of wood, then planks knocking as they fall.
    crack.Process(n, 2400.f + 400.f * static_cast<float>(variant));
    knock.Process(n, 600.f);
    float planks = 0;
    for (int k = 0; k < 3; ++k) {
      // For variant 0 the planks land at 0.08, 0.17 and 0.26 s; each further variant shifts all
      // three by 0.02 s.
      const float at = 0.08f + 0.09f * static_cast<float>(k) + 0.02f * static_cast<float>(variant);
      if (t > at) planks += 0.5f * Envelope(t - at, 0.001f, 0.025f);
    }
    // The knock also sounds at once with the crack, through the added envelope, before the planks
    // begin.
    out[i] = 1.2f * crack.Band() * Envelope(t, 0.001f, 0.03f) + knock.Band() * (planks + Envelope(t, 0.002f, 0.06f));
  }
  FadeTail(out, 0.04f);
  Synth::Normalize(out, 0.6f);
  return out;
}

const SoundGroup* Find(const char* name) {
  // A static initialiser runs once, even with concurrent first calls. That first call makes all
  // six groups, whatever name was asked for, and bears the whole cost of synthesis.
  static const bool made = [] {
    GameSounds::GetOrCreate(FORCE_FIELD_HUM).Add(Synth::ToClip(FORCE_FIELD_HUM, ShieldHum()));
    GameSounds::GetOrCreate(FORCE_FIELD_HIT).Add(Synth::ToClip(FORCE_FIELD_HIT, ShieldHit()));
    GameSounds::GetOrCreate(MAGNET_PULL).Add(Synth::ToClip(MAGNET_PULL, MagnetPull()));
    GameSounds::GetOrCreate(ROCKET_LAUNCH).Add(Synth::ToClip(ROCKET_LAUNCH, RocketLaunch()));
    SoundGroup& boom = GameSounds::GetOrCreate(ROCKET_EXPLOSION);
    for (int v = 0; v < 2; ++v)
      boom.Add(Synth::ToClip(std::string(ROCKET_EXPLOSION) + std::to_string(v), Explosion(v)));
    SoundGroup& box = GameSounds::GetOrCreate(BOX_BREAK);
    for (int v = 0; v < 3; ++v) box.Add(Synth::ToClip(std::string(BOX_BREAK) + std::to_string(v), BoxBreak(v)));
    return true;
  }();
  (void)made;
  // Only this file's names are answered; another name gives null even if GameSounds holds it. The
  // name itself must not be null, as it is read as a string.
  for (const char* known : {FORCE_FIELD_HUM, FORCE_FIELD_HIT, MAGNET_PULL, ROCKET_LAUNCH, ROCKET_EXPLOSION, BOX_BREAK})
    if (std::string_view(name) == known) return GameSounds::Find(name);
  return nullptr;
}

}  // namespace Korvane::AbilitySounds
