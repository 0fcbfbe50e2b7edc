#include "game/vehicles/WheelSpin.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "game/vehicles/Vehicle.h"

namespace Korvane {

void WheelSpin::OnCreate() { vehicle = Object().GetComponent<Vehicle>(); }

void WheelSpin::OnLateUpdate() {
  if (!vehicle || radius <= 0.f) return;
  const float turned = std::fmod(angle + vehicle->Speed() * Time::DeltaTime() / radius * Math::RAD2DEG, 360.f);
  if (turned != angle || !spinMade) spin = Math::Euler(turned, 0, 0);
  angle = turned;
  spinMade = true;
  // Most cars on the road's lists stand still (parked in their pool, or waiting): their wheels already
  // hold this turn, and setting it again would only mark them and their tyres moved.
  for (SceneObject* wheel : wheels)
    if (wheel && wheel->LocalRotation() != spin) wheel->SetLocalRotation(spin);
}

}  // namespace Korvane
