/*
 * Keeps one garage vehicle active at a time and carries out its repair. Start-up, paging and
 * direct picks all end in SelectVehicle by index, which swaps the active object, records the
 * choice in the global info and game data, and then raises the event. The list itself belongs to
 * the UnlockManager on the same object, and without one the count is 0 and nothing gets selected.
 */
#include "game/garage/VehicleSelection.h"

#include "engine/scene/SceneObject.h"
#include "game/damage/Damage.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/garage/GarageControls.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/UnlockManager.h"
#include "game/savedata/VehicleStatus.h"

namespace Korvane {

using Management::GameManager;

void VehicleSelection::OnCreate() {
  controls = Object().GetComponent<GarageControls>();
  unlockManager = Object().GetComponent<UnlockManager>();
}

// Needs the manager that OnCreate looks up, so it cannot run earlier.
void VehicleSelection::OnStart() { SelectLastSelectedVehicle(); }

int VehicleSelection::VehicleCount() const {
  return unlockManager ? static_cast<int>(unlockManager->allVehicles.size()) : 0;
}

GarageVehicle* VehicleSelection::Selected() const {
  if (selectedIndex < 0 || selectedIndex >= VehicleCount()) return nullptr;
  return unlockManager->allVehicles[static_cast<size_t>(selectedIndex)];
}

// A bad index or an empty entry returns before anything changes, leaving the current vehicle
// selected.
void VehicleSelection::SelectVehicle(int index) {
  if (index < 0 || index >= VehicleCount()) return;
  GarageVehicle* next = unlockManager->allVehicles[static_cast<size_t>(index)];
  if (!next) return;
  // Must come before selectedIndex changes, since Selected() reads it. Until the first selection
  // the index does not stand for a vehicle shown by this class, hence the flag.
  if (GarageVehicle* current = hasSelection_ ? Selected() : nullptr) current->Object().SetActive(false);
  selectedIndex = index;
  hasSelection_ = true;
  // The new vehicle takes over the last rotation from the controls, so paging keeps the viewing
  // angle.
  if (controls) next->Object().SetRotation(controls->LastRotation());
  next->Object().SetActive(true);
  if (next->Info()) {
    if (auto* global = GameManager::GlobalInfo()) {
      global->SetSelectedVehicle(next->Info());
      if (global->GameData()) global->GameData()->SetCurrentVehicleId(*next->Info());
    }
  }
  next->UpdateSkin();
  next->Switch();
  // Raised last, so listeners already find the new vehicle through Selected().
  OnVehicleSelectedEvent.Raise();
}

// A vehicle that is not in the list leaves the selection as it is.
void VehicleSelection::SelectVehicle(GarageVehicle* vehicle) {
  for (int i = 0; i < VehicleCount(); ++i)
    if (unlockManager->allVehicles[static_cast<size_t>(i)] == vehicle) {
      SelectVehicle(i);
      return;
    }
}

void VehicleSelection::SelectLastSelectedVehicle() {
  auto* global = GameManager::GlobalInfo();
  const int saved = global && global->GameData() ? global->GameData()->CurrentVehicleId() : 0;
  // Stays 0, the first vehicle, when no listed vehicle has the saved id.
  int index = 0;
  for (int i = 0; i < VehicleCount(); ++i) {
    const GarageVehicle* v = unlockManager->allVehicles[static_cast<size_t>(i)];
    if (v && v->Info() && v->Info()->Id() == saved) {
      index = i;
      break;
    }
  }
  // Every vehicle stands inactive until it is selected.
  for (int i = 0; i < VehicleCount(); ++i)
    if (GarageVehicle* v = unlockManager->allVehicles[static_cast<size_t>(i)]; v && i != index)
      v->Object().SetActive(false);
  SelectVehicle(index);
}

void VehicleSelection::Page(int step) {
  const int count = VehicleCount();
  if (count <= 1) return;
  // Paging is refused while the current vehicle is still switching, so quick taps are dropped and
  // not queued.
  if (GarageVehicle* current = Selected(); current && current->IsSwitching()) return;
  // In C++ the remainder keeps the sign, so count is added before the second one. With 5 vehicles,
  // stepping back from 0 gives -1, then 4; stepping on from 4 gives 5, then 0.
  SelectVehicle(((selectedIndex + step) % count + count) % count);
  ++pagedCount_;
}

void VehicleSelection::NextVehicle() { Page(1); }
void VehicleSelection::PreviousVehicle() { Page(-1); }

// Payment comes first: each refused case returns before the model or the record is cleared, and
// nothing is saved or raised.
bool VehicleSelection::Repair(Payment payment) {
  GarageVehicle* vehicle = Selected();
  Data::VehicleStatus* status = vehicle ? vehicle->Status() : nullptr;
  auto* global = GameManager::GlobalInfo();
  Data::GameData* data = global ? global->GameData() : nullptr;
  if (!status || !data) return false;
  Data::VisualDamage& damage = status->VisualDamage();
  switch (payment) {
    case Payment::Cash:
      if (!data->PayRepairByCash(damage)) return false;
      break;
    case Payment::Gold:
      if (!data->PayRepairByGold(damage)) return false;
      break;
    case Payment::Free:
      // No payment call guards this case, so an undamaged vehicle is turned away here; otherwise
      // it would save and announce a repair that did nothing.
      if (!damage.IsDamaged()) return false;
      break;
  }
  // The model is optional; without one the record alone is cleared.
  if (Korvane::Damage* model = vehicle->Damage()) {
    model->TryClearBodyDamage(&damage);
    model->TryClearWheelDamage(&damage);
  }
  // A damage model may lack areas or wheels the record has: the record is cleared all the same.
  damage.ClearBodyDamage();
  damage.ClearWheelDamage();
  // Paid for, so kept at once: a crash before the next pause must not bring the dents back.
  global->SaveGameData();
  // Comes after clearing and saving, so listeners see the repaired record.
  OnSelectedRepairedEvent.Raise();
  return true;
}

bool VehicleSelection::TryRepairSelectedVehicleByCash() { return Repair(Payment::Cash); }
bool VehicleSelection::TryRepairSelectedVehicleByGold() { return Repair(Payment::Gold); }
bool VehicleSelection::TryRepairSelectedVehicleFree() { return Repair(Payment::Free); }

}  // namespace Korvane
