// Pictures of the garage screens, drawn in code: the main buttons' icons in their three looks, cash
// and gold, the customise screen's area icons, the lock, the sort arrow and the back arrow.
#pragma once
#include "engine/core/Color.h"
#include "engine/ui/Sprite.h"

namespace Korvane::GarageIcons {

enum class Icon {
  Customise, Drive, Tasks, Unlock, Cash, Gold, Repair, Video,
  DecalSide, DecalTop, Wheel, Light, Window, Lock, SortArrow, Back
};
enum class Look { Normal, Disabled, Highlight };

// White-on-clear icons (tinted by their image), greyed for Disabled, with a red badge for Highlight.
SpritePtr Get(Icon icon, Look look = Look::Normal);
// The icon in a colour of its own (for places that show it untinted, like a prize card).
SpritePtr Coloured(Icon icon, const Color& color);

}  // namespace Korvane::GarageIcons
