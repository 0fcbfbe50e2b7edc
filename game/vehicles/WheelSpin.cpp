#include "game/vehicles/WheelSpin.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "game/vehicles/Vehicle.h"

namespace Korvane {

void WheelSpin::OnCreate() { vehicle = Object().GetComponent<Vehicle>(); }

void WheelSpin::OnLateUpdate() {
  if (!vehicle || radius <= 0.f) return;
  angle = std::fmod(angle + vehicle->Speed() * Time::DeltaTime() / radius * Math::RAD2DEG, 360.f);
  const Quaternion spin = Math::Euler(angle, 0, 0);
  for (SceneObject* wheel : wheels)
    if (wheel) wheel->SetLocalRotation(spin);
}

}  // namespace Korvane
