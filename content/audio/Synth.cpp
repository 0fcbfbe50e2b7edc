/*
 * Provides the noise source, filter, level scaling and clip wrapping that generators build on, and
 * makes the engine, lane change, crash, wheel and tyre sounds with them. Each generator steps
 * through time one sample at a time, feeds its filters once per sample, mixes the outputs and
 * normalises the result last. Noise and filters carry state from sample to sample, so the order
 * and number of calls shape the sound. Loops close in one of two ways: whole cycles for pure
 * tones, or a crossfade where noise is involved.
 */
#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Synth {
namespace {

constexpr float TWO_PI = 6.28318530718f;
constexpr float DT = 1.f / SAMPLE_RATE;

size_t Samples(float seconds) { return static_cast<size_t>(seconds * SAMPLE_RATE); }

// A quick rise and an exponential fall, so no sound starts with a click.
float AttackDecay(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Joins the end of a sound onto its start: the last `fade` samples of an extra stretch blend into
// the head, so sample L-1 is followed by what would have followed it.
std::vector<float> MakeLoop(const std::vector<float>& generated, size_t length) {
  // `generated` must be at least `length` long, or this subtraction wraps round, and the extra
  // stretch must not exceed `length`.
  const size_t fade = generated.size() - length;
  std::vector<float> out(generated.begin(), generated.begin() + static_cast<std::ptrdiff_t>(length));
  for (size_t i = 0; i < fade; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(fade);
    // At i = 0 the weight is 0, so out[0] is generated[length], the natural successor of the last
    // sample. The weight then moves over to the original head, which is back in full once the fade
    // is done.
    out[i] = generated[i] * w + generated[length + i] * (1.f - w);
  }
  return out;
}

}  // namespace

float Noise::Next() {
  // A 32-bit xorshift step. Zero would map to zero for ever, which is why the constructor replaces
  // a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Dividing by 2^31 maps the state to 0..2 before the shift down; a state of 2^31 gives 0.
  return static_cast<float>(state_) / 2147483648.f - 1.f;
}

void StateVariableFilter::Process(float input, float cutoffHz) {
  // The cutoff is held to a fifth of the sample rate, 4410 Hz, because this filter form becomes
  // unstable when its coefficient grows too large. A request for 5000 Hz therefore runs at 4410
  // Hz.
  float f = 2.f * std::sin(3.14159265f * std::min(cutoffHz, SAMPLE_RATE * 0.2f) / SAMPLE_RATE);
  // The order matters: low takes the previous band, high takes the new low, and band takes the new
  // high. Low, Band and High then describe this sample until the next call.
  low_ += f * band_;
  high_ = input - low_ - damping_ * band_;
  band_ += f * high_;
}

void Normalize(std::vector<float>& samples, float peak) {
  float m = 0;
  for (float s : samples) m = std::max(m, std::fabs(s));
  // Silence has no peak to scale from and would divide by zero.
  if (m <= 0) return;
  // Works both ways: with a target of 0.5, a peak of 2 is scaled by 0.25 and a peak of 0.1 by 5.
  float k = peak / m;
  for (float& s : samples) s *= k;
}

AudioClipPtr ToClip(std::string name, const std::vector<float>& samples) {
  return AudioClip::FromFloats(std::move(name), samples, 1, SAMPLE_RATE);
}

std::vector<float> EngineHum() {
  // Every partial has a whole number of cycles per second, so one second loops without a seam.
  constexpr float BASE = 55.f;
  std::vector<float> out(Samples(1.f));
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) * DT;
    float w = TWO_PI * BASE * t;
    float tone = 0.50f * std::sin(w) + 0.32f * std::sin(2 * w + 0.6f) + 0.20f * std::sin(3 * w + 1.1f) +
                 0.12f * std::sin(4 * w + 2.0f) + 0.07f * std::sin(6 * w + 0.3f) + 0.04f * std::sin(8 * w + 1.7f);
    // The slow wobble of cylinders firing a little unevenly.
    float wobble = 1.f + 0.12f * std::sin(TWO_PI * 11.f * t) + 0.08f * std::sin(TWO_PI * 7.f * t + 1.f);
    // The wobble rates, 11 and 7 Hz, are whole numbers too, and tanh depends only on the current
    // sample, so neither breaks the loop. A fractional rate would leave a seam.
    out[i] = std::tanh(1.3f * tone * wobble);
  }
  Normalize(out, 0.5f);
  return out;
}

std::vector<float> LaneWhoosh() {
  constexpr float LENGTH = 0.42f;
  Noise noise(0x51A7u);
  StateVariableFilter filter(0.5f);
  std::vector<float> out(Samples(LENGTH));
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) * DT;
    float x = t / LENGTH;
    // Sweeps from 350 Hz up to 1950 Hz at about 0.18 s and is back at 350 Hz by 87% of the clip.
    float cutoff = 350.f + 1600.f * std::sin(3.14159265f * std::min(1.f, x * 1.15f));
    filter.Process(noise.Next(), cutoff);
    // The squared sine is zero at both ends, so the clip needs no extra fade.
    float envelope = std::pow(std::sin(3.14159265f * x), 2.f) * (1.f - 0.3f * x);
    out[i] = filter.Band() * envelope;
  }
  Normalize(out, 0.55f);
  return out;
}

