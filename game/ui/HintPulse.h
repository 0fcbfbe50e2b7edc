// The attention animation of a button's icon: while enabled it swells and settles about once a
// second (in real time, so it moves on a paused screen); disabled, it is back in its default pose.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class HintPulse : public Component {
 public:
  static constexpr float AMPLITUDE = 0.12f;
  static constexpr float RATE = 1.4f;  // pulses per second

  void OnUpdate() override;
  void OnDisable() override;
  // Back to scale 1 and the start of the pulse.
  void ResetPose();

 private:
  float phase_ = 0;
};

}  // namespace Korvane
