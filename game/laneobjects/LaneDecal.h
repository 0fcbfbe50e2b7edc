// Marks painted on the road (arrows, cracks, oil): no behaviour beyond a lane object's.
#pragma once
#include "game/laneobjects/LaneObject.h"

namespace Korvane {

class LaneDecal : public LaneObject {};

}  // namespace Korvane
