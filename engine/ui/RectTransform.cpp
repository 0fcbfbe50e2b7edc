/*
 * Works out where an element's box lies by climbing from the object to the nearest canvas, or to
 * the bare screen, and composing one frame per level on the way back down. Frames are recomputed
 * on each call, so a changed anchor or parent shows at once, at a cost that grows with depth.
 * Sizes and screen positions are derived from the same parent frame, which keeps the setters
 * consistent with the layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiScreen.h"

namespace Korvane {
namespace {
// The size is divided by the factor that toScreen multiplies back: 1920 pixels at factor 2 are 960
// units.
UiFrame BareScreenFrame() {
  float s = UiScreen::ScaleFactor();
  UiFrame f;
  f.toScreen = UiMatrix::Scale(Vector2(s, s));
  f.rect = UiRect(0, 0, UiScreen::Width() / s, UiScreen::Height() / s);
  return f;
}

// Follows the turned x axis in the xy plane, so the angle comes back within -180 to 180 degrees: a
// rotation set to 270 reads as -90.
float ViewAxisAngle(const Quaternion& q) {
  Vector3 x = q * Vector3(1, 0, 0);
  return std::atan2(x.y, x.x);
}

// The frame a child of `parent` is laid out in, honouring a canvas child's wish for the screen edges.
UiFrame ParentFrameFor(const SceneObject& parent, const RectTransform* child) {
  // Applies only when the parent itself holds the canvas; deeper descendants get the ordinary
  // frame.
  if (child && child->IgnoreSafeArea())
    if (Canvas* c = parent.GetComponent<Canvas>()) return c->ScreenFrame();
  return RectTransform::FrameOf(parent);
}
}  // namespace

// Sharing one point between anchors and pivot makes the offset an inset from that corner or edge:
// anchor (1,1) with offset (-10,-10) puts the box's top-right corner 10 units inside the parent's.
void RectTransform::Place(const Vector2& anchor, const Vector2& offset, const Vector2& size) {
  anchorMin_ = anchorMax_ = pivot_ = anchor;
  anchoredPosition_ = offset;
  sizeDelta_ = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = Vector2(0, 0);
  anchorMax_ = Vector2(1, 1);
  pivot_ = Vector2(0.5f, 0.5f);
  // With left 10 and right 30 in a parent 200 wide, the delta is -40 and the position -10: the box
  // is 160 wide, centred at 90, and spans 10 to 170.
  sizeDelta_ = Vector2(-(left + right), -(bottom + top));
  anchoredPosition_ = Vector2((left - right) * 0.5f, (bottom - top) * 0.5f);
}

Vector2 RectTransform::ParentSize() const {
  const SceneObject* parent = Object().Parent();
  if (!parent) return BareScreenFrame().rect.Size();
  return ParentFrameFor(*parent, this).rect.Size();
}

Vector2 RectTransform::Size() const { return (anchorMax_ - anchorMin_) * ParentSize() + sizeDelta_; }

// Solves Size for the delta using the parent's size now. With the anchors apart, the width still
// follows later changes of the parent.
void RectTransform::SetWidth(float width) {
  sizeDelta_.x = width - (anchorMax_.x - anchorMin_.x) * ParentSize().x;
}

void RectTransform::SetHeight(float height) {
  sizeDelta_.y = height - (anchorMax_.y - anchorMin_.y) * ParentSize().y;
}

float RectTransform::LocalRotationDegrees() const { return ViewAxisAngle(Object().LocalRotation()) * Math::RAD2DEG; }

// Replaces the whole local rotation, so a tilt about another axis is lost.
void RectTransform::SetLocalRotationDegrees(float degrees) {
  Object().SetLocalRotation(Math::AngleAxis(degrees, Math::Forward));
}

Vector2 RectTransform::LocalScale2() const {
  const Vector3& s = Object().LocalScale();
  return Vector2(s.x, s.y);
}

void RectTransform::SetLocalScale2(const Vector2& scale) {
  Object().SetLocalScale(Vector3(scale.x, scale.y, Object().LocalScale().z));
}

// The search starts at this object, so a canvas on it is found before one further up.
Canvas* RectTransform::GetCanvas() const {
  for (const SceneObject* o = ObjectPtr(); o; o = o->Parent())
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

UiFrame RectTransform::Frame() const { return FrameOf(Object()); }

// The pivot is the local origin, because ChildFrame lays the rect out around it.
Vector2 RectTransform::ScreenPosition() const { return Frame().toScreen.Apply(Vector2(0, 0)); }

void RectTransform::SetScreenPosition(const Vector2& screen) {
  const SceneObject* parent = Object().Parent();
  UiFrame pf = parent ? ParentFrameFor(*parent, this) : BareScreenFrame();
  // Runs ChildFrame's position formula backwards: the point is taken into the parent's units, then
  // the anchor point is subtracted, leaving the anchored position.
  Vector2 target = pf.toScreen.Inverse().Apply(screen);
  Vector2 amin = pf.rect.Min() + anchorMin_ * pf.rect.Size();
  Vector2 amax = pf.rect.Min() + anchorMax_ * pf.rect.Size();
  anchoredPosition_ = target - (amin + (amax - amin) * pivot_);
}

UiRect RectTransform::ScreenBounds() const {
  UiFrame f = Frame();
  Vector2 c[4] = {f.toScreen.Apply(f.rect.Min()), f.toScreen.Apply(Vector2(f.rect.XMax(), f.rect.YMin())),
                  f.toScreen.Apply(f.rect.Max()), f.toScreen.Apply(Vector2(f.rect.XMin(), f.rect.YMax()))};
  Vector2 lo = c[0], hi = c[0];
  // All four corners are needed, since under rotation any of them may be the outermost.
  for (auto& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return UiRect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const { return Frame().ContainsScreenPoint(screen); }

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const RectTransform& child) {
  Vector2 pmin = parent.rect.Min(), psize = parent.rect.Size();
  Vector2 amin = pmin + child.anchorMin_ * psize;
  Vector2 amax = pmin + child.anchorMax_ * psize;
  Vector2 size = (amax - amin) + child.sizeDelta_;
  // Centred anchors and pivot in a parent spanning 0 to 400, with anchored x 20 and width 100,
  // give pos 220 and a box from 170 to 270.
  Vector2 pos = amin + (amax - amin) * child.pivot_ + child.anchoredPosition_;
  const SceneObject& o = child.Object();
  const Vector3& s = o.LocalScale();
  UiFrame f;
  // Read right to left: scale, turn, then move to pos. In this order scaling and turning happen
  // about the pivot and leave its place unchanged.
  f.toScreen = parent.toScreen * UiMatrix::Translate(pos) * UiMatrix::Rotate(ViewAxisAngle(o.LocalRotation())) *
               UiMatrix::Scale(Vector2(s.x, s.y));
  f.rect = UiRect(-child.pivot_.x * size.x, -child.pivot_.y * size.y, size.x, size.y);
  return f;
}

UiFrame RectTransform::FrameOf(const SceneObject& object) {
  // Checked first, so a canvas ends the climb and its content frame overrides a RectTransform on
  // the same object.
  if (Canvas* c = object.GetComponent<Canvas>()) return c->ContentFrame();
  const RectTransform* rt = object.GetComponent<RectTransform>();
  const SceneObject* parent = object.Parent();
  UiFrame pf = parent ? ParentFrameFor(*parent, rt) : BareScreenFrame();
  // An object without a RectTransform passes its parent's frame on unchanged; its own local
  // position, rotation and scale have no effect.
  return rt ? ChildFrame(pf, *rt) : pf;
}

void RectTransform::OnCreate() { UiAnimation::EnsureBinder(); }

bool RectTransform::SetUiProperty(UiProperty p, float v) {
  switch (p) {
    case UiProperty::AnchoredPositionX: anchoredPosition_.x = v; return true;
    case UiProperty::AnchoredPositionY: anchoredPosition_.y = v; return true;
    case UiProperty::SizeDeltaX: sizeDelta_.x = v; return true;
    case UiProperty::SizeDeltaY: sizeDelta_.y = v; return true;
    case UiProperty::AnchorMinX: anchorMin_.x = v; return true;
    case UiProperty::AnchorMinY: anchorMin_.y = v; return true;
    case UiProperty::AnchorMaxX: anchorMax_.x = v; return true;
    case UiProperty::AnchorMaxY: anchorMax_.y = v; return true;
    case UiProperty::RotationZ: SetLocalRotationDegrees(v); return true;
    // The other axis is read back first, so animating one leaves it as it was.
    case UiProperty::ScaleX: SetLocalScale2(Vector2(v, LocalScale2().y)); return true;
    case UiProperty::ScaleY: SetLocalScale2(Vector2(LocalScale2().x, v)); return true;
    default: return false;
  }
}

bool RectTransform::GetUiProperty(UiProperty p, float& v) const {
  switch (p) {
    case UiProperty::AnchoredPositionX: v = anchoredPosition_.x; return true;
    case UiProperty::AnchoredPositionY: v = anchoredPosition_.y; return true;
    case UiProperty::SizeDeltaX: v = sizeDelta_.x; return true;
    case UiProperty::SizeDeltaY: v = sizeDelta_.y; return true;
    case UiProperty::AnchorMinX: v = anchorMin_.x; return true;
    case UiProperty::AnchorMinY: v = anchorMin_.y; return true;
    case UiProperty::AnchorMaxX: v = anchorMax_.x; return true;
    case UiProperty::AnchorMaxY: v = anchorMax_.y; return true;
    case UiProperty::RotationZ: v = LocalRotationDegrees(); return true;
    case UiProperty::ScaleX: v = LocalScale2().x; return true;
    case UiProperty::ScaleY: v = LocalScale2().y; return true;
    default: return false;
  }
}

}  // namespace Korvane
