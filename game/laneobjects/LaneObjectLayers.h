// The rows of the physics layer matrix that lane objects rely on:
//  - "ObstacleGhost": a struck block or vehicle keeps resting on the floor (and on other ghosts) but
//    touches no car, standing obstacle, pickup or rocket any more;
//  - "Pickup": a pickup's trigger volume is reached by the player's car alone.
#pragma once

namespace Korvane::LaneObjectLayers {

// Sets those rows; other pairs are left as they are. Safe to call again.
void Apply();

}  // namespace Korvane::LaneObjectLayers
