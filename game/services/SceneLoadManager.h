// Switches between the main menu, garage and game scenes behind a fade. Stand-in until scene
// loading arrives: it finds its screen fade and reports that no change is running.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {
class ScreenFade;
}

namespace Korvane::Management {

class SceneLoadManager : public Component {
 public:
  static constexpr int PERSISTENT_SCENE = 0;
  static constexpr int MAIN_MENU_SCENE = 1;
  static constexpr int GARAGE_SCENE = 2;
  static constexpr int GAME_SCENE = 3;

  Korvane::ScreenFade* ScreenFade() const { return screenFade_; }
  bool Loading() const { return loading_; }

  void LoadMainMenuScene() {}
  void LoadGarageScene() {}
  void LoadGameScene() {}

  void OnCreate() override;

 private:
  Korvane::ScreenFade* screenFade_ = nullptr;
  bool loading_ = false;
};

}  // namespace Korvane::Management
