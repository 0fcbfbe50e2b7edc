// The cash and gold collected in the run, counting up as valuables are picked up.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Canvas;
class TextInterpolate;

class CollectHud : public Component {
 public:
  TextInterpolate* collectedCashText = nullptr;
  TextInterpolate* collectedGoldText = nullptr;

  TextInterpolate& CollectedCashText() const { return *collectedCashText; }
  TextInterpolate& CollectedGoldText() const { return *collectedGoldText; }
  void OnCreate() override;
  void Show();
  void Hide();
  bool Shown() const;

 private:
  Canvas* canvas = nullptr;
};

}  // namespace Korvane
