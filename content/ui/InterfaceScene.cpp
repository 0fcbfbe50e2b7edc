#include "content/ui/InterfaceScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/LevelMainUI.h"
#include "game/ui/PauseUI.h"

namespace Korvane::Content {

void BuildInterfaceScene(GameSceneParts& parts) {
  World& world = parts.world;
  parts.levelUI = world.CreateObject("LevelMainUI")->AddComponent<LevelMainUI>();
  // Taps reach the ability only where the interface's touch handling exists.
  if (!world.FindObjectOfType<EventSystem>(true)) world.CreateObject("EventSystem")->AddComponent<EventSystem>();
}

void BuildInterfacePersistentScene(PersistentSceneParts& parts) {
  // Persistent, so every scene pauses and saves when the application goes to the background.
  PauseUI::Build(parts.world);
}

}  // namespace Korvane::Content
