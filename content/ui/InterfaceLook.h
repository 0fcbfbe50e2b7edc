// Small drawn pieces the level's screens share: the cash and gold icons, the settings gear and the
// rank badge, all built from rounded shapes and glyphs so they draw in one batch with the text.
#pragma once
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Korvane {
class Image;
class RankBadgeView;
class RectTransform;
class SceneObject;
}  // namespace Korvane

namespace Korvane::Content::InterfaceLook {

inline constexpr Color CASH = Color::Hex(0x3DDC84);
inline constexpr Color GOLD = Color::Hex(0xFFC83D);
inline constexpr Color NEGATIVE = Color::Hex(0xFF5A4E);

// A banknote `size` wide (two thirds as tall); returns its frame.
RectTransform* CashIcon(SceneObject& parent, std::string_view name, float size);
// A coin `size` across.
RectTransform* GoldIcon(SceneObject& parent, std::string_view name, float size);
RectTransform* CurrencyIcon(SceneObject& parent, std::string_view name, float size, bool gold);
// A gear of eight teeth `size` across in `color`, with a hole of `hole` colour.
RectTransform* GearIcon(SceneObject& parent, std::string_view name, float size, const Color& color, const Color& hole);
// A badge `size` across: dark rim, coloured disc with a light cap, the grade letter and stars.
RankBadgeView* RankBadge(SceneObject& parent, std::string_view name, float size);

}  // namespace Korvane::Content::InterfaceLook
