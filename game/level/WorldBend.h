// One bend of the world: the sideways amount written to the renderer's "_TurnAmount" (0 is straight)
// and how long it holds before the next bend is blended in.
#pragma once

namespace Korvane {

enum class BendMode : int { Fixed = 0, Sequential = 1 };

class WorldBend {
 public:
  WorldBend() = default;
  WorldBend(float bendAmount, float bendDuration) : bendAmount_(bendAmount), bendDuration_(bendDuration) {}
  float BendAmount() const { return bendAmount_; }
  float BendDuration() const { return bendDuration_; }

 private:
  float bendAmount_ = 0;
  float bendDuration_ = 0;
};

}  // namespace Korvane
