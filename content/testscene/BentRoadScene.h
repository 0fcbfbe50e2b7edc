// A small stand-in scene until the game scene exists: a straight five-lane road of boxes under the
// bent-world shader, with verges, kerbs, a few blocks and a car, and a camera driving along it while
// the bend sways left and right. Road pieces that fall behind are moved ahead, so it never ends.
#pragma once

namespace Korvane {
class World;
class SceneObject;
}  // namespace Korvane

namespace Korvane::TestScene {

struct BentRoadOptions {
  float speed = 18.f;       // camera speed along +z, m/s
  float maxTurn = 12.f;     // largest "_TurnAmount"
  float swayPeriod = 16.f;  // seconds for one left-right sway
  float startTime = 4.f;    // sway phase at the start (so a still frame already bends)
};

// Builds the scene in the world's active scene and switches the bent-world keywords on.
// Returns the camera's object.
SceneObject* BuildBentRoad(World& world, const BentRoadOptions& options = {});

}  // namespace Korvane::TestScene
