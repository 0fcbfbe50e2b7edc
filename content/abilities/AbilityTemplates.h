// The player's abilities as templates registered by name, for the ability spawn records to name: a
// translucent cyan bubble around the car that flashes red on a hit, a magenta horseshoe magnet that
// spins on the roof, and an orange roof launcher that reloads between shots, with its rocket and
// the rocket's flame trail. Also the wooden crate a cargo truck sheds, which breaks into planks.
#pragma once

namespace Korvane::AbilityTemplates {

inline constexpr const char* FORCE_FIELD = "ForceFieldAbility";
inline constexpr const char* MAGNET = "MagnetAbility";
inline constexpr const char* ROCKET = "RocketAbility";
inline constexpr const char* ROCKET_PROJECTILE = "RocketProjectile";
inline constexpr const char* CARGO_BOX = "CargoBox";

// Registers every template once; later calls do nothing.
void Register();

}  // namespace Korvane::AbilityTemplates
