// A small colour gauge: fills to current / max and takes its colour from a gradient at current / 5.
#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Image;

class FillBar : public Component {
 public:
  Gradient gradient;
  Image* image = nullptr;  // found on the same object at creation when not set

  void OnCreate() override;
  // Both fractions clamped to 0..1; a max of 0 shows an empty bar.
  void UpdateBar(float current, float max);
};

}  // namespace Korvane
