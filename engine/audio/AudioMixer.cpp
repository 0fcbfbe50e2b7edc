/*
 * Keeps each volume twice, as the decibels a caller set and as the linear factor gains are built
 * from, so the conversion runs when a level is set and not on each gain query. SetFloat writes
 * both forms, GetFloat returns the decibels, and OutputGain multiplies the linear ones.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Korvane {

float AudioMixer::LinearToDecibels(float linear) { return 20.f * std::log10(linear); }

float AudioMixer::DecibelsToLinear(float decibels) {
  if (std::isnan(decibels) || decibels == -INFINITY) return 0.f;
  // Every 20 dB is a factor of ten: -20 gives 0.1. Plus infinity stays infinite here;
  // AudioSystem::ParamsFor silences such a gain.
  return std::pow(10.f, decibels / 20.f);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  if (name == MASTER_VOLUME) {
    masterDb_ = value;
    master_ = DecibelsToLinear(value);
  } else if (name == MUSIC_VOLUME) {
    musicDb_ = value;
    music_ = DecibelsToLinear(value);
  } else if (name == SFX_VOLUME) {
    sfxDb_ = value;
    sfx_ = DecibelsToLinear(value);
  } else if (name == SFX_PITCH) {
    // A pitch must stay positive and finite for the device; anything else plays at normal pitch.
    sfxPitch_ = (std::isfinite(value) && value > 0.f) ? value : 1.f;
    // The two differ when the value was replaced; NaN also compares unequal, so it is reported
    // too.
    if (sfxPitch_ != value) Log::Warning("SFXPitch " + std::to_string(value) + " is not a usable pitch; using 1.");
  } else {
    Log::Warning("The audio mixer has no parameter '" + std::string(name) + "'.");
    return false;
  }
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  if (name == MASTER_VOLUME) value = masterDb_;
  else if (name == MUSIC_VOLUME) value = musicDb_;
  else if (name == SFX_VOLUME) value = sfxDb_;
  else if (name == SFX_PITCH) value = sfxPitch_;
  else return false;
  return true;
}

float AudioMixer::GroupVolume(AudioGroup group) const {
  switch (group) {
    case AudioGroup::Master: return master_;
    case AudioGroup::Music: return music_;
    case AudioGroup::SFX: return sfx_;
  }
  return 1.f;
}

float AudioMixer::GroupPitch(AudioGroup group) const { return group == AudioGroup::SFX ? sfxPitch_ : 1.f; }

float AudioMixer::OutputGain(AudioGroup group) const {
  // Master is not multiplied by itself, or a level of 0.5 would come out as 0.25.
  return group == AudioGroup::Master ? master_ : master_ * GroupVolume(group);
}

}  // namespace Korvane
