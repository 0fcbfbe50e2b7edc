// One of the customise screen's seven area buttons (paint job, three decal slots, wheels, lights,
// windows) with the colour group the area offers. Selected like a swatch, through "Toggled".
#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Animator;
class Button;
class RectTransform;
class ReferenceColorGroup;

enum class CustomiseArea { PaintJob = 0, Decal1 = 1, Decal2 = 2, Decal3 = 3, Wheels = 4, Lights = 5, Windows = 6 };

class CustomiseAreaButton : public Component {
 public:
  Event<CustomiseAreaButton*> OnAreaSelected;
  CustomiseArea area = CustomiseArea::PaintJob;
  const ReferenceColorGroup* colors = nullptr;

  CustomiseArea Area() const { return area; }
  const ReferenceColorGroup* Colors() const { return colors; }
  Korvane::Animator* Animator() const { return animator_; }
  RectTransform* Rect() const { return rectTransform_; }
  Korvane::Button* Button() const { return button_; }
  bool Toggled() const { return toggled_; }

  void OnCreate() override;
  void Select();
  void Deselect();

 private:
  RectTransform* rectTransform_ = nullptr;
  Korvane::Button* button_ = nullptr;
  Korvane::Animator* animator_ = nullptr;
  bool toggled_ = false;
};

}  // namespace Korvane
