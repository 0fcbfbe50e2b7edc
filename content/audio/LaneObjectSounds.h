// The sounds of lane blocks and pickups, made by the synthesiser on first use and kept in the game's
// sound groups: a plastic clatter for light blocks, a heavy crunch for concrete, pentatonic chimes
// for cash and gold and a rising sparkle for an ability.
#pragma once
#include <vector>

#include "game/fx/SoundGroup.h"

namespace Korvane::LaneObjectSounds {

inline constexpr const char* BLOCK_HIT = "BlockHit";
inline constexpr const char* CONCRETE_BREAK = "ConcreteBreak";
inline constexpr const char* CASH_PICKUP = "CashPickup";
inline constexpr const char* GOLD_PICKUP = "GoldPickup";
inline constexpr const char* ABILITY_PICKUP = "AbilityPickup";

// The group of that name (one of the above), made with all the others on the first call; null for
// any other name.
const SoundGroup* Find(const char* name);

// The samples, mono at the synthesiser's rate; exposed for their tests.
std::vector<float> BlockHit(int variant);
std::vector<float> ConcreteBreak();
std::vector<float> Chime(const std::vector<float>& notesHz, float spacing, float ring);
std::vector<float> AbilitySparkle();

}  // namespace Korvane::LaneObjectSounds
