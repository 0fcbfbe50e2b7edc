/*
 * Assembles small interface symbols from rounded panels laid over one another. Each builder makes
 * a sized root, adds its parts from back to front and returns the root, or the badge's view, for
 * the caller to place. Nearly all measures are fractions of size, so one builder serves several
 * places on the screen.
 */
#include "content/ui/InterfaceLook.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiKit.h"
#include "game/ui/RankBadgeView.h"

namespace Korvane::Content::InterfaceLook {
namespace {
// Far larger than half of the sizes used, so a square panel with this radius comes out as a disc.
constexpr float CIRCLE = 1e6f;

// Raycasts are switched off so that a symbol laid over a button does not catch the tap meant for
// the button.
Image* Part(SceneObject& parent, const char* name, const Color& color, float radius) {
  Image* img = UiKit::CreatePanel(parent, name, color, radius);
  img->SetRaycastTarget(false);
  return img;
}
}  // namespace

RectTransform* CashIcon(SceneObject& parent, std::string_view name, float size) {
  RectTransform* root = UiKit::CreateRect(parent, name);
  // The height follows from the width: an icon of 78 is about 50 tall, so callers should take the
  // size from SizeDelta rather than assume a square.
  root->SetSizeDelta(Vector2(size, size * 0.64f));
  SceneObject& o = root->Object();
  // A soft shadow, the note, its inner border and the round seal in the middle.
  Image* shadow = Part(o, "Shadow", Color::Hex(0x0B3B22, 0.55f), size * 0.12f);
  // Negative margins let the shadow reach past the note. They are fixed units and do not grow with
  // size.
  UiKit::RectOf(*shadow)->Stretch(-2, -6, -2, 2);
  Image* note = Part(o, "Note", CASH, size * 0.12f);
  UiKit::RectOf(*note)->Stretch();
  Image* inner = Part(o, "Border", Color::Hex(0x23A862), size * 0.08f);
  // The insets grow inwards, 9 for the border and 14 for the face at size 100, which leaves a
  // visible frame 5 wide between them.
  UiKit::RectOf(*inner)->Stretch(size * 0.09f, size * 0.09f, size * 0.09f, size * 0.09f);
  Image* face = Part(o, "Face", Color::Hex(0x52E59A), size * 0.06f);
  UiKit::RectOf(*face)->Stretch(size * 0.14f, size * 0.14f, size * 0.14f, size * 0.14f);
  Image* seal = Part(o, "Seal", Color::Hex(0x1F9A58), CIRCLE);
  UiKit::RectOf(*seal)->Place({0.5f, 0.5f}, {0, 0}, {size * 0.3f, size * 0.3f});
  return root;
}

RectTransform* GoldIcon(SceneObject& parent, std::string_view name, float size) {
  RectTransform* root = UiKit::CreateRect(parent, name);
  root->SetSizeDelta(Vector2(size, size));
  SceneObject& o = root->Object();
  Image* shadow = Part(o, "Shadow", Color::Hex(0x5A3A00, 0.5f), CIRCLE);
  UiKit::RectOf(*shadow)->Stretch(-1, -5, -1, 1);
  Image* rim = Part(o, "Rim", Color::Hex(0xE39B12), CIRCLE);
  UiKit::RectOf(*rim)->Stretch();
  Image* face = Part(o, "Face", GOLD, CIRCLE);
  UiKit::RectOf(*face)->Stretch(size * 0.1f, size * 0.1f, size * 0.1f, size * 0.1f);
  Image* shine = Part(o, "Shine", Color::Hex(0xFFE9A8), CIRCLE);
  // The highlight sits up and to the left of the centre; at size 64 it is about 17 across and
  // shifted by about 8 each way.
  UiKit::RectOf(*shine)->Place({0.5f, 0.5f}, {-size * 0.12f, size * 0.12f}, {size * 0.26f, size * 0.26f});
  return root;
}

RectTransform* CurrencyIcon(SceneObject& parent, std::string_view name, float size, bool gold) {
  return gold ? GoldIcon(parent, name, size) : CashIcon(parent, name, size);
}

// Four bars as long as the whole gear cross at its centre, and each shows two teeth, which makes
// eight. The hole is a disc painted on top, not a cut, so its colour has to match what lies behind
// the gear.
RectTransform* GearIcon(SceneObject& parent, std::string_view name, float size, const Color& color, const Color& hole) {
  RectTransform* root = UiKit::CreateRect(parent, name);
  root->SetSizeDelta(Vector2(size, size));
  SceneObject& o = root->Object();
  for (int i = 0; i < 4; ++i) {
    Image* tooth = Part(o, "Teeth", color, size * 0.05f);
    RectTransform* r = UiKit::RectOf(*tooth);
    r->Place({0.5f, 0.5f}, {0, 0}, {size * 0.22f, size});
    // Steps of 45 degrees from 22.5 spread the eight ends evenly, with none pointing straight up.
    r->SetLocalRotationDegrees(45.f * static_cast<float>(i) + 22.5f);
  }
  Image* wheel = Part(o, "Wheel", color, CIRCLE);
  // The wheel covers the crossing of the bars and leaves 0.12 of size standing out as teeth.
  UiKit::RectOf(*wheel)->Place({0.5f, 0.5f}, {0, 0}, {size * 0.76f, size * 0.76f});
  Image* centre = Part(o, "Hole", hole, CIRCLE);
  UiKit::RectOf(*centre)->Place({0.5f, 0.5f}, {0, 0}, {size * 0.32f, size * 0.32f});
  return root;
}

RankBadgeView* RankBadge(SceneObject& parent, std::string_view name, float size) {
  RectTransform* root = UiKit::CreateRect(parent, name);
  root->SetSizeDelta(Vector2(size, size));
  SceneObject& o = root->Object();
  // The view gets the disc, cap, letter and stars, which start white or empty until a rank is
  // shown. The rim stays out of it because it does not change with the rank.
  auto* view = o.AddComponent<RankBadgeView>();
  Image* rim = Part(o, "Rim", UiKit::DARK, CIRCLE);
  UiKit::RectOf(*rim)->Stretch();
  view->disc = Part(o, "Disc", Color::White(), CIRCLE);
  UiKit::RectOf(*view->disc)->Stretch(size * 0.07f, size * 0.07f, size * 0.07f, size * 0.07f);
  view->shine = Part(o, "Cap", Color::White(), CIRCLE);
  RectTransform* cap = UiKit::RectOf(*view->shine);
  // The cap is made after the disc and before the letter, so it lies between them. It spans 0.05
  // to 0.35 of size above the centre, inside the disc's radius of 0.43.
  cap->Place({0.5f, 0.5f}, {0, size * 0.2f}, {size * 0.56f, size * 0.3f});
  view->label = UiKit::CreateLabel(o, "Grade", "", size * 0.46f, Color::White(), true);
  RectTransform* grade = UiKit::RectOf(*view->label);
  grade->Stretch(0, size * 0.12f, 0, 0);
  view->label->SetShadow(Color::Hex(0x1E2230, 0.5f), Vector2(0, -size * 0.02f));
  view->stars = UiKit::CreateLabel(o, "Stars", "", size * 0.16f, UiKit::PRIMARY, true);
  UiKit::RectOf(*view->stars)->Place({0.5f, 0.f}, {0, size * 0.17f}, {size, size * 0.2f});
  return view;
}

}  // namespace Korvane::Content::InterfaceLook
