/*
 * Turns a click into a lasting selection that is announced once and holds until Deselect is called
 * from outside.
 */
#include "game/garage/CustomiseAreaButton.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/garage/Swatch.h"

namespace Korvane {

void CustomiseAreaButton::OnCreate() {
  rectTransform_ = Object().GetComponent<RectTransform>();
  button_ = Object().GetComponent<Korvane::Button>();
  animator_ = Object().GetComponent<Korvane::Animator>();
  if (button_) button_->OnClick.Add([this] { Select(); });
}

void CustomiseAreaButton::Select() {
  if (toggled_) return;
  toggled_ = true;
  if (animator_) animator_->SetBool(Swatch::TOGGLED, true);
  // A selected button takes no further clicks; Deselect makes it interactive again.
  if (button_) button_->SetInteractable(false);
  // Raised last, so listeners see Toggled() as true; Deselect raises nothing.
  OnAreaSelected.Raise(this);
}

void CustomiseAreaButton::Deselect() {
  if (!toggled_) return;
  toggled_ = false;
  if (animator_) animator_->SetBool(Swatch::TOGGLED, false);
  if (button_) button_->SetInteractable(true);
}

}  // namespace Korvane
