// Behind the main menu's play button: the first press takes the menu's touches away and asks for the
// garage; presses while a scene change runs do nothing.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {
class TouchReceiver;
}

namespace Korvane::Management {

class MainMenuManager : public Component {
 public:
  // Found on the same object at creation: the touch receiver of the menu's canvas.
  TouchReceiver* graphicRaycaster = nullptr;

  void OnCreate() override;
  // The action of the menu's button. True when the garage load was started.
  bool LoadGarageScene();
};

}  // namespace Korvane::Management
