/*
 * Puts an ability manager on the level object and hands it a newly built display, so parts must
 * already hold both level and world.
 */
#include "content/abilities/AbilityScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/scene/SceneObject.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/AbilityUI.h"

namespace Korvane::Content {

void BuildAbilityScene(GameSceneParts& parts) {
  parts.level->AddComponent<AbilityManager>()->abilityUI = AbilityUI::Build(parts.world);
}

}  // namespace Korvane::Content
