// The game scene's camera rig: the helicopter that follows the car, with its camera, speed lines
// and shake.
#pragma once
#include "content/scenes/GameSceneSettings.h"

namespace Korvane {
class Helicopter;
}

namespace Korvane::Content {

struct GameSceneParts;

// Makes the rig and dresses it; sets parts.rig.
void BuildCameraScene(GameSceneParts& parts);
// Adds camera, speed lines and shake to a camera rig.
void DressCameraRig(Helicopter& rig, const CameraRigSettings& settings = {});

}  // namespace Korvane::Content
