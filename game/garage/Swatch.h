// A square of the customise screen showing a part (its icon in its rarity's frame), a colour (a chip
// tinted with it), a lock (something still to win) or moving static (nothing there). Tapping selects
// it; the screen may select one itself, which reports exactly like a tap.
#pragma once
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace Korvane {

class Animator;
class Button;
class CustomPart;
class Image;
class RectTransform;
class ReferenceColor;
class SwatchNoise;

enum class SwatchDisplayMode { Color = 0, CustomPart = 1 };

class Swatch : public Component {
 public:
  static constexpr const char* TOGGLED = "Toggled";
  static constexpr Color LOCKED_TINT = Color::Hex(0x3A3F4B);

  Event<Swatch*> OnSwatchClicked;

  Image* iconImage = nullptr;
  Image* frameImage = nullptr;
  Image* lockImage = nullptr;
  Image* reflectionImage = nullptr;
  SpritePtr defaultBackground, defaultFrame;
  SwatchNoise* noise = nullptr;

  SwatchDisplayMode DisplayMode() const { return displayMode_; }
  const Korvane::CustomPart* CustomPart() const { return customPart_; }
  const ReferenceColor* RefererenceColor() const { return color_; }
  RectTransform* Rect() const { return rectTransform_; }
  Korvane::Button* Button() const { return button_; }
  bool Toggled() const { return toggled_; }
  bool FollowingNoise() const { return following_; }
  // Whether it shows something that can be put on the car (a part or a colour, not a lock or static).
  bool ShowsItem() const { return showsItem_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  void Select();
  void Deselect();
  void ShowColor(const ReferenceColor& color);
  void ShowSkin(const Korvane::CustomPart& skin);
  void ShowLocked(bool displayNoise);

 private:
  void NoiseSwitched(SpritePtr sprite);
  void StopFollowingNoise();
  void SetToggled(bool toggled);

  Animator* animator_ = nullptr;
  Korvane::Button* button_ = nullptr;
  RectTransform* rectTransform_ = nullptr;
  SwatchDisplayMode displayMode_ = SwatchDisplayMode::Color;
  const Korvane::CustomPart* customPart_ = nullptr;
  const ReferenceColor* color_ = nullptr;
  bool toggled_ = false;
  bool following_ = false;
  bool showsItem_ = false;
  int clickListener_ = -1;
};

}  // namespace Korvane
