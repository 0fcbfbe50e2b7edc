// A horizontal slider: a value in a range, dragged by a finger along its track. The fill rectangle's
// horizontal anchors run from the left edge to the value and the handle's sit at the value; both are
// descendants of the slider. Setting the value from code raises OnValueChanged too when it changes the value, which is
// harmless for listeners that only store and show it.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Korvane {

class RectTransform;

class Slider : public Selectable {
 public:
  Event<float> OnValueChanged;

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  // Swapped when given the wrong way round; the value is clamped into the new range (and raises the
  // change event if that moves it).
  void SetRange(float min, float max);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);

  float Value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  // Visual parts (descendants of the slider). The track is where the value is measured along; without
  // one, the slider's own rectangle.
  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);
  void SetTrackRect(RectTransform* track);

  void PointerDown(const PointerEvent& e) override;
  void PointerMove(const PointerEvent& e, bool over) override;

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  void DragTo(const Vector2& screen);
  void UpdateVisuals();
  bool Owns(const RectTransform* part) const;

  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  RectTransform* fill_ = nullptr;
  RectTransform* handle_ = nullptr;
  RectTransform* track_ = nullptr;
};

}  // namespace Korvane
