// The small enumerations shared by the spawn records, lanes and phases.
#pragma once

namespace Korvane {

// Direction of traffic in a lane. Main road: Positive towards +z (with the player), Negative
// towards -z; crossing lanes: Positive towards +x. Random resolves to one of the two on a lane.
enum class Flow : int { Positive = 0, Negative = 1, Random = 2 };

// How a lane object chooses its lanes.
enum class SpawnOption : int { Random = 0, Fixed = 1 };

// Preferred height of a lane object: the high place above the module, or on the road.
enum class SpawnLevel : int { Air = 0, Ground = 1 };

// Where on the player vehicle an ability is shown.
enum class PickupSpawnPoint : int { Top = 0, Front = 1, Centre = 2 };

const char* FlowName(Flow flow);

}  // namespace Korvane
