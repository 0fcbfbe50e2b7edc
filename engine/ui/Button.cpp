#include "engine/ui/Button.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace Korvane {

Image* Button::GetImage() const { return Object().GetComponent<Image>(); }

void Button::Click() {
  if (IsActiveAndEnabled() && Interactable()) OnClick.Raise();
}

void Button::PointerUp(const PointerEvent& e, bool over) {
  bool click = IsHeld() && over && Interactable() && IsActiveAndEnabled();
  Selectable::PointerUp(e, over);
  if (click) OnClick.Raise();
}

}  // namespace Korvane
