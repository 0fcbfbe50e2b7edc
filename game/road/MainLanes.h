// The road's own facts: five main lanes side by side along z, lane 1 on the left at x -9, each
// 4.5 m wide. Everything that places, draws or steers by the lanes reads them from here.
#pragma once
#include <array>

#include "game/road/Lane.h"

namespace Korvane::MainLanes {

inline constexpr int COUNT = 5;
inline constexpr float SPACING = 4.5f;   // metres between lane centres: one lane's width
inline constexpr float FIRST_X = -9.f;   // the centre of lane 1
inline constexpr float ROAD_HALF_WIDTH = SPACING * static_cast<float>(COUNT) / 2.f;

// The centre x of lane number n (1..COUNT).
constexpr float X(int n) { return FIRST_X + SPACING * static_cast<float>(n - 1); }
// How many lane widths x lies right of lane 1's centre (0 at lane 1, 4 at lane 5).
constexpr float Across(float x) { return (x - FIRST_X) / SPACING; }
// The lane whose centre is nearest to x, 1..COUNT (beyond the road, the outer lane).
int LaneOf(float x);
// The lane x lies in when it is within `tolerance` lane widths of that lane's centre; else 0.
int LaneAt(float x, float tolerance);

// The run's main lanes, index 0..COUNT-1 = lane numbers 1..COUNT.
std::array<Lane, COUNT>& Lanes();

}  // namespace Korvane::MainLanes
