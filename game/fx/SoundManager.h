// Where the player's three volume settings meet the audio mixer: every change is written into the
// saved settings record (so it is saved with the game) and sent to the mixer in decibels. It also
// sets the pitch of the sound-effect group, which slow motion lowers.
#pragma once
#include <string_view>

namespace Korvane {
class AudioMixer;
namespace Data {
class SoundSettings;
}

class SoundManager {
 public:
  // Authored: the mixer to drive; none, the current audio system's.
  AudioMixer* mixer = nullptr;

  // Adopts the saved record and applies its three volumes, master first.
  void SetSoundSettings(Data::SoundSettings& soundSettings);
  Data::SoundSettings* SoundSettings() const { return soundSettings_; }

  // Stores the linear level (1 = full) and sends 20 log10 of it; 0 sends minus infinity, silence.
  void SetMasterVolume(float volume);
  void SetMusicVolume(float volume);
  void SetSFXVolume(float volume);
  float GetMasterVolume() const;
  float GetMusicVolume() const;
  float GetSfxVolume() const;

  // The pitch factor of the sound-effect group (1 = normal); never saved.
  void SetSFXPitch(float pitch);
  float SFXPitch() const { return sfxPitch_; }

 private:
  AudioMixer* Mixer() const;
  void Send(std::string_view parameter, float volume) const;

  Data::SoundSettings* soundSettings_ = nullptr;
  float sfxPitch_ = 1;
};

}  // namespace Korvane
