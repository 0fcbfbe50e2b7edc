/*
 * Builds ready-made interface pieces as small trees of scene objects. Each builder creates a child
 * with a rectangle, adds the visible component and sets default sizes that the caller can change
 * through the rectangle. The larger pieces are put together from the smaller builders, and each
 * returns the component the caller will go on using, not always the root.
 */
#include "engine/ui/UiKit.h"

#include <string>

#include "engine/scene/World.h"

namespace Korvane::UiKit {
namespace {
constexpr float CIRCLE = 1e6f;  // a corner radius that the shape limits to a full circle
constexpr float SLIDER_HEIGHT = 120.f;
constexpr float HANDLE_RADIUS = 34.f;
constexpr float BAR_HEIGHT = 22.f;
}  // namespace

Canvas* CreateCanvas(World& world, std::string_view name, int sortOrder, bool takesTouches, CanvasSpace space) {
  SceneObject* o = world.CreateObject(std::string(name));
  auto* c = o->AddComponent<Canvas>();
  c->SetSortOrder(sortOrder);
  c->SetSpace(space);
  if (takesTouches) o->AddComponent<TouchReceiver>();
  return c;
}

RectTransform* CreateRect(SceneObject& parent, std::string_view name) {
  SceneObject* o = parent.GetWorld().CreateObject(std::string(name), &parent);
  return o->AddComponent<RectTransform>();
}

// Finds the rectangle on the component's own object, which is how callers resize or place what a
// builder returned.
RectTransform* RectOf(const Component& component) { return component.Object().GetComponent<RectTransform>(); }

Image* CreatePanel(SceneObject& parent, std::string_view name, const Color& color, float radius) {
  RectTransform* rt = CreateRect(parent, name);
  auto* img = rt->Object().AddComponent<Image>();
  img->SetColor(color);
  img->SetCornerRadius(radius);
  return img;
}

Text* CreateLabel(SceneObject& parent, std::string_view name, std::string_view text, float size, const Color& color,
                  bool outline) {
  RectTransform* rt = CreateRect(parent, name);
  // A starting box of one line and a half: size 48 gives 600 by 72.
  rt->SetSizeDelta(Vector2(600, size * 1.5f));
  auto* t = rt->Object().AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  if (outline) t->SetOutline(OUTLINE);
  return t;
}

Button* CreateButton(SceneObject& parent, std::string_view name, std::string_view label, ButtonStyle style,
                     float labelSize) {
  Image* frame = CreatePanel(parent, name, style == ButtonStyle::Primary ? PRIMARY : PANEL, CORNER_RADIUS);
  RectOf(*frame)->SetSizeDelta(Vector2(400, MIN_TOUCH_SIZE));
  SceneObject& o = frame->Object();
  auto* b = o.AddComponent<Button>();
  // The label is a child of the button's object, so it follows the button's rectangle and keeps 16
  // units free at either side.
  Text* t = CreateLabel(o, "Label", label, labelSize, style == ButtonStyle::Primary ? DARK : SECONDARY_TEXT, false);
  RectOf(*t)->Stretch(16, 0, 16, 0);
  return b;
}

Slider* CreateSlider(SceneObject& parent, std::string_view name, float min, float max, float value) {
  RectTransform* root = CreateRect(parent, name);
  root->SetSizeDelta(Vector2(640, SLIDER_HEIGHT));
  SceneObject& o = root->Object();
  // The whole height takes touches, though only the bar and handle show.
  o.AddComponent<Image>()->SetColor(Color::Clear());
  auto* s = o.AddComponent<Slider>();

  Image* bar = CreatePanel(o, "Track", TRACK, BAR_HEIGHT * 0.5f);
  RectTransform* barRect = RectOf(*bar);
  barRect->SetAnchors(Vector2(0, 0.5f), Vector2(1, 0.5f));
  barRect->SetSizeDelta(Vector2(0, BAR_HEIGHT));

  // The value runs between the handle's centre at either end.
  RectTransform* area = CreateRect(o, "Fill Area");
  // At the default width of 640 this leaves 572 units, so the handle's centre travels from 34 to
  // 606 and its edge never leaves the slider.
  area->Stretch(HANDLE_RADIUS, 0, HANDLE_RADIUS, 0);
  Image* fill = CreatePanel(area->Object(), "Fill", PRIMARY, BAR_HEIGHT * 0.5f);
  RectTransform* fillRect = RectOf(*fill);
  // The slider later moves only the right anchor. With a centred pivot, the extra 34 units of
  // width and the shift of -17 put the left end at -34 and the right end exactly at the value.
  fillRect->SetAnchors(Vector2(0, 0.5f), Vector2(0, 0.5f));
  fillRect->SetSizeDelta(Vector2(HANDLE_RADIUS, BAR_HEIGHT));  // reaches back to the bar's rounded end
  fillRect->SetAnchoredPosition(Vector2(-HANDLE_RADIUS * 0.5f, 0));

  Image* ring = CreatePanel(area->Object(), "Handle", Color::White(), CIRCLE);
  RectTransform* handle = RectOf(*ring);
  handle->SetAnchors(Vector2(0, 0.5f), Vector2(0, 0.5f));
  handle->SetSizeDelta(Vector2(HANDLE_RADIUS * 2, HANDLE_RADIUS * 2));
  Image* dot = CreatePanel(ring->Object(), "Dot", PRIMARY, CIRCLE);
  // Leaves a white rim of 14 around a dot 40 across.
  RectOf(*dot)->Stretch(14, 14, 14, 14);

  // Dragging is measured along the inset area, not the visible bar, so the handle's centre lands
  // under the finger.
  s->SetTrackRect(area);
  s->SetFillRect(fillRect);
  s->SetHandleRect(handle);
  // The range must come before the value: a value of 5 meant for 0 to 10 would be clamped to 1 by
  // the default range. The value is then set silently.
  s->SetRange(min, max);
  s->SetValueWithoutNotify(value);
  return s;
}

// Returns the fill, so the caller can animate its amount directly; the gauge's size and place
// belong to the parent disc.
Image* CreateRadialGauge(SceneObject& parent, std::string_view name, float amount, const Color& color) {
  Image* back = CreatePanel(parent, name, TRACK, CIRCLE);
  RectOf(*back)->SetSizeDelta(Vector2(240, 240));
  Image* fill = CreatePanel(back->Object(), "Fill", color, CIRCLE);
  RectOf(*fill)->Stretch();
  fill->SetFillMethod(FillMethod::Radial);
  fill->SetFillOrigin(FillOrigin::Top);
  fill->SetFillClockwise(true);
  fill->SetFillAmount(amount);
  fill->SetRaycastTarget(false);
  Image* hole = CreatePanel(back->Object(), "Center", DARK, CIRCLE);
  // Covers the middle of both discs, leaving a ring 30 wide: 240 across outside, 180 inside.
  RectOf(*hole)->Stretch(30, 30, 30, 30);
  hole->SetRaycastTarget(false);
  return fill;
}

}  // namespace Korvane::UiKit
