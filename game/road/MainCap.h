// The start or end cap of a stretch of main road, blending it into the crossing beside it.
#pragma once
#include "game/road/Module.h"

namespace Korvane {

class MainCap : public Module {};

}  // namespace Korvane
