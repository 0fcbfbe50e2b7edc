// The game scene's tunable settings: where the main lanes' traffic enters and leaves, how far ahead
// the road is made, how much traffic may be out, and the camera rig. The game reads them from
// content/scenes/game-scene.json at start-up (LoadGameContent); the defaults here are for builders
// used without the content, such as a camera rig in a test.
#pragma once

namespace Korvane::Content {

struct CameraRigSettings {
  // High and well behind, so that in portrait (9:16 down to 9:19.5) the car in an outer lane, a car
  // in the lane beside it, and the car mid-change while the rig's x still lags (up to about 4.7 m
  // with its 0.3 s smoothing) are all whole on the screen; the car sits in the lower third.
  float fieldOfView = 62.f;  // vertical, degrees
  float pitch = 12.f;        // degrees down towards the road
  float farClip = 270.f;
  float offsetY = 12.7f;  // rig above and behind the followed position
  float offsetZ = -22.75f;
};

struct GameSceneSettings {
  float mainTrafficSpawnOffset = 180.f;     // ahead of the camera rig, into the fog
  float mainTrafficSpawnOffsetEnd = -15.f;  // behind the rig, out of view
  // The road left behind is taken away once its end is 10 m behind the rig: out of view.
  float roadGenerateOffset = 5.f;
  // How many traffic vehicles (trains included) and chase vehicles may be out at once, and how much
  // of a lane around its spawn point must be clear.
  int maxActiveTraffic = 14;
  int maxActiveChase = 2;
  float minTrafficSpawnSpacing = 25.f;
  CameraRigSettings cameraRig;
};

}  // namespace Korvane::Content
