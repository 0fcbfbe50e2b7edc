// Turns its object to face along the line from the main camera, world up kept up, and tints its
// renderer: the glow sprite behind a pickup.
#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Renderer;

class Billboard : public Component {
 public:
  Color color{1, 1, 1, 1};  // "_Tint" of the renderer

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  Korvane::Renderer* renderer = nullptr;  // on the same object, found at creation
};

}  // namespace Korvane
