// Where the player's volume settings meet the audio mixer. Stand-in: keeps the effect pitch.
#pragma once

namespace Korvane {

class SoundManager {
 public:
  // The pitch factor of the sound-effects group (1 = normal); never saved.
  void SetSFXPitch(float pitch) { sfxPitch_ = pitch; }
  float SFXPitch() const { return sfxPitch_; }

 private:
  float sfxPitch_ = 1;
};

}  // namespace Korvane
