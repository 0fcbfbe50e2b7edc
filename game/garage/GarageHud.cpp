/*
 * Keeps two number texts in step with the saved game's money and gold. Change events are listened
 * to only while the component is enabled, and they animate the texts only while the canvas is
 * shown. Showing the canvas writes the current values directly.
 */
#include "game/garage/GarageHud.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/ui/TextInterpolate.h"

namespace Korvane {

namespace {
// Null until there is both a global info object and game data; callers then do nothing.
Data::GameData* SavedGame() {
  auto* global = Management::GameManager::GlobalInfo();
  return global ? global->GameData() : nullptr;
}
}  // namespace

void GarageHud::OnCreate() { canvas = Object().GetComponent<Canvas>(); }

void GarageHud::OnStart() { ShowCurrentValues(); }

void GarageHud::OnEnable() {
  if (Data::GameData* data = SavedGame()) {
    data->OnMoneyChangedEvent.Add(this, &GarageHud::InterpolateCashText);
    data->OnGoldChangedEvent.Add(this, &GarageHud::InterpolateGoldText);
  }
}

void GarageHud::OnDisable() {
  if (Data::GameData* data = SavedGame()) {
    data->OnMoneyChangedEvent.Remove(this, &GarageHud::InterpolateCashText);
    data->OnGoldChangedEvent.Remove(this, &GarageHud::InterpolateGoldText);
  }
}

void GarageHud::ShowCurrentValues() {
  Data::GameData* data = SavedGame();
  if (!data) return;
  if (cashText) cashText->UpdateText(data->Money());
  if (goldText) goldText->UpdateText(data->Gold());
}

bool GarageHud::IsShown() const { return canvas && canvas->IsShown(); }

// Changes made while hidden were ignored, so money that went from 100 to 150 meanwhile appears
// here as 150 without counting.
void GarageHud::Show() {
  if (canvas) canvas->Show();
  ShowCurrentValues();
}

void GarageHud::Hide() {
  if (canvas) canvas->Hide();
}

void GarageHud::InterpolateCashText(int value) {
  if (IsShown() && cashText) cashText->InterpolateText(value);
}

void GarageHud::InterpolateGoldText(int value) {
  if (IsShown() && goldText) goldText->InterpolateText(value);
}

}  // namespace Korvane
