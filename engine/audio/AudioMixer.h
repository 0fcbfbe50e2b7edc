// The mixer: three output groups (master, music, sfx) whose levels are exposed as named float
// parameters in decibels, plus the sound-effect pitch as a plain factor. A source's gain is
// listener volume x master x its group x its own volume; its pitch is its own x its group's.
#pragma once
#include <cstdint>
#include <string_view>

namespace Korvane {

enum class AudioGroup : uint8_t { Master, Music, SFX };

class AudioMixer {
 public:
  static constexpr std::string_view MASTER_VOLUME = "MasterVolume";
  static constexpr std::string_view MUSIC_VOLUME = "MusicVolume";
  static constexpr std::string_view SFX_VOLUME = "SFXVolume";
  static constexpr std::string_view SFX_PITCH = "SFXPitch";

  // False (and a warning) for a name the mixer does not expose.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;

  // Linear level of the group alone (master is not folded in), and of master.
  float GroupVolume(AudioGroup group) const;
  float GroupPitch(AudioGroup group) const;
  // Linear gain of a source routed to the group: master x group.
  float OutputGain(AudioGroup group) const;

  // 20 log10(v): 1 -> 0 dB, 0 -> minus infinity. No clamping either way.
  static float LinearToDecibels(float linear);
  // Minus infinity (and NaN) -> 0, silence.
  static float DecibelsToLinear(float decibels);

 private:
  float masterDb_ = 0;
  float musicDb_ = 0;
  float sfxDb_ = 0;
  float sfxPitch_ = 1;
  float master_ = 1, music_ = 1, sfx_ = 1;  // linear, kept in step with the dB values
};

}  // namespace Korvane
