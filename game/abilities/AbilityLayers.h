// The rows of the physics layer matrix the abilities rely on:
//  - "Projectile": a rocket meets what lies ahead of it, never the player's own car, a pickup, another
//    rocket or the shield;
//  - "ForceField": the shield has its own layer, touching only vehicles and obstacles, so neither the
//    floor under the car, nor pickups, nor the car itself set it off.
#pragma once

namespace Korvane::AbilityLayers {

inline constexpr const char* FORCE_FIELD_LAYER_NAME = "ForceField";
inline constexpr int FORCE_FIELD_LAYER_NUMBER = 19;  // first free number after the named layers

// The shield's layer, named on first use when the table does not have it yet.
int ForceFieldLayer();
// Sets those rows; other pairs are left as they are. Safe to call again.
void Apply();

}  // namespace Korvane::AbilityLayers
