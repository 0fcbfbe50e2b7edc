// Which of a vehicle's four wheels; None marks a wheel outside the four.
#pragma once

namespace Korvane {

enum class WheelIndex : int { FrontLeft = 0, FrontRight = 1, BackRight = 2, BackLeft = 3, None = 4 };

}  // namespace Korvane
