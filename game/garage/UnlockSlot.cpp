/*
 * Holds one prize and reveals it in two steps. A ShowColor, ShowSkin or ShowValue call stores the
 * prize and sets the closed look; Unlock then starts the animation, whose end signal arrives
 * through Invoke and brings up the name, frame and glow. Lock returns the card to its closed state
 * for the next round.
 */
#include "game/garage/UnlockSlot.h"

#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/skins/CustomPart.h"
#include "game/skins/Rarity.h"
#include "game/skins/ReferenceColor.h"

namespace Korvane {

namespace {
// Switches the widget's whole scene object, and accepts null because a card may lack some widgets.
void Shown(Component* c, bool shown) {
  if (c) c->Object().SetActive(shown);
}
}  // namespace

// A lower weight means a rarer part: 0.75 still glows, 0.8 does not.
bool UnlockSlot::Glows(const Rarity& rarity) { return rarity.Weight() <= GLOW_WEIGHT; }

void UnlockSlot::OnCreate() {
  animator = Object().GetComponent<Animator>();
  button_ = Object().GetComponent<Korvane::Button>();
}

bool UnlockSlot::Invoke(const char* operation, int) {
  if (std::strcmp(operation, ON_UNLOCK_ANIMATION_END) != 0) return false;
  OnUnlockAnimationEnd();
  return true;
}

// The button goes dead first, so a second tap cannot ask for the reveal again while it plays.
void UnlockSlot::Unlock() {
  if (button_) button_->SetInteractable(false);
  if (animator) animator->SetBool(UNLOCK, true);
}

// Resets looks and the animation flag but keeps the stored prize, which the next Show call
// replaces.
void UnlockSlot::Lock() {
  Shown(unlockedNameText, false);
  Shown(vehicleNameText, false);
  Shown(rarityGlow, false);
  if (button_) button_->SetInteractable(false);
  if (animator) animator->SetBool(UNLOCK, false);
}

// Undoes what the previous prize left behind, such as a rarity frame or a colour tint. It has to
// run before the caller sets the icon, or the white here would wipe out the tint from ShowColor.
void UnlockSlot::Prepare(bool valueShown) {
  Shown(reflectionImage, true);
  Shown(valueText, valueShown);
  Shown(rarityGlow, false);
  if (frameImage) frameImage->SetSprite(defaultFrame);
  if (iconImage) iconImage->SetColor(Color::White());
}

void UnlockSlot::ShowColor(const ReferenceColor& color) {
  unlockedPart = nullptr;
  unlockedColor = &color;
  Prepare(false);
  if (iconImage) {
    iconImage->SetSprite(defaultBackground);
    iconImage->SetColor(color.Color32().ToColor());
  }
}

void UnlockSlot::ShowSkin(const CustomPart& part, const std::string& name) {
  unlockedPart = &part;
  unlockedColor = nullptr;
  vehicleName = name;
  Prepare(false);
  if (iconImage) iconImage->SetSprite(part.Icon());
}

void UnlockSlot::ShowValue(const SpritePtr& icon, int value, const std::string& name) {
  unlockedPart = nullptr;
  unlockedColor = nullptr;
  Prepare(true);
  if (valueText) valueText->SetText("+" + Format::Thousands(value));
  if (iconImage) iconImage->SetSprite(icon);
  otherUnlockablesName = name;
}

// The stored pointers tell the kind of prize: a part first, then a colour, and with both null an
// amount, named by otherUnlockablesName. They are cleared before the event is raised, so listeners
// can no longer read the prize from the slot.
void UnlockSlot::OnUnlockAnimationEnd() {
  if (unlockedPart) {
    const Rarity* rarity = unlockedPart->Rarity();
    if (frameImage && rarity) frameImage->SetSprite(rarity->LargeFrame());
    if (unlockedNameText) unlockedNameText->SetText(unlockedPart->DisplayName());
    if (vehicleNameText) vehicleNameText->SetText(vehicleName);
    Shown(unlockedNameText, true);
    Shown(vehicleNameText, true);
    if (rarity && rarityGlow && Glows(*rarity)) {
      rarityGlow->SetColor(rarity->Color());
      Shown(rarityGlow, true);
    }
    unlockedPart = nullptr;
  } else {
    if (unlockedNameText) unlockedNameText->SetText(unlockedColor ? unlockedColor->DisplayName() : otherUnlockablesName);
    Shown(unlockedNameText, true);
    unlockedColor = nullptr;
  }
  ++reveals_;
  OnUnlockSlotOpenedEvent.Raise(this);
}

}  // namespace Korvane
