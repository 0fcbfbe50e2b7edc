// Turns a vehicle's wheels about their axles with its speed, so the car reads as driving. Looks only:
// nothing else reads the wheels' rotation.
#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace Korvane {

class Vehicle;

class WheelSpin : public Component {
 public:
  std::vector<SceneObject*> wheels;  // rotated about their local x axis
  float radius = 0.43f;              // metres

  float Angle() const { return angle; }

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  Vehicle* vehicle = nullptr;
  float angle = 0;  // degrees, kept within one turn
  Quaternion spin{1, 0, 0, 0};  // the wheels' rotation at `angle`
  bool spinMade = false;
};

}  // namespace Korvane
