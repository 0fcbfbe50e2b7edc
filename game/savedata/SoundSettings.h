// The player's volume factors (1 is full volume), changed in place by the settings screen.
#pragma once

namespace Korvane::Data {

class SoundSettings {
 public:
  float masterVolume = 1;
  float musicVolume = 1;
  float sfxVolume = 1;
};

}  // namespace Korvane::Data
