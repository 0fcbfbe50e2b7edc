// The abilities' part of the game scene: the ability manager on the level object and the ability
// display on its own interface layer.
#pragma once

namespace Korvane::Content {

struct GameSceneParts;

void BuildAbilityScene(GameSceneParts& parts);

}  // namespace Korvane::Content
