// One of the three prize cards behind the garage door: it is filled (a part, a colour or an amount)
// before the door opens, revealed by its own animation when tapped, and then shows what it was, with
// the rarity's large frame and, for rare prizes, a glow in the rarity's colour.
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace Korvane {

class Animator;
class Button;
class CustomPart;
class Image;
class Rarity;
class ReferenceColor;
class Text;

class UnlockSlot : public Component {
 public:
  static constexpr const char* UNLOCK = "Unlock";  // the animation's flag that plays the reveal
  static constexpr const char* ON_UNLOCK_ANIMATION_END = "OnUnlockAnimationEnd";
  // Rarities this rare or rarer (weight at most this) glow when revealed.
  static constexpr float GLOW_WEIGHT = 0.75f;
  static bool Glows(const Rarity& rarity);

  Event<UnlockSlot*> OnUnlockSlotOpenedEvent;

  Image* iconImage = nullptr;
  Image* frameImage = nullptr;
  Image* reflectionImage = nullptr;
  Image* rarityGlow = nullptr;
  Text* valueText = nullptr;
  Text* unlockedNameText = nullptr;
  Text* vehicleNameText = nullptr;
  SpritePtr defaultBackground, defaultFrame;

  Korvane::Button* Button() const { return button_; }
  const CustomPart* UnlockedPart() const { return unlockedPart; }
  const ReferenceColor* UnlockedColor() const { return unlockedColor; }
  // Times the reveal has ended since creation (the sim counts them).
  int RevealCount() const { return reveals_; }

  void OnCreate() override;
  bool Invoke(const char* operation, int argument) override;

  // Bound to the slot's own button: plays the reveal.
  void Unlock();
  void Lock();
  void ShowColor(const ReferenceColor& color);
  void ShowSkin(const CustomPart& part, const std::string& vehicleName);
  void ShowValue(const SpritePtr& icon, int value, const std::string& name);
  // Called by the reveal animation when it ends.
  void OnUnlockAnimationEnd();

 private:
  void Prepare(bool valueShown);

  const CustomPart* unlockedPart = nullptr;
  const ReferenceColor* unlockedColor = nullptr;
  std::string otherUnlockablesName;
  std::string vehicleName;
  Animator* animator = nullptr;
  Korvane::Button* button_ = nullptr;
  int reveals_ = 0;
};

}  // namespace Korvane
