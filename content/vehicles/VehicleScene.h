// The vehicles' part of the game scene: the player's controls (after the camera rig, whose camera
// turns swipes into the world) and the vehicle manager with its traffic caps.
#pragma once

namespace Korvane::Content {

struct GameSceneParts;

void BuildVehiclesScene(GameSceneParts& parts);

}  // namespace Korvane::Content
