// The icons of the ability pickups for the ability display: a disc in the ability's colour with a
// white glyph (shield, horseshoe magnet, rocket), drawn in code once per process.
#pragma once
#include "engine/ui/Sprite.h"

namespace Korvane::PickupIcons {

constexpr int SIZE = 128;  // pixels, square

SpritePtr ForceField();
SpritePtr Magnet();
SpritePtr Rocket();

}  // namespace Korvane::PickupIcons
