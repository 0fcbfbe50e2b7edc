// The game scene as the player sees it: the level object with the run loop and its collaborators
// (built by the run loop's own scene builder), dressed with the camera rig (camera, speed lines and
// shake), the sun and the sky, and wired to the player's controls.
#pragma once

namespace Korvane {
class World;
class Scene;
class Helicopter;
}  // namespace Korvane

namespace Korvane::Content {

struct CameraRigSettings {
  float fieldOfView = 66.f;  // vertical, degrees: the five lanes fill the portrait screen
  float pitch = 15.f;        // degrees down towards the road
  float farClip = 260.f;
  float offsetY = 7.4f;  // rig above and behind the followed position: the car in the lower third
  float offsetZ = -10.f;
};

void BuildGameScene(World& world, Scene& scene);
// The persistent scene and this game scene under their build indices.
void RegisterGameScenes(World& world);
// Adds camera, speed lines and shake to a camera rig.
void DressCameraRig(Helicopter& rig, const CameraRigSettings& settings = {});

}  // namespace Korvane::Content
