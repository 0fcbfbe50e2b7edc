// The garage scene (build index 2) as the player sees it: a showroom with a turntable, every fleet
// car standing on it in turn (owned or locked), the camera rig, and the main screen, HUD, repair
// screen and task popup wired to them.
#pragma once

namespace Korvane {
class World;
class Scene;
}  // namespace Korvane

namespace Korvane::Content {

struct GarageLookSettings {
  float fieldOfView = 42.f;
  float cameraDistance = 13.f;  // from the turntable's centre
  float cameraHeight = 3.3f;
  float zoomDistance = 8.f;  // framing for the customise screen
  float lookAtHeight = 0.55f;
  float turntableRadius = 3.3f;
};

void BuildGarageScene(World& world, Scene& scene);

}  // namespace Korvane::Content
