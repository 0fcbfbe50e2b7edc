// Which garage vehicle is shown: paging through them (wrapping, never during the first part of the
// "Switch" animation), making the shown one the player's current vehicle, and repairing it.
#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane {

class GarageControls;
class GarageVehicle;
class UnlockManager;

class VehicleSelection : public Component {
 public:
  Event<> OnVehicleSelectedEvent;
  Event<> OnSelectedRepairedEvent;

  int selectedIndex = 0;

  // Null while the garage has no vehicles.
  GarageVehicle* Selected() const;
  int VehicleCount() const;
  // Times a vehicle was selected by paging (Next/Previous), for the sim's summary.
  int PagedCount() const { return pagedCount_; }

  void OnCreate() override;
  void OnStart() override;

  void SelectVehicle(int index);
  void SelectVehicle(GarageVehicle* vehicle);
  // The saved current vehicle, or the first when no garage vehicle has its id.
  void SelectLastSelectedVehicle();
  void NextVehicle();
  void PreviousVehicle();

  // Pay, then clear body and wheel damage and raise the repaired event; false when the player cannot
  // pay (or there is nothing to repair). A repair is saved at once.
  bool TryRepairSelectedVehicleByCash();
  bool TryRepairSelectedVehicleByGold();
  // After a watched advert: the same without payment, only when the vehicle is damaged.
  bool TryRepairSelectedVehicleFree();

 private:
  enum class Payment { Cash, Gold, Free };
  bool Repair(Payment payment);
  void Page(int step);

  GarageControls* controls = nullptr;
  UnlockManager* unlockManager = nullptr;
  bool hasSelection_ = false;
  int pagedCount_ = 0;
};

}  // namespace Korvane
