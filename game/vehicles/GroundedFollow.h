// Keeps a flat object (a ground shadow) on the floor under a followed renderer, turned with it about
// the vertical axis only, and narrower when the followed body rolls or pitches.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Renderer;

class GroundedFollow : public Component {
 public:
  static constexpr float RAY_LENGTH = 25.f;
  static constexpr float HEIGHT_ABOVE_FLOOR = 0.015f;

  bool applyScale = false;
  Korvane::Renderer* followRenderer = nullptr;

  void RecalculatePositionAndRotation();

  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  Vector3 lastPosition{0};
  Vector3 initialScale{1};
  bool scaleTaken_ = false;
};

}  // namespace Korvane
