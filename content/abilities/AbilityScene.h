// The abilities' part of the game scene: the ability manager on the level object.
#pragma once

namespace Korvane::Content {

struct GameSceneParts;

void BuildAbilityScene(GameSceneParts& parts);

}  // namespace Korvane::Content
