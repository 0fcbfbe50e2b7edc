#include "content/fx/Music.h"

#include <array>
#include <cmath>
#include <future>
#include <mutex>

#include "content/audio/Synth.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Korvane::Music {

namespace {

constexpr float TWO_PI = 6.28318530718f;
constexpr float BEAT = 0.5f;  // seconds
constexpr int BEATS = 16;     // four bars of four
constexpr float DT = 1.f / Synth::SAMPLE_RATE;

float Hz(int midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }

// A voice written into the loop by time, wrapping past the end so the join has no seam.
class LoopWriter {
 public:
  explicit LoopWriter(std::vector<float>& out) : out_(out) {}
  template <class F>
  void Note(float start, float length, F sample) {
    const size_t n = out_.size();
    const size_t first = static_cast<size_t>(start * Synth::SAMPLE_RATE);
    const size_t count = static_cast<size_t>(length * Synth::SAMPLE_RATE);
    for (size_t i = 0; i < count; ++i) out_[(first + i) % n] += sample(static_cast<float>(i) * DT);
  }

 private:
  std::vector<float>& out_;
};

// Chords of C major pentatonic colour: C, A minor, F, G (MIDI notes, root first).
constexpr std::array<std::array<int, 3>, 4> CHORDS{{{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}}};
// The arpeggio walks the pentatonic scale above each chord root.
constexpr std::array<int, 8> ARP_STEPS{0, 7, 12, 16, 19, 16, 12, 7};

}  // namespace

std::vector<float> LoopSamples() {
  std::vector<float> out(static_cast<size_t>(BEAT * BEATS * Synth::SAMPLE_RATE), 0.f);
  LoopWriter w(out);
  for (int bar = 0; bar < 4; ++bar) {
    const auto& chord = CHORDS[static_cast<size_t>(bar)];
    const float barStart = static_cast<float>(bar) * 4 * BEAT;
    // Bass on beats one and three: a round sine with a little second harmonic.
    for (int b = 0; b < 4; b += 2) {
      const float f = Hz(chord[0] - 12 + (b == 2 ? 7 : 0));
      w.Note(barStart + static_cast<float>(b) * BEAT, 2 * BEAT, [f](float t) {
        const float env = std::min(1.f, t / 0.01f) * std::exp(-t / 0.45f);
        return 0.5f * env * (std::sin(TWO_PI * f * t) + 0.25f * std::sin(TWO_PI * 2 * f * t));
      });
    }
    // Pad: the chord as soft triangles, swelling in and out over the bar.
    for (int note : chord) {
      const float f = Hz(note + 12);
      w.Note(barStart, 4 * BEAT + 0.3f, [f](float t) {
        const float len = 4 * BEAT + 0.3f;
        const float env = std::sin(3.14159265f * std::min(1.f, t / len));
        const float phase = std::fmod(f * t, 1.f);
        const float tri = 4.f * std::fabs(phase - 0.5f) - 1.f;
        return 0.07f * env * tri;
      });
    }
    // Plucked arpeggio in eighths: a bell-like sine with a fast decay.
    for (int e = 0; e < 8; ++e) {
      const float f = Hz(chord[0] + 12 + ARP_STEPS[static_cast<size_t>(e)]);
      const float accent = e % 2 == 0 ? 1.f : 0.7f;
      w.Note(barStart + static_cast<float>(e) * BEAT / 2, 0.9f, [f, accent](float t) {
        const float env = std::min(1.f, t / 0.004f) * std::exp(-t / 0.22f);
        return 0.22f * accent * env * (std::sin(TWO_PI * f * t) + 0.2f * std::sin(TWO_PI * 3 * f * t));
      });
    }
  }
  // A quiet shaker on the off-beats: filtered noise, short.
  Synth::Noise noise(0x5A4Eu);
  Synth::StateVariableFilter hiss(0.5f);
  for (int b = 0; b < BEATS; ++b) {
    w.Note(static_cast<float>(b) * BEAT + BEAT / 2, 0.08f, [&noise, &hiss](float t) {
      hiss.Process(noise.Next(), 6000.f);
      return 0.08f * hiss.High() * std::exp(-t / 0.025f);
    });
  }
  Synth::Normalize(out, LOOP_PEAK);
  return out;
}

namespace {

std::mutex prepareMutex;
std::future<std::vector<float>> prepared;  // valid from PrepareLoop() until the clip takes it

}  // namespace

void PrepareLoop() {
#ifndef __EMSCRIPTEN__
  std::lock_guard lock(prepareMutex);
  if (!prepared.valid()) prepared = std::async(std::launch::async, LoopSamples);
#endif
}

const AudioClipPtr& LoopClip() {
  static const AudioClipPtr clip = [] {
    std::future<std::vector<float>> samples;
    {
      std::lock_guard lock(prepareMutex);
      samples = std::move(prepared);
    }
    return Synth::ToClip("MusicLoop", samples.valid() ? samples.get() : LoopSamples());
  }();
  return clip;
}

AudioSource* AddMusicPlayer(World& world) {
  SceneObject* o = world.CreateObject("Music");
  auto* source = o->AddComponent<AudioSource>();
  source->SetOutputGroup(AudioGroup::Music);
  source->SetLoop(true);
  source->SetClip(LoopClip());
  source->SetPlayOnEnable(true);
  return source;
}

}  // namespace Korvane::Music
