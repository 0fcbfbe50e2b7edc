/*
 * Draws one of four looks and keeps choice and content apart: toggled_ says whether the swatch is
 * chosen, showsItem_ whether it holds something the car can wear. A tap runs the same Select as a
 * call from outside and ends in OnSwatchClicked. Nothing here calls Deselect, so releasing the
 * previous choice is left to the owner. Each change of look first drops the noise subscription, or
 * the next noise picture would overwrite the new icon.
 */
#include "game/garage/Swatch.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/garage/SwatchNoise.h"
#include "game/skins/CustomPart.h"
#include "game/skins/Rarity.h"
#include "game/skins/ReferenceColor.h"

namespace Korvane {

namespace {
void Shown(Image* image, bool shown) {
  if (image) image->SetEnabled(shown);
}
}  // namespace

void Swatch::OnCreate() {
  animator_ = Object().GetComponent<Animator>();
  button_ = Object().GetComponent<Korvane::Button>();
  rectTransform_ = Object().GetComponent<RectTransform>();
}

void Swatch::OnEnable() {
  // An id of -1 means no listener, so enabling twice cannot register a second one and handle each
  // tap twice.
  if (button_ && clickListener_ < 0) clickListener_ = button_->OnClick.Add([this] { Select(); });
}

void Swatch::OnDisable() {
  if (button_ && clickListener_ >= 0) button_->OnClick.Remove(clickListener_);
  clickListener_ = -1;
  StopFollowingNoise();
}

void Swatch::SetToggled(bool toggled) {
  toggled_ = toggled;
  if (animator_) animator_->SetBool(TOGGLED, toggled);
}

// The state is set before the event is raised: listeners already see the swatch toggled, and a
// nested Select returns at once.
void Swatch::Select() {
  if (toggled_) return;
  SetToggled(true);
  if (button_) button_->SetInteractable(false);
  OnSwatchClicked.Raise(this);
}

void Swatch::Deselect() {
  if (!toggled_) return;
  SetToggled(false);
  if (button_) button_->SetInteractable(true);
}

void Swatch::StopFollowingNoise() {
  if (noise && following_) noise->OnNoiseSwitchEvent.Remove(this, &Swatch::NoiseSwitched);
  following_ = false;
}

void Swatch::NoiseSwitched(SpritePtr sprite) {
  if (iconImage) iconImage->SetSprite(std::move(sprite));
}

void Swatch::ShowColor(const ReferenceColor& color) {
  StopFollowingNoise();
  // A toggled swatch stays untappable: it is already what the car wears.
  if (button_) button_->SetInteractable(!toggled_);
  Shown(lockImage, false);
  Shown(reflectionImage, true);
  displayMode_ = SwatchDisplayMode::Color;
  // Only the address is kept, so the colour must outlive its use here; the same goes for the part
  // in ShowSkin.
  color_ = &color;
  showsItem_ = true;
  if (frameImage) frameImage->SetSprite(defaultFrame);
  if (iconImage) {
    iconImage->SetSprite(defaultBackground);
    iconImage->SetColor(color.Color32().ToColor());
  }
}

void Swatch::ShowSkin(const Korvane::CustomPart& skin) {
  StopFollowingNoise();
  if (button_) button_->SetInteractable(!toggled_);
  Shown(lockImage, false);
  Shown(reflectionImage, true);
  displayMode_ = SwatchDisplayMode::CustomPart;
  customPart_ = &skin;
  showsItem_ = true;
  if (frameImage) frameImage->SetSprite(skin.Rarity() ? skin.Rarity()->Frame() : defaultFrame);
  if (iconImage) {
    iconImage->SetSprite(skin.Icon());
    // White takes off the tint that a colour or a lock may have left on the icon.
    iconImage->SetColor(Color::White());
  }
}

// The display mode, part and colour keep their last values here, so ask ShowsItem before relying
// on them.
void Swatch::ShowLocked(bool displayNoise) {
  if (button_) button_->SetInteractable(false);
  showsItem_ = false;
  if (frameImage) frameImage->SetSprite(defaultFrame);
  // A lock sits on a dark chip, so it never reads as a white colour on offer.
  if (iconImage) iconImage->SetColor(displayNoise ? Color::White() : LOCKED_TINT);
  if (displayNoise) {
    StopFollowingNoise();
    if (noise) {
      noise->OnNoiseSwitchEvent.Add(this, &Swatch::NoiseSwitched);
      following_ = true;
      // Shown at once, because the next switch may be a whole period away.
      if (iconImage) iconImage->SetSprite(noise->GetCurrentNoise());
    }
    Shown(lockImage, false);
    Shown(reflectionImage, true);
  } else {
    StopFollowingNoise();
    Shown(lockImage, true);
    Shown(reflectionImage, false);
    if (iconImage) iconImage->SetSprite(defaultBackground);
  }
}

}  // namespace Korvane
