/*
 * Shows the selected vehicle's repair prices and carries a free repair through its advert. Show
 * sets the prices and all three buttons once; OnUpdate then refreshes only the free one, as an
 * advert can become ready while the screen is up. ShowFreeRepairRewardAd sets advertPending_, the
 * start callback forbids pausing, and the finish and error callbacks undo both through EndAdvert.
 * Callbacks are ignored while nothing is pending. The selection's repaired event also closes the
 * screen.
 */
#include "game/garage/RepairCanvas.h"

#include "engine/core/Format.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/garage/GarageControls.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/VehicleSelection.h"
#include "game/savedata/VehicleStatus.h"

namespace Korvane {

using Management::GameManager;

void RepairCanvas::OnCreate() {
  canvas = Object().GetComponent<Canvas>();
  graphicRaycaster = Object().GetComponent<TouchReceiver>();
}

void RepairCanvas::OnEnable() {
  // The service is remembered, so OnDisable unregisters from the same one even if Current()
  // returns another by then.
  listeningTo_ = AdvertService::Current();
  if (listeningTo_) listeningTo_->AddListener(this);
  if (vehicleSelection) vehicleSelection->OnSelectedRepairedEvent.Add(this, &RepairCanvas::SelectionRepaired);
}

void RepairCanvas::OnDisable() {
  if (listeningTo_) listeningTo_->RemoveListener(this);
  listeningTo_ = nullptr;
  if (vehicleSelection) vehicleSelection->OnSelectedRepairedEvent.Remove(this, &RepairCanvas::SelectionRepaired);
  BackStack::Remove(this);
  // Without this, disabling the screen in the middle of an advert would leave pausing forbidden.
  EndAdvert();
}

bool RepairCanvas::IsShown() const { return canvas && canvas->IsShown(); }

bool RepairCanvas::SelectedDamaged() const {
  GarageVehicle* v = vehicleSelection ? vehicleSelection->Selected() : nullptr;
  return v && v->Status() && v->Status()->VisualDamage().IsDamaged();
}

bool RepairCanvas::FreeRepairReady() const {
  AdvertService* service = AdvertService::Current();
  return service && service->IsReady(FREE_REPAIR_REWARD_ID);
}

// Having exactly the price is enough: at a cost of 500, 500 in cash enables the cash button and
// 499 does not. With no vehicle or no status both prices read as 0 and all three buttons are
// disabled.
void RepairCanvas::Show() {
  GarageVehicle* v = vehicleSelection ? vehicleSelection->Selected() : nullptr;
  const Data::VisualDamage* damage = v && v->Status() ? &v->Status()->VisualDamage() : nullptr;
  const bool damaged = damage && damage->IsDamaged();
  const int cash = damage ? damage->GetCashDamageCost() : 0;
  const int gold = damage ? damage->GetGoldDamageCost() : 0;
  auto* global = GameManager::GlobalInfo();
  const Data::GameData* data = global ? global->GameData() : nullptr;
  if (cashRepairButton) cashRepairButton->SetInteractable(damaged && data && data->Money() >= cash);
  if (goldRepairButton) goldRepairButton->SetInteractable(damaged && data && data->Gold() >= gold);
  if (freeRepairButton) freeRepairButton->SetInteractable(damaged && FreeRepairReady() && !advertPending_);
  if (cashCostText) cashCostText->SetText(Format::Thousands(cash));
  if (goldCostText) goldCostText->SetText(Format::Thousands(gold));
  if (canvas) canvas->Show();
  BackStack::Push(this);
}

void RepairCanvas::Hide() {
  if (canvas) canvas->Hide();
  BackStack::Remove(this);
}

void RepairCanvas::Close() {
  // While its advert plays the screen stays: the advert's end decides.
  if (advertPending_) return;
  Hide();
  if (garageControls) garageControls->SetToPreviewControl();
}

bool RepairCanvas::OnBack() {
  if (advertPending_) return false;
  Close();
  return true;
}

void RepairCanvas::OnUpdate() {
  if (!IsShown() || !freeRepairButton) return;
  freeRepairButton->SetInteractable(SelectedDamaged() && FreeRepairReady() && !advertPending_);
}

// Checks everything again, because the button's state dates from the last update. The flag is set
// before Show, since the callbacks ignore an advert that is not pending, even one reported from
// inside that call.
void RepairCanvas::ShowFreeRepairRewardAd() {
  AdvertService* service = AdvertService::Current();
  if (advertPending_ || !service || !service->IsReady(FREE_REPAIR_REWARD_ID) || !SelectedDamaged()) return;
  advertPending_ = true;
  service->Show(FREE_REPAIR_REWARD_ID);
}

void RepairCanvas::OnAdvertStart(const std::string& placement) {
  // Pausing (and the save that comes with it) is forbidden only while our advert actually plays.
  if (!advertPending_ || placement != FREE_REPAIR_REWARD_ID) return;
  pauseForbidden_ = true;
  GameManager::SetAllowPause(false);
}

// Any result but Finished only ends the advert: the screen stays up, so the player can still pay
// or try again.
void RepairCanvas::OnAdvertFinish(const std::string& placement, ShowResult result) {
  if (!advertPending_ || placement != FREE_REPAIR_REWARD_ID) return;
  EndAdvert();
  if (result == ShowResult::Finished) {
    if (vehicleSelection) vehicleSelection->TryRepairSelectedVehicleFree();
    if (garageControls) garageControls->SetToPreviewControl();
    Hide();
  }
}

void RepairCanvas::OnAdvertError(const std::string& /*message*/) {
  if (!advertPending_) return;
  EndAdvert();
  if (garageControls) garageControls->SetToPreviewControl();
  Hide();
}

// Pausing is allowed again only if this screen forbade it, so an advert that fails before starting
// does not lift a ban set elsewhere.
void RepairCanvas::EndAdvert() {
  advertPending_ = false;
  if (pauseForbidden_) GameManager::SetAllowPause(true);
  pauseForbidden_ = false;
}

void RepairCanvas::SelectionRepaired() {
  // A repair made while the screen is hidden must not switch the garage controls.
  if (!IsShown()) return;
  Hide();
  if (garageControls) garageControls->SetToPreviewControl();
}

}  // namespace Korvane
