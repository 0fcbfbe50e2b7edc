// The light bar of a police car (driving or parked as a block): its phase swings between -1 and 1,
// read by the light's shader as "_Amount" so the two colours take turns, and it sounds while on.
// Switching it off silences it as well, so a car put back in its pool is never heard again.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class AudioSource;
class PropertyBlock;
class Renderer;

class Siren : public Component {
 public:
  float speed = 1.f;      // authored: units of direction per second
  float direction = 0.f;  // the light phase, -1..1
  bool positive = false;  // the phase is rising

  AudioSource* Audio() const { return audioSource; }
  Korvane::Renderer* Renderer() const { return renderer; }

  // Stops the sound if it plays.
  void StopSiren();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  static PropertyBlock& SharedBlock();  // one scratch block for every siren

  AudioSource* audioSource = nullptr;     // own, found at creation
  Korvane::Renderer* renderer = nullptr;  // own, found at creation: the light
};

}  // namespace Korvane
