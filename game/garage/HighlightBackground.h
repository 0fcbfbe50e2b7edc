// A frame behind the chosen element of the customise screen (area button, target swatch, assign
// swatch): it jumps to its target and copies the target's scale, so it swells with the target's
// "Toggled" animation.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Image;
class RectTransform;

class HighlightBackground : public Component {
 public:
  void SetTarget(RectTransform* follow);
  RectTransform* Target() const { return follow; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

 private:
  Image* image = nullptr;
  RectTransform* rectTransform = nullptr;
  RectTransform* follow = nullptr;
};

}  // namespace Korvane
