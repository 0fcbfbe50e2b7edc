// A grade of cosmetic parts: how often the unlock draw gives it, the frames drawn around its swatches
// and the glow tint of the unlock popup.
#pragma once
#include "engine/core/Color.h"
#include "engine/ui/Sprite.h"
#include "game/core/IWeighted.h"

namespace Korvane {

class Rarity : public IWeighted {
 public:
  float weight = 1;  // higher is more common
  SpritePtr frame;
  SpritePtr largeFrame;
  Korvane::Color color = Korvane::Color::White();

  float Weight() const override { return weight; }
  const SpritePtr& Frame() const { return frame; }
  const SpritePtr& LargeFrame() const { return largeFrame; }
  Korvane::Color Color() const { return color; }
};

}  // namespace Korvane
