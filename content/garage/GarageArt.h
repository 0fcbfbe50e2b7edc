// Pictures of the unlock and customise screens, drawn in code: the colour chip, the neutral frame,
// the glass sheen laid over a swatch, the glow of rare prizes, the cover of a closed prize card and
// the frames of static for empty places.
#pragma once
#include <vector>

#include "engine/ui/Sprite.h"

namespace Korvane::GarageArt {

SpritePtr ColourChip();     // white rounded tile with soft shading; tinted by the colour it shows
SpritePtr NeutralFrame();   // a light rounded ring
SpritePtr Sheen();          // a soft diagonal light band, mostly clear
SpritePtr GlowRays();       // white rays fading outwards; tinted by the rarity
SpritePtr CardCover();      // the closed card: a yellow tile with a question mark embossed
const std::vector<SpritePtr>& NoiseFrames();  // four pictures of static on a rounded tile

}  // namespace Korvane::GarageArt
