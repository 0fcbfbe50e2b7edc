// The static shown where the customise grid has nothing: a few noise pictures shown in turn, the
// next after `frequency` seconds, for every swatch that follows it. Idle while nobody follows.
#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace Korvane {

class SwatchNoise : public Component {
 public:
  Event<SpritePtr> OnNoiseSwitchEvent;
  float frequency = 1;  // seconds between pictures
  std::vector<SpritePtr> noiseSprites;

  SpritePtr GetCurrentNoise() const {
    return noiseSprites.empty() ? nullptr : noiseSprites[static_cast<size_t>(index) % noiseSprites.size()];
  }
  int Index() const { return index; }

  void OnUpdate() override;

 private:
  float time = 0;
  int index = 0;
};

}  // namespace Korvane
