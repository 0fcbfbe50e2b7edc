// The garage's cash and gold: shown at once when the HUD is shown, counted up when they change while
// it is showing.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Canvas;
class TextInterpolate;

class GarageHud : public Component {
 public:
  TextInterpolate* cashText = nullptr;
  TextInterpolate* goldText = nullptr;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  void Show();
  void Hide();
  bool IsShown() const;
  void InterpolateCashText(int value);
  void InterpolateGoldText(int value);

 private:
  void ShowCurrentValues();
  Canvas* canvas = nullptr;
  int moneyListener_ = -1, goldListener_ = -1;
};

}  // namespace Korvane
