// The palette and sizes of everything that stands in the lanes: hazards in saturated warm colours
// with black-yellow stripes, so shape and pattern say "danger"; cash green and gold; one colour per
// ability. Sizes are picked to read at phone size from the camera rig behind the car.
#pragma once
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Korvane::LaneObjectLook {

// Palette.
inline constexpr Color HAZARD_ORANGE = Color::Hex(0xFF8A1F);
inline constexpr Color HAZARD_RED = Color::Hex(0xE63946);
inline constexpr Color HAZARD_YELLOW = Color::Hex(0xFFD21F);
inline constexpr Color HAZARD_BLACK = Color::Hex(0x1E2026);
inline constexpr Color WHITE = Color::Hex(0xF2F2E9);
inline constexpr Color STEEL = Color::Hex(0xC9CED6);
inline constexpr Color DARK_STEEL = Color::Hex(0x3A3F48);
inline constexpr Color CONCRETE = Color::Hex(0xA3A7AE);
inline constexpr Color CONCRETE_DARK = Color::Hex(0x7D828A);
inline constexpr Color MARKING = Color::Hex(0xF2F2E9);
inline constexpr Color CRACK = Color::Hex(0x1F2229);
inline constexpr Color OIL = Color::Hex(0x121419);
inline constexpr Color OIL_SHEEN = Color::Hex(0x3A3566);
inline constexpr Color CASH = Color::Hex(0x3DDC84);
inline constexpr Color CASH_DARK = Color::Hex(0x1F9E5A);
inline constexpr Color GOLD = Color::Hex(0xFFC83D);
inline constexpr Color GOLD_DARK = Color::Hex(0xD99A1B);
inline constexpr Color GOLD_LIGHT = Color::Hex(0xFFE69A);
inline constexpr Color FORCE_FIELD = Color::Hex(0x3AD6FF);
inline constexpr Color MAGNET = Color::Hex(0xE040FB);
inline constexpr Color ROCKET = Color::Hex(0xFF6D00);
inline constexpr Color DUST = Color::Hex(0xB8B4AC);

// Sizes, metres.
inline const Vector3 BARRIER_SIZE{3.f, 1.25f, 0.7f};
inline constexpr float DRUM_RADIUS = 0.5f, DRUM_HEIGHT = 1.15f;
inline const Vector3 CONCRETE_SIZE{3.f, 1.f, 0.8f};
inline constexpr float STINGER_WIDTH = 3.6f;
// The stinger's tyre-bursting volume is deeper than the strip: wheels are tested once a frame, and
// at top speed a wheel moves about a metre between two tests.
inline const Vector3 STINGER_VOLUME{3.6f, 0.12f, 1.6f};
inline constexpr float PICKUP_TRIGGER_RADIUS = 1.1f;
inline constexpr float GLOW_SIZE = 2.6f;
inline constexpr float ICON_RING_RADIUS = 1.f;

}  // namespace Korvane::LaneObjectLook
