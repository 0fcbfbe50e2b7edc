#include "content/audio/TrafficSynth.h"

#include <algorithm>
#include <cmath>

#include "content/audio/Synth.h"

namespace Korvane::Synth {
namespace {

constexpr float TWO_PI = 6.28318530718f;
constexpr float DT = 1.f / SAMPLE_RATE;

size_t Samples(float seconds) { return static_cast<size_t>(seconds * SAMPLE_RATE); }

// A band-limited buzz: the first few odd and even partials of a sawtooth, softer than the real one.
float Buzz(float phase, int partials) {
  float s = 0;
  for (int k = 1; k <= partials; ++k) s += std::sin(phase * static_cast<float>(k)) / static_cast<float>(k);
  return s;
}

// 0 before `attack`, rising to 1 over it, and down to 0 over the last `release` of `length`.
float Envelope(float t, float length, float attack, float release) {
  if (t < attack) return t / attack;
  if (t > length - release) return std::max(0.f, (length - t) / release);
  return 1.f;
}

}  // namespace

std::vector<float> Siren() {
  // Both notes hold a whole number of cycles in their half second, so each ends where it began
  // and the two-second loop has no seam.
  constexpr float HIGH = 960.f, LOW = 720.f, HALF = 0.5f;
  std::vector<float> out(Samples(4 * HALF));
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    const int note = static_cast<int>(t / HALF);
    const float f = note % 2 == 0 ? HIGH : LOW;
    phase += TWO_PI * f * DT;
    if (phase > TWO_PI) phase -= TWO_PI;
    // A short glide at each change keeps the switch from clicking.
    const float local = t - static_cast<float>(note) * HALF;
    const float edge = std::min(1.f, std::min(local, HALF - local) / 0.012f);
    out[i] = std::tanh(0.9f * Buzz(phase, 5)) * (0.55f + 0.45f * edge);
  }
  Normalize(out, 0.55f);
  return out;
}

std::vector<float> Horn() {
  constexpr float LENGTH = 0.42f;
  std::vector<float> out(Samples(LENGTH));
  float a = 0, b = 0;
  StateVariableFilter filter(0.6f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    a += TWO_PI * 415.f * DT;
    b += TWO_PI * 523.f * DT;
    const float tone = Buzz(a, 6) + 0.8f * Buzz(b, 6);
    filter.Process(tone, 2400.f);
    out[i] = std::tanh(1.2f * filter.Low()) * Envelope(t, LENGTH, 0.015f, 0.06f);
  }
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> TrainRumble() {
  constexpr float LENGTH = 2.f;
  constexpr size_t FADE = 1800;  // under 0.1 s: no knock falls in the stretch past the end
  // Wheel sets pass a rail joint once a second, each a close pair of knocks.
  constexpr float CLACKS[] = {0.10f, 0.24f, 1.10f, 1.24f};
  Noise noise(0x7A11u);
  StateVariableFilter low(0.9f), knock(0.4f);
  const size_t length = Samples(LENGTH);
  std::vector<float> generated(length + FADE);
  for (size_t i = 0; i < generated.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    low.Process(noise.Next(), 140.f);
    // Both hum partials hold whole cycles in the loop.
    const float rumble = low.Low() * 2.2f + 0.25f * std::sin(TWO_PI * 31.f * t) + 0.12f * std::sin(TWO_PI * 47.f * t);
    float clack = 0;
    for (float c : CLACKS)
      if (t >= c && t < c + 0.09f) clack += std::exp(-(t - c) / 0.018f) * std::sin(TWO_PI * 180.f * (t - c));
    knock.Process(clack, 900.f);
    generated[i] = std::tanh(rumble + 0.9f * knock.Band());
  }
  // The stretch past the end blends into the head, so the last sample runs on into the first.
  std::vector<float> out(generated.begin(), generated.begin() + static_cast<std::ptrdiff_t>(length));
  for (size_t k = 0; k < FADE; ++k) {
    const float w = static_cast<float>(k) / FADE;
    out[k] = generated[k] * w + generated[length + k] * (1.f - w);
  }
  Normalize(out, 0.5f);
  return out;
}

std::vector<float> TrainHorn() {
  constexpr float LENGTH = 1.4f;
  constexpr float NOTES[] = {277.2f, 349.2f, 415.3f};
  std::vector<float> out(Samples(LENGTH));
  float phases[3] = {0, 0, 0};
  StateVariableFilter filter(0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * DT;
    float s = 0;
    for (int k = 0; k < 3; ++k) {
      phases[k] += TWO_PI * NOTES[k] * (1.f + 0.003f * std::sin(TWO_PI * 5.f * t + static_cast<float>(k))) * DT;
      s += Buzz(phases[k], 7);
    }
    filter.Process(s, 1800.f);
    out[i] = std::tanh(0.8f * filter.Low()) * Envelope(t, LENGTH, 0.12f, 0.35f);
  }
  Normalize(out, 0.6f);
  return out;
}

}  // namespace Korvane::Synth
