// The arithmetic of one driving step of a road vehicle, apart from bodies and animation so the
// rules can be checked on their own: speed towards the target or down to a stop position, and the
// step's displacement with the travel component taken from the speed.
#pragma once
#include "engine/core/Math.h"
#include "game/level/SpawnEnums.h"

namespace Korvane {

enum class DriveState : int { Drive = 0, Stop = 1 };

namespace DriveStep {

// Below this speed a vehicle is not moved in a step.
constexpr float MIN_MOVING_SPEED = 0.05f;

// Signed distance from the stop position along the lane's axis (x on a crossing lane, z
// otherwise): position - stop for Positive, stop - position for Negative, 0 for Random. Negative
// while the stop position still lies ahead.
float StoppingDistance(const Vector3& position, const Vector3& stopPosition, Flow direction, bool crossing);

// Speed after one step of dt. Driving adds acceleration * dt; stopping takes off
// |speed^2 / (2d) - speed * dt| * dt (written to decceleration). The result lies in 0..targetSpeed.
float NextSpeed(float speed, float targetSpeed, DriveState state, float acceleration, float stoppingDistance, float dt,
                float& decceleration);

// The root-motion displacement with its travel component (x on a crossing lane, z otherwise)
// replaced by +-speed * dt; Random keeps the animation's value.
Vector3 TravelDisplacement(const Vector3& rootMotion, float speed, float dt, Flow direction, bool crossing);

}  // namespace DriveStep
}  // namespace Korvane
