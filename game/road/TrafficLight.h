// A traffic light of a junction: while someone can see it, it switches to a random lamp every
// 0.35 s, so the crossing looks alive without any traffic rule behind it.
#pragma once
#include "game/road/ModuleObject.h"

namespace Korvane {

class ColorMaskRenderer;

class TrafficLight : public ModuleObject {
 public:
  static constexpr float SWITCH_TIME = 0.35f;

  float time = 0;
  Korvane::ColorMaskRenderer* colorMaskRenderer = nullptr;  // found on the same object at creation

  void OnCreate() override;
  void OnUpdate() override;
  void Spawn() override;
  void Despawn() override;
};

}  // namespace Korvane
