#include "content/abilities/AbilityScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/scene/SceneObject.h"
#include "game/abilities/AbilityManager.h"

namespace Korvane::Content {

void BuildAbilityScene(GameSceneParts& parts) { parts.level->AddComponent<AbilityManager>(); }

}  // namespace Korvane::Content
