// The road's palette and the measures every road piece shares, so pieces meet edge to edge.
#pragma once
#include "engine/core/Color.h"
#include "game/road/MainLanes.h"

namespace Korvane::RoadLook {

// Palette.
inline constexpr Color ASPHALT = Color::Hex(0x3B4150);
inline constexpr Color ASPHALT_LIGHT = Color::Hex(0x434A5A);  // every other lane band, a shade lighter
inline constexpr Color SHOULDER = Color::Hex(0x4C5363);
inline constexpr Color MARKING = Color::Hex(0xF2F2E9);
inline constexpr Color KERB_RED = Color::Hex(0xE63946);
inline constexpr Color KERB_WHITE = Color::Hex(0xF2F2E9);
inline constexpr Color PAVEMENT = Color::Hex(0xB9B2A6);
inline constexpr Color PLAZA = Color::Hex(0x9E988C);
inline constexpr Color VERGE = Color::Hex(0x5FAE5A);
inline constexpr Color VERGE_DARK = Color::Hex(0x3E8E4F);
inline constexpr Color TRUNK = Color::Hex(0x6B4E36);
inline constexpr Color STEEL = Color::Hex(0xAEB5BD);
inline constexpr Color STEEL_DARK = Color::Hex(0x6E757E);
inline constexpr Color POLE = Color::Hex(0x4A505A);
inline constexpr Color LAMP = Color::Hex(0xFFF3C4);
inline constexpr Color GLASS = Color::Hex(0x5E7389);
inline constexpr Color ROOF = Color::Hex(0x8C8880);
inline constexpr Color CONCRETE = Color::Hex(0x8E8A84);
inline constexpr Color BALLAST = Color::Hex(0x7D766C);
inline constexpr Color SLEEPER = Color::Hex(0x5A4632);
inline constexpr Color RAIL = Color::Hex(0x9AA1A8);
inline constexpr Color SIGNAL_RED = Color::Hex(0xFF3B30);
inline constexpr Color SIGNAL_AMBER = Color::Hex(0xFFB020);
inline constexpr Color SIGNAL_GREEN = Color::Hex(0x34C759);
// Muted pastels of the buildings.
inline constexpr Color BUILDING_COLORS[] = {Color::Hex(0xE8C7A9), Color::Hex(0xB8D4E3), Color::Hex(0xD9C8E8),
                                           Color::Hex(0xC8E0C0), Color::Hex(0xF0E0A8), Color::Hex(0xE6B8B8)};
// Hoarding faces.
inline constexpr Color HOARDING_COLORS[] = {Color::Hex(0x2A9D8F), Color::Hex(0xF4A261), Color::Hex(0x457B9D)};

// Measures, metres. Pieces are long because a road holds three of them and the road ahead must
// reach into the fog even when it is made of caps and a crossing.
inline constexpr float LANE_WIDTH = MainLanes::SPACING;
inline constexpr float ROAD_HALF_WIDTH = MainLanes::ROAD_HALF_WIDTH;
inline constexpr float SEGMENT = 4.f;             // long parts are cut this often so the world bend curves them
inline constexpr float DASH_PERIOD = 8.f;         // lane dashes repeat this often; stretch pieces are multiples
inline constexpr float DASH_LENGTH = 3.f;
inline constexpr float LINE_WIDTH = 0.16f;
inline constexpr float MARK_HEIGHT = 0.015f;      // markings lie this far above the asphalt
inline constexpr float KERB_HEIGHT = 0.18f;
inline constexpr float KERB_WIDTH = 0.35f;
inline constexpr float SIDE_REACH = 70.f;          // ground beyond the road reaches this far out
// The invisible walls that keep a wreck beside the road: from the kerb's outer edge, tall enough that a
// tumbling car does not vault them.
inline constexpr float VERGE_WALL_X = ROAD_HALF_WIDTH + KERB_WIDTH;
inline constexpr float VERGE_WALL_THICKNESS = 1.f;
inline constexpr float VERGE_WALL_HEIGHT = 4.f;
inline constexpr float CROSSING_REACH = 130.f;     // crossing roads and rails run this far to either side

inline constexpr float CITY_LENGTH = 96.f;
inline constexpr float HIGHWAY_LENGTH = 96.f;
inline constexpr float CAP_LENGTH = 40.f;
inline constexpr float JUNCTION_MARGIN = 10.f;  // zebra and corner on either side of the crossing road
inline constexpr float RAILWAY_MARGIN = 10.f;

}  // namespace Korvane::RoadLook
