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
  // The customise screen's framing: closer, lower and looking further down, so the car stands in
  // the upper part of the screen above the screen's panel.
  float zoomDistance = 10.5f;
  float zoomHeight = 2.1f;
  float zoomPitch = 17.f;  // degrees down
  float lookAtHeight = 0.55f;
  float turntableRadius = 3.3f;
};

void BuildGarageScene(World& world, Scene& scene);

}  // namespace Korvane::Content
