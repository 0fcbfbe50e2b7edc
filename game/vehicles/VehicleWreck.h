// What traffic and chase vehicles share when they are destroyed and when they come back: a rocket
// burns and throws the car, the force field knocks it out and pushes it, and a fresh spawn takes
// the wreck's looks away again.
#pragma once
#include "engine/core/Math.h"

namespace Korvane {

class Damage;
class GhostColliders;
class MaterialSwap;
class RoadVehicle;
class Vehicle;
namespace Data {
class VisualDamage;
}

namespace VehicleWreck {

struct Parts {
  RoadVehicle& vehicle;
  GhostColliders* ghost;
  MaterialSwap* swap;
  Damage* damage;
  Data::VisualDamage& record;
};

// A car already on the ghost layer is a wreck: nothing happens and the result is false. Otherwise
// it crashes without a sound, burns, dents all over and is thrown; true.
bool RocketHit(const Parts& parts);
// True when this contact of the force field knocked the car out (a crash with sound); false for a
// wreck already.
bool ForceFieldKnockOut(const Parts& parts);
// Every contact of the force field pushes the car up at the contact point.
void ForceFieldPush(const Parts& parts, const Vector3& position);
// Back on its own layers, with its own materials and no damage.
void Restore(const Parts& parts);

// A vehicle out of its pool touches nothing: the parked copies of a pool all wait at one place, and
// every pair of them overlapping would otherwise stay in the contact lists. Out again, it collides.
void Park(Vehicle& vehicle);
void Unpark(Vehicle& vehicle);

}  // namespace VehicleWreck
}  // namespace Korvane
