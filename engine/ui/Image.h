// A filled rectangle: a flat colour, a sprite tinted by the colour, or a procedural rounded rectangle
// (corner radius in reference units, smooth at any size). A fill amount 0..1 shows part of it,
// horizontally, vertically or radially (a gauge), from a chosen origin.
#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiShape.h"

namespace Korvane {

class Image : public Graphic {
 public:
  const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius) { cornerRadius_ = radius > 0 ? radius : 0; }
  // Keeps the sprite's proportions inside the rectangle instead of stretching it.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool keep) { preserveAspect_ = keep; }

  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1; NaN gives 0.
  void SetFillAmount(float amount) { fillAmount_ = Math::Clamp01(amount); }
  FillOrigin GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  bool FillClockwise() const { return fillClockwise_; }  // radial fills
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

  // The shape this image draws inside a frame, in shape pixels (see UiShape.h).
  UiShapeDesc Shape(const UiFrame& frame, const UiTint& tint) const;
  // Whether a screen point lies on the shown part of the image (inside the corners and the fill).
  bool CoversScreenPoint(const UiFrame& frame, const Vector2& screen) const;

  void Populate(UiDrawList& list, const UiFrame& frame, const UiTint& tint) const override;
  bool SetUiProperty(UiProperty property, float value) override;
  bool GetUiProperty(UiProperty property, float& value) const override;

 private:
  UiRect DrawRect(const UiRect& rect) const;

  SpritePtr sprite_;
  float cornerRadius_ = 0;
  bool preserveAspect_ = false;
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1;
  FillOrigin fillOrigin_ = FillOrigin::Left;
  bool fillClockwise_ = true;
};

}  // namespace Korvane
