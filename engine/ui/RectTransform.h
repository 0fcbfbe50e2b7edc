// The interface rectangle of an element. Its box is set by anchors (fractions of the parent's box), the
// anchored position of its pivot relative to the anchors and a size delta added to the anchors' span,
// all in reference units. Rotation about the view axis and scale are the object's own local rotation
// and local scale, so transform animation moves interface elements like any other object.
#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiProperty.h"

namespace Korvane {

class Canvas;
class SceneObject;

class RectTransform : public Component, public UiAnimatable {
 public:
  const Vector2& AnchorMin() const { return anchorMin_; }
  const Vector2& AnchorMax() const { return anchorMax_; }
  const Vector2& AnchoredPosition() const { return anchoredPosition_; }
  const Vector2& SizeDelta() const { return sizeDelta_; }
  const Vector2& Pivot() const { return pivot_; }
  void SetAnchorMin(const Vector2& v) { anchorMin_ = v; }
  void SetAnchorMax(const Vector2& v) { anchorMax_ = v; }
  void SetAnchors(const Vector2& min, const Vector2& max) { anchorMin_ = min, anchorMax_ = max; }
  void SetAnchoredPosition(const Vector2& v) { anchoredPosition_ = v; }
  void SetSizeDelta(const Vector2& v) { sizeDelta_ = v; }
  void SetPivot(const Vector2& v) { pivot_ = v; }

  // Anchors and pivot at one point of the parent (0,0 bottom-left .. 1,1 top-right), a fixed size, and the
  // pivot `offset` units from that point.
  void Place(const Vector2& anchor, const Vector2& offset, const Vector2& size);
  // Fills the parent's box less the given insets.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // Size of the box in reference units for the current window.
  Vector2 Size() const;
  float Width() const { return Size().x; }
  float Height() const { return Size().y; }
  // Sets the size delta so that the box has this size under the current anchors.
  void SetWidth(float width);
  void SetHeight(float height);

  float LocalRotationDegrees() const;
  void SetLocalRotationDegrees(float degrees);
  Vector2 LocalScale2() const;
  void SetLocalScale2(const Vector2& scale);

  // A child of the canvas object anchors to the whole window instead of the safe area (backgrounds).
  bool IgnoreSafeArea() const { return ignoreSafeArea_; }
  void SetIgnoreSafeArea(bool ignore) { ignoreSafeArea_ = ignore; }

  Canvas* GetCanvas() const;
  // Where the box lies on screen now, computed through the parents and the canvas.
  UiFrame Frame() const;
  Vector2 ScreenPosition() const;  // the pivot, in screen pixels
  void SetScreenPosition(const Vector2& screen);
  UiRect ScreenBounds() const;     // axis-aligned box around the (possibly turned) rectangle
  bool ContainsScreenPoint(const Vector2& screen) const;

  void OnCreate() override;
  bool SetUiProperty(UiProperty property, float value) override;
  bool GetUiProperty(UiProperty property, float& value) const override;

  // The box of a child with this transform inside a parent frame.
  static UiFrame ChildFrame(const UiFrame& parent, const RectTransform& child);
  // The frame of any object: its own box if it has a RectTransform, else its parent's; a canvas gives its
  // content frame. Objects outside any canvas are laid out on the bare screen.
  static UiFrame FrameOf(const SceneObject& object);

 private:
  Vector2 ParentSize() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};
  bool ignoreSafeArea_ = false;
};

}  // namespace Korvane
