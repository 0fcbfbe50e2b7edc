// A number display that shows a value at once or counts towards it. Stand-in: keeps the value.
#pragma once

namespace Korvane {

class TextInterpolate {
 public:
  void UpdateText(int displayValue) { value_ = static_cast<float>(displayValue); }
  void UpdateText(float displayValue) { value_ = displayValue; }
  // Counts the shown value up (or down) to the target.
  void InterpolateText(int target) { value_ = static_cast<float>(target); }
  float Value() const { return value_; }

 private:
  float value_ = 0;
};

}  // namespace Korvane
