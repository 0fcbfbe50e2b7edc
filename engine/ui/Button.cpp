/*
 * Turns a finger's release, or a call to Click, into OnClick, and looks up buttons by scene, root
 * name and path. Both ways of clicking need the button to be active, enabled and interactable; a
 * release must also end a hold over the button.
 */
#include "engine/ui/Button.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Korvane {

Image* Button::GetImage() const { return Object().GetComponent<Image>(); }

void Button::Click() {
  if (IsActiveAndEnabled() && Interactable()) OnClick.Raise();
}

void Button::PointerUp(const PointerEvent& e, bool over) {
  // Decided before the base class handles the release, so a change it makes to the held state
  // can't lose the click.
  bool click = IsHeld() && over && Interactable() && IsActiveAndEnabled();
  Selectable::PointerUp(e, over);
  if (click) OnClick.Raise();
}

RectTransform* PressableButton(World& world, int sceneBuildIndex, std::string_view root, const std::string& path) {
  Scene* scene = world.GetSceneByBuildIndex(sceneBuildIndex);
  if (!scene) return nullptr;
  SceneObject* o = nullptr;
  for (SceneObject* r : scene->RootObjects())
    if (r->Name() == root) o = r->Find(path);
  auto* button = o ? o->GetComponent<Button>() : nullptr;
  auto* rect = o ? o->GetComponent<RectTransform>() : nullptr;
  if (!button || !rect || !button->IsActiveAndEnabled() || !button->Interactable()) return nullptr;
  // A pressable button on a hidden canvas, or one without an enabled receiver, still counts as out
  // of reach.
  if (Canvas* c = rect->GetCanvas(); !c || !c->ReceivesTouches()) return nullptr;
  return rect;
}

}  // namespace Korvane
