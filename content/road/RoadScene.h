// The road's part of the game scene: the module manager on the level object, and the sky, fog and
// sun the road is seen under.
#pragma once

namespace Korvane::Content {

struct GameSceneParts;

void BuildRoadScene(GameSceneParts& parts);

}  // namespace Korvane::Content
