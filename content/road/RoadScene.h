// The road's part of the game scene: the module manager on the level object, and the sky, fog and
// sun the road is seen under.
#pragma once

namespace Korvane {
class World;
}

namespace Korvane::Content {

struct GameSceneParts;

void BuildRoadScene(GameSceneParts& parts);
// The road's daylight: sky, fog from fogStart to fogEnd metres, ambient and the sun. The menu shows
// the road under it too, with a nearer fog.
void DressRoadDaylight(World& world, float fogStart, float fogEnd);

}  // namespace Korvane::Content
