/*
 * Forwards show and hide to the canvas found on its own object at creation; without one it counts
 * as hidden.
 */
#include "game/ui/CollectHud.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace Korvane {

void CollectHud::OnCreate() { canvas = Object().GetComponent<Canvas>(); }
void CollectHud::Show() {
  if (canvas) canvas->Show();
}
void CollectHud::Hide() {
  if (canvas) canvas->Hide();
}
bool CollectHud::Shown() const { return canvas && canvas->IsShown(); }

}  // namespace Korvane
