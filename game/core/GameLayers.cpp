// The game's physics layers, named for the engine before main. This file is compiled into every
// program that links the game rather than into the game's library, which would drop an
// unreferenced registration; so content, game code and tests find the layers by name from the start.
#include "engine/physics/Physics.h"

namespace {

const bool registered = [] {
  Korvane::Physics::RegisterLayerNames(
      8, {"Player", "Vehicle", "Obstacle", "ObstacleGhost", "Floor", "Projectile", "BackgroundHigh", "BackgroundLow",
          "Pickup", "Particles", "BlobShadows", "ForceField"});
  return true;
}();

}  // namespace
