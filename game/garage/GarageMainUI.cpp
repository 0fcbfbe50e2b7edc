/*
 * Ties the garage's screens together through events and button clicks. Enabling subscribes to the
 * pause, selection and unlock events, and starting banks the last run's earnings before the
 * buttons and the name are refreshed. Customising and unlocking each hide the main canvas and the
 * HUD; the first restores them from its back handler, the second only when the door reports that
 * it has closed. Both put this object on the back stack, and OnBack decides which one to leave.
 */
#include "game/garage/GarageMainUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/LevelSelection.h"
#include "game/services/SceneLoadManager.h"
#include "game/fx/ScreenFade.h"
#include "game/garage/ButtonSpriteMode.h"
#include "game/garage/CustomiseUI.h"
#include "game/garage/GarageCamera.h"
#include "game/garage/GarageControls.h"
#include "game/garage/GarageHud.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/RepairCanvas.h"
#include "game/garage/TaskPopupUI.h"
#include "game/garage/UnlockManager.h"
#include "game/garage/UnlockPopupUI.h"
#include "game/garage/UnlockedUI.h"
#include "game/garage/VehicleSelection.h"
#include "game/progression/Task.h"
#include "game/progression/TaskManager.h"
#include "game/savedata/VehicleStatus.h"

namespace Korvane {

using Management::GameManager;

namespace {
// Null without a scene loader, so callers check it before subscribing or asking whether a fade
// runs.
ScreenFade* LoaderFade() {
  auto* loader = GameManager::SceneLoadManager();
  return loader ? loader->ScreenFade() : nullptr;
}
}  // namespace

void GarageMainUI::OnCreate() {
  canvas = Object().GetComponent<Canvas>();
  graphicRaycaster = Object().GetComponent<TouchReceiver>();
  // Subscribed from creation to destruction rather than while enabled, so touch still follows the
  // fades if this component is switched off in between.
  if (ScreenFade* fade = LoaderFade()) {
    fade->OnCompleteFadeInEvent.Add(this, &GarageMainUI::ScreenFade_OnCompleteFadeIn);
    fade->OnBeginFadeOutEvent.Add(this, &GarageMainUI::ScreenFade_OnBeginFadeOut);
  }
}

void GarageMainUI::OnDestroy() {
  if (ScreenFade* fade = LoaderFade()) {
    fade->OnCompleteFadeInEvent.Remove(this, &GarageMainUI::ScreenFade_OnCompleteFadeIn);
    fade->OnBeginFadeOutEvent.Remove(this, &GarageMainUI::ScreenFade_OnBeginFadeOut);
  }
}

void GarageMainUI::ScreenFade_OnCompleteFadeIn() {
  if (graphicRaycaster) graphicRaycaster->SetEnabled(true);
}

void GarageMainUI::ScreenFade_OnBeginFadeOut() {
  if (graphicRaycaster) graphicRaycaster->SetEnabled(false);
}

void GarageMainUI::OnEnable() {
  // This listener is a lambda, so it can only be removed by the id kept here; -1 means none is
  // registered.
  playPauseListener_ = GameManager::OnPlayPauseEvent().Add([this](bool play) { GameManager_OnPlayPauseEvent(play); });
  if (vehicleSelection) {
    vehicleSelection->OnVehicleSelectedEvent.Add(this, &GarageMainUI::VehicleSelection_OnVehicleSelected);
    vehicleSelection->OnSelectedRepairedEvent.Add(this, &GarageMainUI::CheckMainButtonStates);
  }
  if (unlockManager) {
    unlockManager->OnOpenGarageComplete.Add(this, &GarageMainUI::UnlockManager_OnOpenGarageComplete);
    unlockManager->OnCloseGarageComplete.Add(this, &GarageMainUI::UnlockManager_OnCloseGarageComplete);
  }
}

void GarageMainUI::OnDisable() {
  if (playPauseListener_ >= 0) GameManager::OnPlayPauseEvent().Remove(playPauseListener_);
  playPauseListener_ = -1;
  if (vehicleSelection) {
    vehicleSelection->OnVehicleSelectedEvent.Remove(this, &GarageMainUI::VehicleSelection_OnVehicleSelected);
    vehicleSelection->OnSelectedRepairedEvent.Remove(this, &GarageMainUI::CheckMainButtonStates);
  }
  if (unlockManager) {
    unlockManager->OnOpenGarageComplete.Remove(this, &GarageMainUI::UnlockManager_OnOpenGarageComplete);
    unlockManager->OnCloseGarageComplete.Remove(this, &GarageMainUI::UnlockManager_OnCloseGarageComplete);
  }
  // A disabled screen must not keep receiving the back key.
  BackStack::Remove(this);
}

// Pausing toggles the component, not its control mode, so resuming does not give control back to a
// screen that had switched it off.
void GarageMainUI::GameManager_OnPlayPauseEvent(bool play) {
  if (controls) controls->SetEnabled(play);
}

void GarageMainUI::VehicleSelection_OnVehicleSelected() {
  CheckMainButtonStates();
  SetSelectedVehicleText();
}

void GarageMainUI::OnStart() {
  // Touch waits for the fade-in to complete; with no fade running (the garage opened directly) there
  // is none to wait for.
  const ScreenFade* fade = LoaderFade();
  if (graphicRaycaster) graphicRaycaster->SetEnabled(!(fade && fade->Fading()));
  CollectLastLevelCash();
  CheckMainButtonStates();
  SetSelectedVehicleText();
}

// Moves the run's earnings into the save exactly once. The totals are copied and zeroed before
// anything is added, so a second call finds 0 and banks nothing. With 120 cash and 0 gold, money
// rises by 120, an active unfinished cash task advances by 120, gold is left alone and one save
// follows. Without game data it returns before zeroing, so the earnings stay pending.
void GarageMainUI::CollectLastLevelCash() {
  auto* global = GameManager::GlobalInfo();
  Data::GameData* data = global ? global->GameData() : nullptr;
  if (!data) return;
  const int cash = global->lastLevelCollectedCash;
  const int gold = global->lastLevelCollectedGold;
  global->lastLevelCollectedCash = 0;
  global->lastLevelCollectedGold = 0;
  if (cash > 0) {
    data->SetMoney(data->Money() + cash);
    if (cashFromLevelTask && cashFromLevelTask->IsActive() && !cashFromLevelTask->Complete())
      cashFromLevelTask->IncrementAmount(cash);
  }
  if (gold > 0) {
    data->SetGold(data->Gold() + gold);
    if (goldFromLevelTask && goldFromLevelTask->IsActive() && !goldFromLevelTask->Complete())
      goldFromLevelTask->IncrementAmount(gold);
  }
  bankedCash_ += cash > 0 ? cash : 0;
  bankedGold_ += gold > 0 ? gold : 0;
  // The run's money lived only in memory until now: kept at once, so a crash cannot lose it.
  if (cash > 0 || gold > 0) global->SaveGameData();
}

bool GarageMainUI::ShownVehicleOwned() const {
  const GarageVehicle* v = vehicleSelection ? vehicleSelection->Selected() : nullptr;
  return v && v->Unlocked();
}

bool GarageMainUI::ShownVehicleDamaged() const {
  const GarageVehicle* v = vehicleSelection ? vehicleSelection->Selected() : nullptr;
  return v && v->Status() && v->Status()->VisualDamage().IsDamaged();
}

// Recomputes the four buttons from current state, so it has to run again after a selection, a
// repair or an unlock. The customise button stays usable for a damaged owned car even without a
// customise screen, because the click then leads to repair.
void GarageMainUI::CheckMainButtonStates() {
  const bool owned = ShownVehicleOwned();
  if (customiseButton) {
    if (owned && (customiseUI || ShownVehicleDamaged()))
      customiseButton->ButtonToNormal();
    else
      customiseButton->ButtonToDisabled();
  }
  // The same ownership test guards LoadGameScene, so the button's look and its effect agree.
  if (levelButton) owned ? levelButton->ButtonToNormal() : levelButton->ButtonToDisabled();
  if (taskButton) {
    if (taskManager && taskManager->AnyTaskComplete())
      taskButton->ButtonToHighlight();
    else
      taskButton->ButtonToNormal();
  }
  if (unlockButton) {
    // Highlighted when an option can be used now; otherwise it still opens the popup, which shows
    // the prices and what is out of reach. Without a popup there is nothing to open.
    if (!unlockPopupUI)
      unlockButton->ButtonToDisabled();
    else if (unlockManager && (unlockManager->CanUnlockWithCashOption() || unlockManager->CanUnlockWithGoldOption()))
      unlockButton->ButtonToHighlight();
    else
      unlockButton->ButtonToNormal();
  }
}

// A locked vehicle's name stays secret, and the same placeholder covers no selection or missing
// info.
void GarageMainUI::SetSelectedVehicleText() {
  if (!selectedVehicleNameText) return;
  const GarageVehicle* v = vehicleSelection ? vehicleSelection->Selected() : nullptr;
  if (v && v->Unlocked() && v->Info())
    selectedVehicleNameText->SetText(v->Info()->DisplayName());
  else
    selectedVehicleNameText->SetText("???");
}

// Ownership is checked first, then damage, and only an undamaged owned car reaches the customise
// screen. The repair branch leaves the main canvas and HUD showing and pushes nothing on the back
// stack.
void GarageMainUI::OnCustomiseButtonClick() {
  if (!ShownVehicleOwned()) return;
  if (ShownVehicleDamaged()) {
    // A damaged vehicle is repaired before it is customised.
    if (controls) controls->DisableControl();
    if (repairCanvas) repairCanvas->Show();
    return;
  }
  if (!customiseUI) return;
  if (controls) controls->SetToPreviewControl();
  if (garageCamera) garageCamera->ZoomIn();
  if (hud) hud->Hide();
  if (repairCanvas) repairCanvas->Hide();
  if (canvas) canvas->Hide();
  // The target has to be set before enabling, since the customise screen relies on it from then
  // on.
  customiseUI->targetVehicle = vehicleSelection ? vehicleSelection->Selected() : nullptr;
  customiseUI->SetEnabled(true);
  // OnBack reads this flag to tell customising from the prize screen.
  customising_ = true;
  BackStack::Push(this);
}

// Undoes the customise hand-over, whether reached by the screen's own button or through OnBack.
void GarageMainUI::OnCustomiseModeBackButtonClick() {
  BackStack::Remove(this);
  if (garageCamera) garageCamera->ZoomOut();
  if (customiseUI) customiseUI->SetEnabled(false);
  if (hud) hud->Show();
  if (canvas) canvas->Show();
  customising_ = false;
  // What was put on the car lived only in memory: kept when the session ends.
  if (auto* global = GameManager::GlobalInfo()) global->SaveGameData();
}

void GarageMainUI::OnUnlockButtonClick() {
  if (unlockPopupUI) unlockPopupUI->Show();
}

// The checks run left to right, so without a prize screen to supply slots the payment is never
// attempted. False means nothing was hidden and the popup stays as it was.
bool GarageMainUI::TryUnlockGarageWithCash() {
  if (!unlockManager || !unlockedUI || !unlockManager->TryUnlockWithCashOption(unlockedUI->Slots())) return false;
  AfterUnlockPaid();
  return true;
}

bool GarageMainUI::TryUnlockGarageWithGold() {
  if (!unlockManager || !unlockedUI || !unlockManager->TryUnlockWithGoldOption(unlockedUI->Slots())) return false;
  AfterUnlockPaid();
  return true;
}

// Everything hidden or disabled here stays so until UnlockManager_OnCloseGarageComplete brings it
// back.
void GarageMainUI::AfterUnlockPaid() {
  if (unlockPopupUI) unlockPopupUI->Hide();
  if (hud) hud->Hide();
  if (canvas) canvas->Hide();
  if (controls) controls->DisableControl();
}

// The door is open: a vehicle prize gets its own presentation, and null means the unlock brought
// no vehicle. Pushing on the back stack lets the back key reach OnBack during the prizes.
void GarageMainUI::UnlockManager_OnOpenGarageComplete(GarageVehicle* vehicle) {
  if (!unlockedUI) return;
  BackStack::Push(this);
  if (vehicle)
    unlockedUI->ShowForVehicle(vehicle);
  else
    unlockedUI->Show();
}

// False tells the caller that the key was not used here, for example while the prizes are showing
// but their back button is still inactive.
bool GarageMainUI::OnBack() {
  if (customising_) {
    OnCustomiseModeBackButtonClick();
    return true;
  }
  // The prizes are collected only once the back button shows (every card opened).
  if (unlockedUI && unlockedUI->IsShown() && unlockedUI->backButton && unlockedUI->backButton->ActiveSelf()) {
    OnUnlockBackButtonClicked();
    return true;
  }
  return false;
}

// Only starts the closing; the main screen returns when the timeline reports completion, so it
// does not appear over a moving door.
void GarageMainUI::OnUnlockBackButtonClicked() {
  BackStack::Remove(this);
  if (unlockedUI) unlockedUI->Hide();
  if (unlockManager) unlockManager->PlayCloseGarageTimeline();
}

// Buttons and name are refreshed before the canvas shows, because the unlock may have changed what
// is owned or affordable.
void GarageMainUI::UnlockManager_OnCloseGarageComplete(GarageVehicle*) {
  CheckMainButtonStates();
  SetSelectedVehicleText();
  if (canvas) canvas->Show();
  if (hud) hud->Show();
  if (controls) controls->SetToPreviewControl();
}

void GarageMainUI::OnTaskButtonClick() {
  if (taskPopupUI) taskPopupUI->Show();
}

// The loading test comes first, so a second tap during a load neither counts another drive nor
// selects a level again.
void GarageMainUI::LoadGameScene() {
  auto* loader = GameManager::SceneLoadManager();
  if (!loader || loader->Loading()) return;
  // Only an owned car drives: a locked one is shown, never taken onto the road.
  if (!ShownVehicleOwned()) return;
  ++drivesStarted_;
  // The road runs the level chosen here; with one level that is the first.
  if (auto* selection = GetWorld().FindObjectOfType<Management::LevelSelection>()) selection->SelectLevel();
  // Started last, so the level choice is already made when the load begins.
  loader->LoadGameScene();
}

}  // namespace Korvane
