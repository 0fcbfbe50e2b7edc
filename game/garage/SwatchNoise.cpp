/*
 * Steps one picture index shared by all followers; with three pictures, index 2 is followed by 0.
 */
#include "game/garage/SwatchNoise.h"

#include "engine/time/Time.h"

namespace Korvane {

void SwatchNoise::OnUpdate() {
  if (OnNoiseSwitchEvent.Count() == 0 || noiseSprites.empty()) return;
  time += Time::DeltaTime();
  if (time < frequency) return;
  time = 0;
  index = (index + 1) % static_cast<int>(noiseSprites.size());
  OnNoiseSwitchEvent.Raise(GetCurrentNoise());
}

}  // namespace Korvane
