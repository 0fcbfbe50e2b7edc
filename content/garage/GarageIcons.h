// Pictures of the garage screens, drawn in code: the main buttons' icons in their three looks, cash
// and gold, and the paging arrows.
#pragma once
#include "engine/ui/Sprite.h"

namespace Korvane::GarageIcons {

enum class Icon { Customise, Drive, Tasks, Unlock, Cash, Gold, Repair, Video };
enum class Look { Normal, Disabled, Highlight };

// White-on-clear icons (tinted by their image), greyed for Disabled, with a red badge for Highlight.
SpritePtr Get(Icon icon, Look look = Look::Normal);

}  // namespace Korvane::GarageIcons
