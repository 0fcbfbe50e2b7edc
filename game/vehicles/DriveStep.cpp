/*
 * Pure functions for one driving step: the signed distance to a stop feeds the speed update, and
 * the resulting speed replaces the travel part of the root motion.
 */
#include "game/vehicles/DriveStep.h"

#include <cmath>

namespace Korvane::DriveStep {

float StoppingDistance(const Vector3& position, const Vector3& stopPosition, Flow direction, bool crossing) {
  float p = crossing ? position.x : position.z;
  float s = crossing ? stopPosition.x : stopPosition.z;
  switch (direction) {
    case Flow::Positive:
      return p - s;
    case Flow::Negative:
      return s - p;
    case Flow::Random:
      break;
  }
  return 0.f;
}

float NextSpeed(float speed, float targetSpeed, DriveState state, float acceleration, float stoppingDistance, float dt,
                float& decceleration) {
  // At speed 10, distance -20 and dt 0.02, the deceleration is |-2.5 - 0.2| = 2.7 and the new
  // speed 9.946.
  if (state == DriveState::Stop) {
    // A distance of exactly 0 gives an infinite deceleration; the clamp below turns it into a standstill.
    decceleration = std::fabs(speed * speed / (2.f * stoppingDistance) - speed * dt);
    speed -= decceleration * dt;
  } else {
    speed += acceleration * dt;
  }
  // Standing exactly on the stop divides 0 by 0, and the clamp is not relied on to remove the NaN.
  if (std::isnan(speed)) return 0.f;
  return Math::Clamp(speed, 0.f, targetSpeed);
}

Vector3 TravelDisplacement(const Vector3& rootMotion, float speed, float dt, Flow direction, bool crossing) {
  Vector3 v = rootMotion;
  if (direction == Flow::Random) return v;
  float travel = direction == Flow::Positive ? speed * dt : -speed * dt;
  (crossing ? v.x : v.z) = travel;
  return v;
}

}  // namespace Korvane::DriveStep
