// Starts the advertising service once per process and names its placements. Screens reach the
// service through the helpers below, which treat a missing service as "not ready" and show nothing.
#pragma once
#include <string_view>

#include "engine/scene/Component.h"

namespace Korvane {
class AdvertService;
class World;
}  // namespace Korvane

namespace Korvane::Management {

class AdvertManager : public Component {
 public:
  static constexpr const char* GAME_ID = "korvane-drive";
  static constexpr const char* VIDEO_ID = "video";
  static constexpr const char* FREE_REPAIR_REWARD_ID = "repairKitReward";
  static constexpr const char* MULTIPLY_COLLECTION_REWARD_ID = "multiplyCollectionReward";

  bool testMode = false;  // scene setting

  // A second manager (a scene visited again) finds the service initialised and does nothing.
  void OnStart() override;

  static AdvertService* Service();
  static bool IsReady(std::string_view placement);
  // False, with nothing shown, when there is no service or the placement is not ready.
  static bool Show(std::string_view placement);

  // Puts a manager on its own object in the active scene (the persistent scene's builder calls it).
  static AdvertManager* Create(World& world, bool testMode);
};

}  // namespace Korvane::Management
