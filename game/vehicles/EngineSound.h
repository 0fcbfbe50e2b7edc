// A vehicle's engine hum: a looping source whose pitch rises with the vehicle's speed, silent while
// the vehicle is parked or wrecked.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class AudioSource;
class RoadVehicle;

class EngineSound : public Component {
 public:
  AudioSource* source = nullptr;  // authored: loops the hum
  float idlePitch = 0.7f;         // at standstill
  float pitchPerSpeed = 0.013f;   // added per metre per second
  float maxPitch = 1.8f;
  float volume = 0.35f;

  // The pitch for a speed.
  float PitchFor(float speed) const;

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  RoadVehicle* vehicle = nullptr;
};

}  // namespace Korvane
