#include "game/services/MainMenuManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/services/GameManager.h"
#include "game/services/SceneLoadManager.h"

namespace Korvane::Management {

void MainMenuManager::OnCreate() { graphicRaycaster = Object().GetComponent<TouchReceiver>(); }

bool MainMenuManager::LoadGarageScene() {
  Management::SceneLoadManager* loader = GameManager::SceneLoadManager();
  if (!loader || loader->Loading()) return false;
  // A refused request (a fade still running) leaves the menu working, so the player can press again.
  if (!loader->LoadGarageScene()) return false;
  if (graphicRaycaster) graphicRaycaster->SetEnabled(false);
  return true;
}

}  // namespace Korvane::Management
