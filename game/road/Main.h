// A main road piece; the road tells it which kind of stretch it belongs to.
#pragma once
#include "game/level/SpawnInfo.h"
#include "game/road/Module.h"

namespace Korvane {

class Main : public Module {
 public:
  Korvane::MainSpawnInfo* MainSpawnInfo = nullptr;  // the kind, set by the road when placed
};

}  // namespace Korvane
