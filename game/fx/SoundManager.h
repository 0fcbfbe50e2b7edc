// Where the player's volume settings meet the audio mixer. Stand-in until the mixer is wired:
// keeps the saved settings it was given and the effect pitch.
#pragma once

namespace Korvane {
namespace Data {
class SoundSettings;
}

class SoundManager {
 public:
  // Adopts the saved record; volume changes are written into it so that they are saved with the game.
  void SetSoundSettings(Data::SoundSettings& soundSettings) { soundSettings_ = &soundSettings; }
  Data::SoundSettings* SoundSettings() const { return soundSettings_; }
  // The pitch factor of the sound-effects group (1 = normal); never saved.
  void SetSFXPitch(float pitch) { sfxPitch_ = pitch; }
  float SFXPitch() const { return sfxPitch_; }

 private:
  Data::SoundSettings* soundSettings_ = nullptr;
  float sfxPitch_ = 1;
};

}  // namespace Korvane
