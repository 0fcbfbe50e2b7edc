// Something an interface element draws: a colour, whether it takes touches, and its geometry for the
// draw list. Images and texts are graphics; an element may carry one of each (a button's frame and its
// label are usually separate child objects).
#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiProperty.h"

namespace Korvane {

class Graphic : public Component, public UiAnimatable {
 public:
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  // Hit-tested by touches (and so blocks what lies under it, even when fully transparent).
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  virtual void Populate(UiDrawList& list, const UiFrame& frame, const UiTint& tint) const = 0;
  virtual bool HitTest(const UiFrame& frame, const Vector2& screen) const { return frame.ContainsScreenPoint(screen); }

  void OnCreate() override;
  bool SetUiProperty(UiProperty property, float value) override;
  bool GetUiProperty(UiProperty property, float& value) const override;

 protected:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace Korvane
