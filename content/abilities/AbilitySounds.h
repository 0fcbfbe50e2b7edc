// The sounds of the abilities and the dropped boxes, made by the synthesiser on first use and kept
// in the game's sound groups: the shield's soft hum and its bright zap on a hit, the magnet's
// wavering pull, a rocket's whooshing launch and its explosion, and a wooden box splintering.
#pragma once
#include <vector>

#include "game/fx/SoundGroup.h"

namespace Korvane::AbilitySounds {

inline constexpr const char* FORCE_FIELD_HUM = "ForceFieldHum";
inline constexpr const char* FORCE_FIELD_HIT = "ForceFieldHit";
inline constexpr const char* MAGNET_PULL = "MagnetPull";
inline constexpr const char* ROCKET_LAUNCH = "RocketLaunch";
inline constexpr const char* ROCKET_EXPLOSION = "RocketExplosion";
inline constexpr const char* BOX_BREAK = "BoxBreak";

// The group of that name (one of the above), made with all the others on the first call; null for
// any other name.
const SoundGroup* Find(const char* name);

// The samples, mono at the synthesiser's rate; exposed for their tests. The hum and the pull loop.
std::vector<float> ShieldHum();
std::vector<float> ShieldHit();
std::vector<float> MagnetPull();
std::vector<float> RocketLaunch();
std::vector<float> Explosion(int variant);
std::vector<float> BoxBreak(int variant);

}  // namespace Korvane::AbilitySounds
