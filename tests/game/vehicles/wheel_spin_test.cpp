// Wheels turn about their axles with the car's speed; a standing car's wheels are left untouched, and a
// wheel turned by anything else is put back to the car's turn.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/WheelSpin.h"

namespace Korvane {
namespace {

class RollingCar : public Vehicle {
 public:
  bool ResetOnDespawn() const override { return false; }
  void Roll(float metresPerSecond) { speed = metresPerSecond; }
};

TEST(WheelSpin, TurnsWithSpeedAndLeavesAStandingCarsWheelsAlone) {
  Time::Clock::Reset();
  World world;
  SceneObject* car = world.CreateObject("Car");
  auto* vehicle = car->AddComponent<RollingCar>();
  SceneObject* wheel = world.CreateObject("Wheel", car);
  SceneObject* tyre = world.CreateObject("Tyre", wheel);
  auto* spin = car->AddComponent<WheelSpin>();
  spin->radius = 0.5f;
  spin->wheels = {wheel};
  constexpr float FRAME = 1.f / 60.f;
  vehicle->Roll(0.5f * (Math::PI / 2) / FRAME);  // a quarter turn a frame
  world.Frame(FRAME);
  EXPECT_NEAR(spin->Angle(), 90.f, 1e-3f);
  const Quaternion quarter = Math::Euler(spin->Angle(), 0, 0);
  EXPECT_EQ(wheel->LocalRotation(), quarter);

  vehicle->Roll(0);
  const uint64_t before = tyre->TransformVersion();
  for (int i = 0; i < 3; ++i) world.Frame(FRAME);
  EXPECT_EQ(tyre->TransformVersion(), before) << "a standing car's wheels are not marked moved";
  EXPECT_EQ(wheel->LocalRotation(), quarter);

  wheel->SetLocalRotation(Quaternion(1, 0, 0, 0));
  world.Frame(FRAME);
  EXPECT_EQ(wheel->LocalRotation(), quarter) << "turned back to the car's turn";
  Time::Clock::Reset();
}

}  // namespace
}  // namespace Korvane
