// The garage camera rig: zooms in on the car for the customise screen and back out, through the
// rig's "Zoom" animation parameter.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Animator;

class GarageCamera : public Component {
 public:
  static constexpr const char* ZOOM = "Zoom";
  Animator* animator = nullptr;

  void ZoomIn();
  void ZoomOut();
};

}  // namespace Korvane
