// The popup that offers the two unlock options: their prices, and a pay button for each that takes
// taps only when that option can be used now.
#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/BackStack.h"

namespace Korvane {

class Button;
class Canvas;
class Text;
class UnlockManager;

class UnlockPopupUI : public Component, public BackHandler {
 public:
  UnlockManager* unlockManager = nullptr;
  Text* cashUnlockCostText = nullptr;
  Text* goldUnlockCostText = nullptr;
  Button* cashUnlockButton = nullptr;
  Button* goldUnlockButton = nullptr;

  void OnCreate() override;
  void OnEnable() override;
  void Show();
  void Hide();
  bool IsShown() const;
  bool OnBack() override;
  void OnDisable() override;

 private:
  void WriteCosts();
  Canvas* canvas = nullptr;
  bool costsWritten_ = false;
};

}  // namespace Korvane
