// The game's small synthesiser: every sound is made in code from oscillators, noise, filters and
// envelopes, so the game ships no audio files. Output is mono float samples in -1..1 at SAMPLE_RATE.
// Noise comes from a local generator seeded per sound: the clips are content, identical on every
// start, and making them never draws from the game's shared generator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Korvane::Synth {

constexpr int SAMPLE_RATE = 22050;

// A seamless one-second loop of a low engine; the source's pitch raises it with speed.
std::vector<float> EngineHum();
// A soft rush of air that swells and fades, for a lane change.
std::vector<float> LaneWhoosh();
// A heavy hit: low thump, crunching noise, metal clanks and falling debris.
std::vector<float> Crash();
// A seamless loop of metal scraping on asphalt, for a wheel without its tyre.
std::vector<float> WheelGrind();
// A sharp bang followed by escaping air.
std::vector<float> TyreBurst();

// Scales the samples so the largest magnitude is `peak` (no change for silence).
void Normalize(std::vector<float>& samples, float peak);
// The samples as a mono clip at SAMPLE_RATE.
AudioClipPtr ToClip(std::string name, const std::vector<float>& samples);

// Building blocks, exposed for sounds that later parts of the game add.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();  // uniform in -1..1

 private:
  uint32_t state_;
};

// Chamberlin state-variable filter; cutoff may change per sample for sweeps.
class StateVariableFilter {
 public:
  explicit StateVariableFilter(float damping = 0.7f) : damping_(damping) {}
  void Process(float input, float cutoffHz);
  float Low() const { return low_; }
  float Band() const { return band_; }
  float High() const { return high_; }

 private:
  float damping_;
  float low_ = 0, band_ = 0, high_ = 0;
};

}  // namespace Korvane::Synth
