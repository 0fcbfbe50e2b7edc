/*
 * Builds the ability display and keeps it up to date. Build assembles the layer and leaves it
 * hidden. DisplayAbility then picks the ability to follow, shows the layer and starts a routine
 * that copies the remaining uses or time into the widgets once per frame. The routine polls the
 * ability, so nothing has to tell the display that a use was spent.
 */
#include "game/abilities/AbilityUI.h"

#include <charconv>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiKit.h"
#include "game/abilities/Ability.h"
#include "game/laneobjects/PickupInfo.h"

namespace Korvane {
namespace {

constexpr int SORT_ORDER = 5;  // above the road, under the HUD's popups
constexpr float GAUGE_SIZE = 210.f;
// Down the left edge, under the HUD's top row and well above where thumbs rest.
const Vector2 ANCHOR{0.f, 0.74f};
// Half the gauge, 105, is added so that its left side, not its centre, sits at the edge margin.
const Vector2 OFFSET{UiKit::EDGE_MARGIN + GAUGE_SIZE / 2, 0.f};

}  // namespace

AbilityUI* AbilityUI::Build(World& world) {
  Canvas* canvas = UiKit::CreateCanvas(world, "AbilityUI", SORT_ORDER, false);
  SceneObject& root = canvas->Object();
  RectTransform* frame = UiKit::CreateRect(root, "Ability");
  frame->Place(ANCHOR, OFFSET, Vector2(GAUGE_SIZE, GAUGE_SIZE));
  Image* gauge = UiKit::CreateRadialGauge(frame->Object(), "UseGauge", 1.f);
  // The gauge sits inside a parent image, which has to fill the frame as well.
  UiKit::RectOf(*gauge->Object().Parent()->GetComponent<Image>())->Stretch();
  Image* icon = UiKit::CreatePanel(frame->Object(), "Icon", Color::White(), 0.f);
  UiKit::RectOf(*icon)->Stretch(46, 46, 46, 46);
  icon->SetPreserveAspect(true);
  icon->SetRaycastTarget(false);
  Image* badge = UiKit::CreatePanel(frame->Object(), "CountBadge", UiKit::PRIMARY, 36.f);
  UiKit::RectOf(*badge)->Place(Vector2(1.f, 0.f), Vector2(-14.f, 20.f), Vector2(72.f, 72.f));
  badge->SetRaycastTarget(false);
  Text* count = UiKit::CreateLabel(badge->Object(), "UseCount", "0", 50.f, UiKit::DARK, false);
  UiKit::RectOf(*count)->Stretch();
  // Added to the canvas's own object, because OnCreate looks for the Canvas there.
  auto* ui = root.AddComponent<AbilityUI>();
  ui->iconImage = icon;
  ui->useGaugeImage = gauge;
  ui->useCountText = count;
  ui->countBadge = &badge->Object();
  canvas->Hide();
  return ui;
}

void AbilityUI::OnCreate() { canvas = Object().GetComponent<Canvas>(); }

bool AbilityUI::IsShown() const { return canvas && canvas->IsShown(); }

void AbilityUI::DisplayAbility(Ability* ability) {
  target = ability;
  // Two routines would write to the same widgets, so the old one goes first. The new one reads
  // target, which must already be set.
  if (enumerator) StopRoutine(enumerator);
  enumerator = {};
  if (ability) {
    if (canvas) canvas->Show();
    enumerator = StartRoutine(DisplayRoutine());
  } else {
    Hide();
  }
}

void AbilityUI::Hide() {
  if (canvas) canvas->Hide();
}

Routine AbilityUI::DisplayRoutine() {
  Ability* shown = target;
  const AbilityPickupInfo* info = shown ? shown->PickupInfo() : nullptr;
  if (!info) co_return;
  if (iconImage) iconImage->SetSprite(info->AbilityIcon());
  // A time ability's count stays "0"; its badge would only show that zero.
  if (countBadge) countBadge->SetActive(info->UseType() == UseType::Count);
  while (shown->IsReady()) {
    if (info->UseType() == UseType::Count) {
      // Twelve characters hold any 32-bit int, the longest being -2147483648 with 11. to_chars
      // writes no terminator, so the length comes from its end pointer.
      char digits[12];
      auto end = std::to_chars(digits, digits + sizeof digits, shown->UseCount()).ptr;
      if (useCountText) useCountText->SetText(std::string_view(digits, static_cast<size_t>(end - digits)));
      // The cast avoids integer division: 2 uses left of 4 fill 0.5, not 0. A count of zero gives
      // an empty ring.
      if (useGaugeImage)
        useGaugeImage->SetFillAmount(info->Count() > 0 ? static_cast<float>(shown->UseCount()) / info->Count() : 0.f);
    } else {
      if (useCountText) useCountText->SetText("0");
      if (useGaugeImage) useGaugeImage->SetFillAmount(info->Time() > 0 ? shown->UseTime() / info->Time() : 0.f);
    }
    co_await NextFrame();
  }
}

}  // namespace Korvane
