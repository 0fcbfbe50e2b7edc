// What the browser page around the game feels and sees: a short vibration when the player's car
// crashes or nudges another, and one trace line per frame (frame, lane, position, speed, crashed,
// paused, ready: the run has begun and takes swipes; off the road the screen shown and where its way on
// is) that the page keeps for its tests and tools. Added by the game only in the browser build.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {
class PlayerVehicle;
class RoadVehicle;
namespace Management {
class LevelManager;
}
}  // namespace Korvane

namespace Korvane::Drive {

class PageBridge : public Component {
 public:
  static constexpr int CRASH_VIBRATION_MS = 120;
  static constexpr int NUDGE_VIBRATION_MS = 40;

  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void Crashed(RoadVehicle* vehicle);
  void Nudged();

  int crashToken_ = -1;
  int nudgeToken_ = -1;
  PlayerVehicle* watched_ = nullptr;
  Management::LevelManager* manager_ = nullptr;
};

}  // namespace Korvane::Drive
