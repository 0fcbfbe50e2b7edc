/*
 * Switches a button's picture and interactivity together; a mode without a sprite keeps the
 * previous picture, and without a button just the mode is recorded.
 */
#include "game/garage/ButtonSpriteMode.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Korvane {

void ButtonSpriteMode::OnCreate() {
  button_ = Object().GetComponent<Korvane::Button>();
  if (!image && button_) image = button_->GetImage();
}

void ButtonSpriteMode::Apply(Mode mode, bool interactable, const SpritePtr& sprite) {
  mode_ = mode;
  if (!button_) return;
  button_->SetInteractable(interactable);
  if (image && sprite) image->SetSprite(sprite);
}

}  // namespace Korvane
