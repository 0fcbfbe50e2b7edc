/*
 * Turns the image's rectangle, sprite and fill settings into one shape measured in screen pixels,
 * then either tessellates it into the draw list or tests a screen point against it. Both paths go
 * through Shape, so the covered area matches the drawn one.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace Korvane {

UiRect Image::DrawRect(const UiRect& rect) const {
  if (!preserveAspect_ || !sprite_ || sprite_->size.x <= 0 || sprite_->size.y <= 0) return rect;
  // A 200 by 100 sprite in a 100 by 100 box has aspect 2, so h drops to 50 and the picture sits 25
  // up, centred.
  float aspect = sprite_->size.x / sprite_->size.y;
  float w = rect.width, h = rect.height;
  if (w > h * aspect) w = h * aspect;
  else h = w / aspect;
  return UiRect(rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h);
}

UiShapeDesc Image::Shape(const UiFrame& frame, const UiTint& tint) const {
  UiRect rect = DrawRect(frame.rect);
  Vector2 px = frame.toScreen.AxisScale();  // screen pixels per unit along each local axis
  UiShapeDesc s;
  // Dividing by the axis scale cancels the frame's own, leaving shape units in pixels; a zero axis
  // would divide by zero.
  if (px.x > 0 && px.y > 0)
    s.toScreen = frame.toScreen * UiMatrix::Translate(rect.Center()) * UiMatrix::Scale(Vector2(1.f / px.x, 1.f / px.y));
  s.half = rect.Size() * 0.5f * px;
  // The smaller scale keeps corners round on an unevenly scaled frame.
  s.radius = cornerRadius_ * std::min(px.x, px.y);
  s.fill = fillMethod_;
  s.amount = fillAmount_;
  s.origin = fillOrigin_;
  s.clockwise = fillClockwise_;
  s.color = tint.Apply(color_).ToColor32();
  if (sprite_ && sprite_->texture) {
    s.texture = sprite_->texture.get();
    s.uv = sprite_->uv;
  } else if (const Font& font = Font::Default(); font.IsLoaded()) {
    // Plain shapes draw from the font atlas's white patch, so they batch with the texts around them.
    s.texture = font.Atlas().get();
    // Zero-sized, so the whole shape samples one white point.
    s.uv = UiRect(font.WhiteUv().x, font.WhiteUv().y, 0, 0);
  }
  return s;
}

bool Image::CoversScreenPoint(const UiFrame& frame, const Vector2& screen) const {
  UiShapeDesc s = Shape(frame, UiTint{});
  return ShapeCovers(s, s.toScreen.Inverse().Apply(screen));
}

void Image::Populate(UiDrawList& list, const UiFrame& frame, const UiTint& tint) const {
  TessellateShape(list, Shape(frame, tint));
}

bool Image::SetUiProperty(UiProperty p, float v) {
  if (p == UiProperty::FillAmount) {
    SetFillAmount(v);
    return true;
  }
  return Graphic::SetUiProperty(p, v);
}

bool Image::GetUiProperty(UiProperty p, float& v) const {
  if (p == UiProperty::FillAmount) {
    v = fillAmount_;
    return true;
  }
  return Graphic::GetUiProperty(p, v);
}

}  // namespace Korvane
