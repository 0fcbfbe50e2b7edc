// The game scene's tunable settings: where the main lanes' traffic enters and leaves, how far ahead
// the road is made, how much traffic may be out, and the camera rig.
#pragma once

namespace Korvane::Content {

struct CameraRigSettings {
  float fieldOfView = 66.f;  // vertical, degrees: the five lanes fill the portrait screen
  float pitch = 15.f;        // degrees down towards the road
  float farClip = 260.f;
  float offsetY = 7.4f;  // rig above and behind the followed position: the car in the lower third
  float offsetZ = -10.f;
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
