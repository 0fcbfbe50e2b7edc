// The cargo truck: a lorry with a loose load of crates on its roof, strapped down badly, and a drop
// point behind the load from which its crates fall while it drives ahead of the player.
#pragma once

namespace Korvane {
class SceneObject;
class TrafficVehicle;
}  // namespace Korvane

namespace Korvane::CargoTruck {

// Where crates fall from, in the truck's space: over the back of the trailer's roof.
inline constexpr float DROP_HEIGHT = 4.3f, DROP_Z = -5.3f;
inline constexpr float DROP_RATE = 1.8f;  // seconds between two crates
inline constexpr int BOX_POOL_SIZE = 3;

// Adds the load and the drop point to a lorry template built around `vehicle`.
void AddLoad(SceneObject& root, TrafficVehicle& vehicle);

}  // namespace Korvane::CargoTruck
