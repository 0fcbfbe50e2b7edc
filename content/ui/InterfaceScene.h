// The interface's part of the scenes: the level's interface and touch handling in the game scene,
// the pause screen in the persistent scene.
#pragma once

namespace Korvane::Content {

struct GameSceneParts;
struct PersistentSceneParts;

// Sets parts.levelUI.
void BuildInterfaceScene(GameSceneParts& parts);
void BuildInterfacePersistentScene(PersistentSceneParts& parts);

}  // namespace Korvane::Content
