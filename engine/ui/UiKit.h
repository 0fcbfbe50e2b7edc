// The game's interface look in one place, and builders for the pieces every screen uses: canvases,
// panels, labels, buttons, sliders and gauges. Primary buttons are yellow with dark text; secondary ones
// are a dark translucent panel with white text; everything is DejaVu Sans Bold, rounded (radius 24 at
// reference size), and numbers over the road carry a dark outline.
#pragma once
#include <string_view>

#include "engine/core/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Korvane {
class World;
}

namespace Korvane::UiKit {

inline constexpr Color PRIMARY = Color::Hex(0xFFC83D);
inline constexpr Color DARK = Color::Hex(0x1E2230);
inline constexpr Color PANEL = Color::Hex(0x1E2230, 0.8f);
inline constexpr Color SECONDARY_TEXT = Color(1.f, 1.f, 1.f, 0.85f);
inline constexpr Color OUTLINE = Color::Hex(0x1E2230, 0.9f);
inline constexpr Color TRACK = Color(1.f, 1.f, 1.f, 0.18f);  // empty part of gauges and sliders
inline constexpr float CORNER_RADIUS = 24.f;
inline constexpr float MIN_TOUCH_SIZE = 120.f;  // about 11 mm on a 6-inch phone
inline constexpr float EDGE_MARGIN = 48.f;       // from the screen edges and the safe area
inline constexpr float LABEL_SIZE = 48.f;

enum class ButtonStyle { Primary, Secondary };

// An object with a Canvas and, when it takes touches, a TouchReceiver.
Canvas* CreateCanvas(World& world, std::string_view name, int sortOrder = 0, bool takesTouches = true,
                     CanvasSpace space = CanvasSpace::Overlay);
// A bare interface rectangle under a parent.
RectTransform* CreateRect(SceneObject& parent, std::string_view name);
RectTransform* RectOf(const Component& component);

Image* CreatePanel(SceneObject& parent, std::string_view name, const Color& color = PANEL, float radius = CORNER_RADIUS);
// Texts are centred in their rectangle and do not take touches; outlined ones read over the road.
Text* CreateLabel(SceneObject& parent, std::string_view name, std::string_view text, float size = LABEL_SIZE,
                  const Color& color = Color::White(), bool outline = true);
// A rounded button with a centred label (the label is the child "Label").
Button* CreateButton(SceneObject& parent, std::string_view name, std::string_view label,
                     ButtonStyle style = ButtonStyle::Primary, float labelSize = LABEL_SIZE);
// A horizontal slider: dark track, yellow fill, white round handle; 0..1 unless told otherwise.
Slider* CreateSlider(SceneObject& parent, std::string_view name, float min = 0.f, float max = 1.f, float value = 0.f);
// A round gauge: a faint full ring under a radial fill that grows clockwise from the top.
Image* CreateRadialGauge(SceneObject& parent, std::string_view name, float amount, const Color& color = PRIMARY);

}  // namespace Korvane::UiKit
