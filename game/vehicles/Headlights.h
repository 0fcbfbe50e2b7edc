// The glow of a vehicle's head lamps, shown while it drives towards the player: in a main lane of
// negative flow, spawned and not wrecked. Lamps seen from behind or from the side stay unlit.
#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace Korvane {

class AudioSource;
class Renderer;
class RoadVehicle;
class SoundGroup;
class Vehicle;

class Headlights : public Component {
 public:
  std::vector<Korvane::Renderer*> glows;  // authored

  bool Lit() const { return lit; }
  // Whether the vehicle's lamps face the player now (a road vehicle also needs to be in one piece).
  static bool FacesPlayer(const Vehicle& vehicle, const RoadVehicle* road);

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  void Show(bool on);
  Vehicle* vehicle = nullptr;
  RoadVehicle* roadVehicle = nullptr;
  bool lit = true;
};

// One honk when a vehicle comes to a stop behind something on the road (not when it is wrecked).
class VehicleHorn : public Component {
 public:
  const SoundGroup* hornSounds = nullptr;  // authored
  AudioSource* source = nullptr;           // authored

  void OnCreate() override;
  void OnUpdate() override;

 private:
  RoadVehicle* vehicle = nullptr;
  bool wasStopped = false;
};

// A train's rumble while it is out, and its horn as it sets off.
class TrainSound : public Component {
 public:
  AudioSource* rumble = nullptr;  // authored: loops the rumble
  AudioSource* horn = nullptr;    // authored: plays the horn once per run
  const SoundGroup* hornSounds = nullptr;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Started();
  void Stopped();
  Vehicle* vehicle = nullptr;
};

}  // namespace Korvane
