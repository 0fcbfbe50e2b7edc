// The three looks of a garage button: normal, disabled (greyed out, not interactive) and highlighted
// (something waits behind it).
#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace Korvane {

class Button;
class Image;

class ButtonSpriteMode : public Component {
 public:
  enum class Mode { Normal, Disabled, Highlight };

  SpritePtr normal, disabled, highlight;
  Image* image = nullptr;  // the picture that changes; the button's own image when not set

  void OnCreate() override;
  void ButtonToNormal() { Apply(Mode::Normal, true, normal); }
  void ButtonToDisabled() { Apply(Mode::Disabled, false, disabled); }
  void ButtonToHighlight() { Apply(Mode::Highlight, true, highlight); }

  Mode CurrentMode() const { return mode_; }
  Korvane::Button* Button() const { return button_; }

 private:
  void Apply(Mode mode, bool interactable, const SpritePtr& sprite);
  Korvane::Button* button_ = nullptr;
  Mode mode_ = Mode::Normal;
};

}  // namespace Korvane
