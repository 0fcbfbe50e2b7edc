#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Korvane {
namespace {
bool SubtreeHas(const SceneObject& o, const RectTransform* part) {
  for (auto& c : o.Components())
    if (c.get() == part) return !c->IsDestroyed();
  for (const SceneObject* child : o.Children())
    if (SubtreeHas(*child, part)) return true;
  return false;
}
}  // namespace

void Slider::SetRange(float min, float max) {
  if (!(min <= max)) std::swap(min, max);
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  min_ = min;
  max_ = max;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

float Slider::Constrain(float v) const {
  if (std::isnan(v)) v = min_;
  v = Math::Clamp(v, min_, max_);
  if (wholeNumbers_) v = Math::Clamp(std::round(v), std::ceil(min_), std::floor(max_));
  return v;
}

void Slider::Set(float v, bool notify) {
  float c = Constrain(v);
  bool changed = c != value_;
  value_ = c;
  UpdateVisuals();
  if (changed && notify) OnValueChanged.Raise(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

void Slider::SetNormalizedValue(float t) { SetValue(Math::LerpUnclamped(min_, max_, Math::Clamp01(t))); }

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  UpdateVisuals();
}

void Slider::SetTrackRect(RectTransform* track) { track_ = track; }

bool Slider::Owns(const RectTransform* part) const { return part && ObjectPtr() && SubtreeHas(Object(), part); }

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  // Parts are looked up in the subtree first, so a part destroyed on its own is never written to.
  // Only the horizontal anchors move: sizes and offsets stay as built (a fill may reach under the handle).
  if (Owns(fill_)) fill_->SetAnchors(Vector2(0, fill_->AnchorMin().y), Vector2(t, fill_->AnchorMax().y));
  if (Owns(handle_)) handle_->SetAnchors(Vector2(t, handle_->AnchorMin().y), Vector2(t, handle_->AnchorMax().y));
}

void Slider::DragTo(const Vector2& screen) {
  const RectTransform* track = Owns(track_) ? track_ : Object().GetComponent<RectTransform>();
  if (!track) return;
  UiFrame f = track->Frame();
  if (f.rect.width <= 0) return;
  Vector2 local = f.ScreenToLocal(screen);
  SetNormalizedValue((local.x - f.rect.x) / f.rect.width);
}

void Slider::PointerDown(const PointerEvent& e) {
  Selectable::PointerDown(e);
  if (IsHeld()) DragTo(e.position);
}

void Slider::PointerMove(const PointerEvent& e, bool) {
  // A drag keeps hold of the slider when the finger strays off it.
  Selectable::PointerMove(e, true);
  if (IsHeld()) DragTo(e.position);
}

}  // namespace Korvane
