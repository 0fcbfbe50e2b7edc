/*
 * Keeps one list of sound groups, filled with the driving sounds when either function is first
 * called. Find() and GetOrCreate() both search it in order by name, and nothing here removes a
 * group.
 */
#include "content/audio/GameSounds.h"

#include <deque>

#include "content/audio/Synth.h"
#include "content/audio/TrafficSynth.h"

namespace Korvane::GameSounds {
namespace {

// A deque keeps every group at one address as new ones are added.
std::deque<SoundGroup>& Groups() {
  static std::deque<SoundGroup> groups;
  static bool made = false;
  if (!made) {
    // Each driving sound becomes a group with a single clip.
    made = true;
    auto add = [](const char* name, const std::vector<float>& samples) {
      groups.emplace_back(name, std::vector<AudioClipPtr>{Synth::ToClip(name, samples)});
    };
    add(ENGINE_HUM, Synth::EngineHum());
    add(LANE_CHANGE, Synth::LaneWhoosh());
    add(CRASH, Synth::Crash());
    add(WHEEL_GRIND, Synth::WheelGrind());
    add(TYRE_BURST, Synth::TyreBurst());
    add(SIREN, Synth::Siren());
    add(HORN, Synth::Horn());
    add(TRAIN_RUMBLE, Synth::TrainRumble());
    add(TRAIN_HORN, Synth::TrainHorn());
  }
  return groups;
}

}  // namespace

const SoundGroup* Find(std::string_view name) {
  for (const SoundGroup& g : Groups())
    if (g.Name() == name) return &g;
  return nullptr;
}

SoundGroup& GetOrCreate(std::string_view name) {
  for (SoundGroup& g : Groups())
    if (g.Name() == name) return g;
  // The name is copied, so the caller's text need not outlive the call. A driving sound's name
  // never gets here, as Groups() has already added it.
  return Groups().emplace_back(std::string(name), std::vector<AudioClipPtr>{});
}

}  // namespace Korvane::GameSounds
