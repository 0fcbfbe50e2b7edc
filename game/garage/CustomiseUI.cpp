/*
 * Runs the customise screen as a chain of three choices: an area button, a target swatch for that
 * area's part or one of its three colours, and a grid swatch to put there. Choosing an area
 * rebuilds the sorted lists of unlocked parts and colours; choosing a target decides which of the
 * two the grid pages through. A grid choice is written straight into the vehicle's VisualSkin,
 * after which the car is redrawn and the target swatches are read back from the skin.
 */
#include "game/garage/CustomiseUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/HighlightBackground.h"
#include "game/garage/Swatch.h"
#include "game/garage/SwatchNoise.h"
#include "game/savedata/VehicleStatus.h"
#include "game/savedata/VisualSkin.h"
#include "game/skins/ReferenceColor.h"
#include "game/skins/SkinDataBase.h"
#include "game/skins/SkinDrawer.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/savedata/GameData.h"

namespace Korvane {

namespace {

using Data::VisualSkin;
using Getter = const ReferenceColor* (VisualSkin::*)() const;
using Setter = void (VisualSkin::*)(const ReferenceColor*);
// An empty pair means the area lacks that colour; a pair is filled in both halves or not at all,
// so testing one pointer covers the other.
struct Channel {
  Getter get = nullptr;
  Setter set = nullptr;
};

// The skin's colour of each area's channels 1..3; empty where the area has no such channel.
const Channel& ChannelOf(CustomiseArea area, int channel) {
  static const Channel NONE;
  // The rows follow the values of CustomiseArea, so a new or moved area needs its row and the
  // bounds below changed too. Decal2, value 2, with channel 3 reads table[2][2], the Decal2Color3
  // pair.
  static const Channel table[7][3] = {
      {{&VisualSkin::PaintJobColor1, &VisualSkin::SetPaintJobColor1},
       {&VisualSkin::PaintJobColor2, &VisualSkin::SetPaintJobColor2},
       {&VisualSkin::PaintJobColor3, &VisualSkin::SetPaintJobColor3}},
      {{&VisualSkin::Decal1Color1, &VisualSkin::SetDecal1Color1},
       {&VisualSkin::Decal1Color2, &VisualSkin::SetDecal1Color2},
       {&VisualSkin::Decal1Color3, &VisualSkin::SetDecal1Color3}},
      {{&VisualSkin::Decal2Color1, &VisualSkin::SetDecal2Color1},
       {&VisualSkin::Decal2Color2, &VisualSkin::SetDecal2Color2},
       {&VisualSkin::Decal2Color3, &VisualSkin::SetDecal2Color3}},
      {{&VisualSkin::Decal3Color1, &VisualSkin::SetDecal3Color1},
       {&VisualSkin::Decal3Color2, &VisualSkin::SetDecal3Color2},
       {&VisualSkin::Decal3Color3, &VisualSkin::SetDecal3Color3}},
      {{&VisualSkin::WheelColor1, &VisualSkin::SetWheelColor1},
       {&VisualSkin::WheelColor2, &VisualSkin::SetWheelColor2},
       {&VisualSkin::WheelColor3, &VisualSkin::SetWheelColor3}},
      {{&VisualSkin::LightColor1, &VisualSkin::SetLightColor1}, {&VisualSkin::LightColor2, &VisualSkin::SetLightColor2}, {}},
      {{&VisualSkin::GlassColor, &VisualSkin::SetGlassColor}, {}, {}}};
  const int a = static_cast<int>(area);
  // Channel 0, which TargetChannel gives for a swatch that is no colour target, ends here as the
  // empty pair.
  if (a < 0 || a > 6 || channel < 1 || channel > 3) return NONE;
  return table[a][channel - 1];
}

bool UsesChannel(const CustomPart& part, int channel) {
  return channel == 1 ? part.UsesChannel1() : channel == 2 ? part.UsesChannel2() : part.UsesChannel3();
}

// Decal slot 1 sits on the sides, slots 2 and 3 on the hood or the roof; other parts ignore it.
DecalPlacment FilterOf(CustomiseArea area) {
  return area == CustomiseArea::Decal1 ? Sides : static_cast<DecalPlacment>(Hood | Roof);
}

// Calls f with a null pointer of the area's part kind; false for the colour-only areas.
template <class F>
bool WithPartKind(CustomiseArea area, F&& f) {
  // The null pointer just carries a type: the generic lambdas passed in take T from it and never
  // read through it.
  switch (area) {
    case CustomiseArea::PaintJob:
      f(static_cast<const CustomPaintJob*>(nullptr));
      return true;
    case CustomiseArea::Decal1:
    case CustomiseArea::Decal2:
    case CustomiseArea::Decal3:
      f(static_cast<const CustomDecal*>(nullptr));
      return true;
    case CustomiseArea::Wheels:
      f(static_cast<const CustomWheel*>(nullptr));
      return true;
    default:
      return false;
  }
}

}  // namespace

void CustomiseUI::OnCreate() {
  canvas = Object().GetComponent<Canvas>();
  graphicRaycaster = Object().GetComponent<TouchReceiver>();
}

Data::VisualSkin* CustomiseUI::Skin() const {
  return targetVehicle && targetVehicle->Status() ? &targetVehicle->Status()->VisualSkin() : nullptr;
}

void CustomiseUI::OnEnable() {
  if (targetSkin) targetSkin->OnSwatchClicked.Add(this, &CustomiseUI::OnTargetSkinClicked);
  if (targetColor1) targetColor1->OnSwatchClicked.Add(this, &CustomiseUI::OnTargetColor1Clicked);
  if (targetColor2) targetColor2->OnSwatchClicked.Add(this, &CustomiseUI::OnTargetColor2Clicked);
  if (targetColor3) targetColor3->OnSwatchClicked.Add(this, &CustomiseUI::OnTargetColor3Clicked);
  for (CustomiseAreaButton* b : customiseAreaButtons)
    if (b) b->OnAreaSelected.Add(this, &CustomiseUI::OnCustomiseAreaClicked);
  for (Swatch* s : assignSwatches)
    if (s) s->OnSwatchClicked.Add(this, &CustomiseUI::OnAssignSwatchClicked);
  for (HighlightBackground* h : {customiseAreaHighlight, targetSwatchHighlight, assignSwatchHighlight})
    if (h) h->SetEnabled(true);
  if (swatchNoise) swatchNoise->SetEnabled(true);
  if (canvas) canvas->Show();
  if (graphicRaycaster) graphicRaycaster->SetEnabled(true);
  for (CustomiseAreaButton* b : customiseAreaButtons)
    if (b && b->Area() == CustomiseArea::PaintJob) {
      // Select raises the event that sets selectedAreaButton and fills the lists, so the handlers
      // above must already be attached. It does nothing on a button that is still toggled, which
      // is why OnDisable deselects them.
      b->Select();
      break;
    }
  if (targetSkin) targetSkin->Select();
}

void CustomiseUI::OnDisable() {
  if (targetSkin) targetSkin->OnSwatchClicked.Remove(this, &CustomiseUI::OnTargetSkinClicked);
  if (targetColor1) targetColor1->OnSwatchClicked.Remove(this, &CustomiseUI::OnTargetColor1Clicked);
  if (targetColor2) targetColor2->OnSwatchClicked.Remove(this, &CustomiseUI::OnTargetColor2Clicked);
  if (targetColor3) targetColor3->OnSwatchClicked.Remove(this, &CustomiseUI::OnTargetColor3Clicked);
  for (CustomiseAreaButton* b : customiseAreaButtons)
    if (b) {
      b->OnAreaSelected.Remove(this, &CustomiseUI::OnCustomiseAreaClicked);
      b->Deselect();
    }
  for (Swatch* s : assignSwatches)
    if (s) {
      s->OnSwatchClicked.Remove(this, &CustomiseUI::OnAssignSwatchClicked);
      s->Deselect();
    }
  for (HighlightBackground* h : {customiseAreaHighlight, targetSwatchHighlight, assignSwatchHighlight})
    if (h) h->SetEnabled(false);
  if (swatchNoise) swatchNoise->SetEnabled(false);
  if (canvas) canvas->Hide();
  if (graphicRaycaster) graphicRaycaster->SetEnabled(false);
  selectedAreaButton = nullptr;
}

void CustomiseUI::OnUpdate() {
  // The sort arrow turns over a fraction of a second to the way the list is sorted.
  const float target = sortAccending ? SORT_ARROW_TURN : -SORT_ARROW_TURN;
  // Exact comparison works because the min and max below stop the arrow precisely on the target.
  if (arrowDegrees_ == target || !sortButtonImage) return;
  // 900 degrees a second, so 15 degrees in a frame of 1/60 s; unscaled time keeps it turning while
  // the game is slowed or paused.
  const float step = 900.f * Time::UnscaledDeltaTime();
  arrowDegrees_ = target > arrowDegrees_ ? std::min(target, arrowDegrees_ + step) : std::max(target, arrowDegrees_ - step);
  if (RectTransform* r = sortButtonImage->Object().GetComponent<RectTransform>()) r->SetLocalRotationDegrees(arrowDegrees_);
}

// ---- areas and sorting ----

void CustomiseUI::OnCustomiseAreaClicked(CustomiseAreaButton* sender) {
  selectedAreaButton = sender;
  for (CustomiseAreaButton* b : customiseAreaButtons)
    if (b && b != sender) b->Deselect();
  if (customiseAreaHighlight && sender) customiseAreaHighlight->SetTarget(sender->Rect());
  SortAssignSwatches(true);
}

// Has to agree with WithPartKind: an area without a part kind there must be excluded here, or the
// grid could page through parts that were not listed for it.
bool CustomiseUI::PartArea() const {
  return selectedAreaButton && selectedAreaButton->Area() != CustomiseArea::Lights &&
         selectedAreaButton->Area() != CustomiseArea::Windows;
}

// Decides whether the grid, its page count and a click deal in parts or in colours. It goes by the
// selected swatch's current display mode, so that swatch must be updated before the page and grid
// are.
bool CustomiseUI::TargetShowsPart() const {
  return PartArea() && selectedTargetSwatch && selectedTargetSwatch->DisplayMode() == SwatchDisplayMode::CustomPart;
}

void CustomiseUI::ToggleAssignSwatchSort() {
  sortAccending = !sortAccending;
  // False keeps the selected target, so the order changes and the page moves to wherever the
  // target's item now sits.
  SortAssignSwatches(false);
}

void CustomiseUI::SortAssignSwatches(bool selectTargetSlot) {
  // Set ahead of the early return and of the sorts: std::stable_sort takes the comparer by value,
  // so a later change would not reach it.
  customPartComparer.assending = sortAccending;
  referenceColorComparer.assending = sortAccending;
  if (!selectedAreaButton) return;
  const CustomiseArea area = selectedAreaButton->Area();
  const Data::VehicleStatus* status = targetVehicle ? targetVehicle->Status() : nullptr;
  const SkinDataBase* skins = targetVehicle ? targetVehicle->SkinDataBase() : nullptr;
  // The result depends on the area alone: without a status or skins the list is empty but this is
  // still a part area. Colour-only areas skip the lambda and keep the previous part list, which
  // goes unread while TargetShowsPart is false.
  const bool partArea = WithPartKind(area, [&](auto kind) {
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(kind)>>;
    filteredCustomParts.clear();
    if (!status || !skins) return;
    std::vector<const T*> owned;
    skins->GetUnlockedCustomParts<T>(owned, *status, FilterOf(area));
    filteredCustomParts.assign(owned.begin(), owned.end());
    std::stable_sort(filteredCustomParts.begin(), filteredCustomParts.end(), customPartComparer);
  });
  // The first target is the area's part, or colour 1 where there is none. Any refresh this sets
  // off still sees the old colour list, so the three updates at the end run once both lists are
  // ready.
  if (selectTargetSlot) {
    if (partArea && targetSkin)
      targetSkin->Select();
    else if (!partArea && targetColor1)
      targetColor1->Select();
  }
  // Emptied before the lookups, so missing game data or an area without colours shows none left
  // from the previous area.
  filteredColors.clear();
  if (auto* global = Management::GameManager::GlobalInfo(); global && global->GameData() && selectedAreaButton->Colors())
    global->GameData()->GetUnlockedColors(filteredColors, *selectedAreaButton->Colors());
  std::stable_sort(filteredColors.begin(), filteredColors.end(), referenceColorComparer);
  // The order counts: the target swatches take their items from the skin, the page is found from
  // the selected target's item, and the grid then draws that page.
  UpdateTargetSwatches();
  SetAssignSwatchPage();
  UpdateAssignSwatches();
}

// ---- the target swatches ----

void CustomiseUI::OnTargetSkinClicked(Swatch* sender) { OnTargetSwatchClicked(sender); }
void CustomiseUI::OnTargetColor1Clicked(Swatch* sender) { OnTargetSwatchClicked(sender); }
void CustomiseUI::OnTargetColor2Clicked(Swatch* sender) { OnTargetSwatchClicked(sender); }
void CustomiseUI::OnTargetColor3Clicked(Swatch* sender) { OnTargetSwatchClicked(sender); }

void CustomiseUI::OnTargetSwatchClicked(Swatch* sender) {
  selectedTargetSwatch = sender;
  for (Swatch* t : Targets())
    if (t && t != sender) t->Deselect();
  // No list is rebuilt, as both were made for the area; the other list may now be shown, so the
  // page is looked up again.
  UpdateTargetSwatches();
  SetAssignSwatchPage();
  UpdateAssignSwatches();
}

int CustomiseUI::TargetChannel(const Swatch* swatch) const {
  // The null test matters where a colour swatch is not set: a null argument would otherwise equal
  // it and count as that channel.
  if (swatch && swatch == targetColor1) return 1;
  if (swatch && swatch == targetColor2) return 2;
  if (swatch && swatch == targetColor3) return 3;
  return 0;
}

const CustomPart* CustomiseUI::WornPart() const {
  const Data::VisualSkin* skin = Skin();
  const SkinDataBase* skins = targetVehicle ? targetVehicle->SkinDataBase() : nullptr;
  if (!skin || !skins || !selectedAreaButton) return nullptr;
  // Looked up by the id saved in the skin, not in filteredCustomParts, so the result does not
  // depend on that list having been built.
  switch (selectedAreaButton->Area()) {
    case CustomiseArea::PaintJob: return skins->GetCustomPart<CustomPaintJob>(skin->SavedPaintJobId());
    case CustomiseArea::Decal1: return skins->GetCustomPart<CustomDecal>(skin->SavedDecal1Id());
    case CustomiseArea::Decal2: return skins->GetCustomPart<CustomDecal>(skin->SavedDecal2Id());
    case CustomiseArea::Decal3: return skins->GetCustomPart<CustomDecal>(skin->SavedDecal3Id());
    case CustomiseArea::Wheels: return skins->GetCustomPart<CustomWheel>(skin->SavedWheelId());
    default: return nullptr;
  }
}

void CustomiseUI::UpdateTargetSwatches() {
  if (targetSwatchHighlight && selectedTargetSwatch) targetSwatchHighlight->SetTarget(selectedTargetSwatch->Rect());
  if (!selectedAreaButton) return;
  const CustomiseArea area = selectedAreaButton->Area();
  const Data::VisualSkin* skin = Skin();
  const CustomPart* part = PartArea() ? WornPart() : nullptr;
  if (targetSkin) {
    if (part)
      targetSkin->ShowSkin(*part);
    else
      targetSkin->ShowLocked(true);
  }
  const std::array<Swatch*, 3> colours{targetColor1, targetColor2, targetColor3};
  for (int n = 1; n <= 3; ++n) {
    Swatch* s = colours[static_cast<size_t>(n - 1)];
    if (!s) continue;
    const Channel& ch = ChannelOf(area, n);
    const ReferenceColor* colour = skin && ch.get ? (skin->*ch.get)() : nullptr;
    // In a part area the worn part decides which channels are open; elsewhere the table does.
    // Lights have channels 1 and 2, so swatch 3 is locked, and windows have just channel 1.
    const bool live = PartArea() ? part && UsesChannel(*part, n) : ch.get != nullptr;
    if (live && colour)
      s->ShowColor(*colour);
    else
      s->ShowLocked(true);
  }
}

// ---- the grid ----

int CustomiseUI::GetPageByIndex(int index) const {
  const size_t size = assignSwatches.size();
  // A grid without places has one (empty) page rather than a division by zero.
  if (size == 0) return 1;
  // Takes a one-based position or a count. With 8 places, 8 gives page 1 and 9 gives ceil(1.125) =
  // 2; 0, meaning nothing found, is raised to 1.
  const int p = static_cast<int>(std::ceil(static_cast<double>(index) / static_cast<double>(size)));
  return std::max(1, p);
}

int CustomiseUI::AllPartCount() const {
  const SkinDataBase* skins = targetVehicle ? targetVehicle->SkinDataBase() : nullptr;
  if (!skins || !selectedAreaButton) return 0;
  int n = 0;
  const CustomiseArea area = selectedAreaButton->Area();
  WithPartKind(area, [&](auto kind) {
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(kind)>>;
    n = skins->CustomPartCount<T>(FilterOf(area));
  });
  return n;
}

int CustomiseUI::AllColorCount() const {
  return selectedAreaButton && selectedAreaButton->Colors() ? selectedAreaButton->Colors()->Count() : 0;
}

int CustomiseUI::PageCount() const {
  // Pages cover locked items too, not just the unlocked ones in the lists, so the player can leaf
  // through what is still to win.
  if (TargetShowsPart()) return GetPageByIndex(AllPartCount());
  return GetPageByIndex(AllColorCount());
}

void CustomiseUI::SetAssignSwatchPage() {
  // -1 stands for no match, also when the target shows no item; adding 1 below makes that 0 and so
  // page 1. An item at index 8 in a grid of 8 becomes 9 and opens page 2.
  int position = -1;
  if (selectedTargetSwatch) {
    if (TargetShowsPart() && selectedTargetSwatch->CustomPart()) {
      for (size_t i = 0; i < filteredCustomParts.size() && position < 0; ++i)
        if (filteredCustomParts[i]->Id() == selectedTargetSwatch->CustomPart()->Id()) position = static_cast<int>(i);
    } else if (!TargetShowsPart() && selectedTargetSwatch->RefererenceColor()) {
      for (size_t i = 0; i < filteredColors.size() && position < 0; ++i)
        if (filteredColors[i]->Id() == selectedTargetSwatch->RefererenceColor()->Id()) position = static_cast<int>(i);
    }
  }
  page = GetPageByIndex(position + 1);
}

void CustomiseUI::NextPage() {
  // Wraps from the last page to the first; >= also catches a page that lies beyond the present
  // count.
  page = page >= PageCount() ? 1 : page + 1;
  UpdateAssignSwatches();
}

void CustomiseUI::BackPage() {
  page = page <= 1 ? PageCount() : page - 1;
  UpdateAssignSwatches();
}

void CustomiseUI::UpdateAssignSwatches() {
  for (Swatch* s : assignSwatches)
    if (s) s->Deselect();
  // Hidden until a worn item turns up below, since that item may be on another page or not listed.
  if (assignSwatchHighlight) assignSwatchHighlight->SetEnabled(false);
  const bool parts = TargetShowsPart();
  const int listed = static_cast<int>(parts ? filteredCustomParts.size() : filteredColors.size());
  const int total = parts ? AllPartCount() : AllColorCount();
  const int size = static_cast<int>(assignSwatches.size());
  // A locked target, such as a channel the part does not use, marks nothing in the grid as worn.
  const bool targetLive = selectedTargetSwatch && selectedTargetSwatch->ShowsItem();
  for (int i = 0; i < size; ++i) {
    Swatch* s = assignSwatches[static_cast<size_t>(i)];
    if (!s) continue;
    // With 8 places, 10 unlocked and 20 in total, page 3 starts at position 16: the first 4 places
    // are locks for items still to win and the last 4, from position 20, are static locks.
    const int position = i + size * (page - 1);
    if (position < listed) {
      bool worn;
      if (parts) {
        const CustomPart* part = filteredCustomParts[static_cast<size_t>(position)];
        s->ShowSkin(*part);
        worn = targetLive && part == selectedTargetSwatch->CustomPart();
      } else {
        const ReferenceColor* colour = filteredColors[static_cast<size_t>(position)];
        s->ShowColor(*colour);
        worn = targetLive && colour == selectedTargetSwatch->RefererenceColor();
      }
      if (worn) {
        s->Select();
        if (assignSwatchHighlight) {
          assignSwatchHighlight->SetEnabled(true);
          assignSwatchHighlight->SetTarget(s->Rect());
        }
      }
    } else {
      // A lock for each item still to win, static where nothing exists at all.
      s->ShowLocked(position >= total);
    }
  }
  if (pageText) pageText->SetText(std::to_string(page) + "/" + std::to_string(PageCount()));
}

void CustomiseUI::OnAssignSwatchClicked(Swatch* sender) {
  for (Swatch* s : assignSwatches)
    if (s && s != sender) s->Deselect();
  if (assignSwatchHighlight && sender) {
    assignSwatchHighlight->SetEnabled(true);
    assignSwatchHighlight->SetTarget(sender->Rect());
  }
  // The highlight has moved by now, even if the checks here and below end the call without
  // changing the skin.
  Data::VisualSkin* skin = Skin();
  if (!skin || !sender || !selectedAreaButton) return;
  const CustomiseArea area = selectedAreaButton->Area();
  // Picking what the skin already has is written again but not counted as an assignment.
  bool changed = false;
  if (!TargetShowsPart()) {
    const ReferenceColor* colour = sender->RefererenceColor();
    if (!colour) return;
    if (displayNameText) displayNameText->SetText(colour->DisplayName());
    const Channel& ch = ChannelOf(area, TargetChannel(selectedTargetSwatch));
    if (ch.set) {
      changed = (skin->*ch.get)() != colour;
      (skin->*ch.set)(colour);
    }
  } else {
    const CustomPart* part = sender->CustomPart();
    if (!part) return;
    if (displayNameText) displayNameText->SetText(part->DisplayName());
    // The casts hold because the swatch was filled from filteredCustomParts, built for this same
    // area with its own part type; a new part area needs a case here as well as in WithPartKind
    // and WornPart.
    switch (area) {
      case CustomiseArea::PaintJob:
        changed = skin->SavedPaintJobId() != part->Id();
        skin->SetCurrentPaintJob(static_cast<const CustomPaintJob*>(part));
        break;
      case CustomiseArea::Decal1:
        changed = skin->SavedDecal1Id() != part->Id();
        skin->SetCurrentDecal1(static_cast<const CustomDecal*>(part));
        break;
      case CustomiseArea::Decal2:
        changed = skin->SavedDecal2Id() != part->Id();
        skin->SetCurrentDecal2(static_cast<const CustomDecal*>(part));
        break;
      case CustomiseArea::Decal3:
        changed = skin->SavedDecal3Id() != part->Id();
        skin->SetCurrentDecal3(static_cast<const CustomDecal*>(part));
        break;
      case CustomiseArea::Wheels:
        changed = skin->SavedWheelId() != part->Id();
        skin->SetCurrentWheel(static_cast<const CustomWheel*>(part));
        break;
      default:
        break;
    }
  }
  if (changed) ++assignments_;
  if (targetVehicle) SkinDrawer::UpdateSkin(*targetVehicle, targetVehicle->Damage());
  // A new part may use other colour channels, so the colour swatches are opened or locked afresh.
  // The lists and page still stand, so the grid is not redrawn.
  UpdateTargetSwatches();
}

}  // namespace Korvane