std::vector<float> Crash() {
  constexpr float LENGTH = 1.1f;
  Noise noise(0xC4A5u);
  Noise debrisTimes(0xDEB7u);
  StateVariableFilter crunch(0.9f);
  StateVariableFilter tinkle(0.3f);
  std::vector<float> out(Samples(LENGTH));
  // Debris: short high ticks scattered over the tail.
  constexpr int DEBRIS = 9;
  float debrisAt[DEBRIS];
  // Spreads the ticks between 0.12 s and 0.67 s. A generator of their own means that changing
  // their number leaves the main noise as it is.
  for (int k = 0; k < DEBRIS; ++k) debrisAt[k] = 0.12f + 0.55f * (0.5f + 0.5f * debrisTimes.Next());
  float thumpPhase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) * DT;
    float thumpHz = 35.f + 45.f * std::exp(-t / 0.08f);
    thumpPhase += TWO_PI * thumpHz * DT;
    float thump = std::sin(thumpPhase) * AttackDecay(t, 0.003f, 0.2f);
    float n = noise.Next();
    crunch.Process(n, 2600.f * std::exp(-t / 0.5f) + 300.f);
    float body = crunch.Low() * AttackDecay(t, 0.002f, 0.22f) * 1.4f;
    // The partials are not multiples of one another, which sounds like metal and not like a note.
    // Higher ones die faster.
    float clank = 0.25f * std::sin(TWO_PI * 331.f * t) * std::exp(-t / 0.30f) +
                  0.18f * std::sin(TWO_PI * 517.f * t + 0.4f) * std::exp(-t / 0.22f) +
                  0.12f * std::sin(TWO_PI * 873.f * t + 1.3f) * std::exp(-t / 0.15f) +
                  0.08f * std::sin(TWO_PI * 1291.f * t + 2.1f) * std::exp(-t / 0.10f);
    float debris = 0;
    for (float at : debrisAt)
      if (t >= at && t < at + 0.03f) debris += std::exp(-(t - at) / 0.008f);
    // Ticks that overlap add up in `debris`, and between ticks the filter is fed zeros so it can
    // ring out.
    tinkle.Process(n * debris, 3800.f);
    float s = 1.1f * thump + body + clank * AttackDecay(t, 0.002f, 0.5f) + 0.6f * tinkle.Band();
    // The last 50 ms fade out so the clip never ends on a step.
    float tail = std::min(1.f, (LENGTH - t) / 0.05f);
    // The fade comes after tanh, so it scales the finished wave evenly down to zero.
    out[i] = std::tanh(1.5f * s) * tail;
  }
  Normalize(out, 0.85f);
  return out;
}

std::vector<float> WheelGrind() {
  constexpr float LENGTH = 0.6f, FADE = 0.08f;
  Noise noise(0x6A1Du);
  StateVariableFilter scrape(0.35f);
  StateVariableFilter rumble(0.8f);
  // Noise never repeats on cue, and the 3 Hz sweep makes 1.8 cycles in 0.6 s, so whole cycles
  // cannot close this loop. The extra 0.08 s is material for the crossfade.
  std::vector<float> generated(Samples(LENGTH + FADE));
  for (size_t i = 0; i < generated.size(); ++i) {
    float t = static_cast<float>(i) * DT;
    float n = noise.Next();
    scrape.Process(n, 2300.f + 500.f * std::sin(TWO_PI * 3.f * t));
    rumble.Process(n, 180.f);
    float chatter = 0.65f + 0.35f * std::sin(TWO_PI * 37.f * t) * std::sin(TWO_PI * 5.f * t + 0.7f);
    float squeal = 0.12f * std::sin(TWO_PI * 2110.f * t + 0.8f * std::sin(TWO_PI * 6.f * t));
    generated[i] = (scrape.Band() * chatter + 0.8f * rumble.Low() + squeal);
  }
  std::vector<float> out = MakeLoop(generated, Samples(LENGTH));
  // Scaled after the join, since blending changes the levels at the head.
  Normalize(out, 0.5f);
  return out;
}

std::vector<float> TyreBurst() {
  constexpr float LENGTH = 0.6f;
  Noise noise(0x7B57u);
  StateVariableFilter hiss(0.6f);
  std::vector<float> out(Samples(LENGTH));
  float popPhase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) * DT;
    float n = noise.Next();
    // Raw noise, unfiltered, keeps the bang sharp; it peaks within a millisecond.
    float bang = n * AttackDecay(t, 0.0008f, 0.012f) * 1.6f;
    popPhase += TWO_PI * (70.f + 60.f * std::exp(-t / 0.03f)) * DT;
    float pop = std::sin(popPhase) * AttackDecay(t, 0.001f, 0.06f);
    // The cutoff falls from 4200 to 1700 Hz as the air runs out.
    hiss.Process(n, 4200.f - 2500.f * t / LENGTH);
    float flap = 0.75f + 0.25f * std::sin(TWO_PI * 18.f * t);
    float air = hiss.High() * AttackDecay(t, 0.01f, 0.16f) * 0.45f * flap;
    float tail = std::min(1.f, (LENGTH - t) / 0.04f);
    out[i] = std::tanh(bang + pop + air) * tail;
  }
  Normalize(out, 0.8f);
  return out;
}

}  // namespace Korvane::Synth
