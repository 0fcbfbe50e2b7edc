#include "game/ui/HintPulse.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Korvane {

void HintPulse::OnUpdate() {
  phase_ = std::fmod(phase_ + Time::UnscaledDeltaTime() * RATE, 1.f);
  // A quick swell and a slower settle, then a rest: reads as a nudge rather than a wobble.
  const float t = phase_ < 0.6f ? std::sin(phase_ / 0.6f * 3.14159265f) : 0.f;
  const float s = 1.f + AMPLITUDE * t;
  Object().SetLocalScale(Vector3(s, s, 1.f));
}

void HintPulse::OnDisable() { ResetPose(); }

void HintPulse::ResetPose() {
  phase_ = 0;
  if (ObjectPtr()) Object().SetLocalScale(Vector3(1.f, 1.f, 1.f));
}

}  // namespace Korvane
