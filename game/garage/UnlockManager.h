// The garage's catalogue keeper: every garage vehicle in paging order (the first is the starter) and
// the three colour groups, merged into the saved game when the garage is made. The unlock options,
// door sequences and their events build on this.
#pragma once
#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane {

class GarageVehicle;
class ReferenceColorGroup;
class VehicleSelection;

class UnlockManager : public Component {
 public:
  // Raised when a door sequence has finished, with the vehicle it unlocked (or null).
  using OnGarageSequenceComplete = Event<GarageVehicle*>;
  OnGarageSequenceComplete OnOpenGarageComplete;
  OnGarageSequenceComplete OnCloseGarageComplete;

  const ReferenceColorGroup* bodyAndWheelColors = nullptr;
  const ReferenceColorGroup* glassColors = nullptr;
  const ReferenceColorGroup* emissionColors = nullptr;
  std::vector<GarageVehicle*> allVehicles;  // authored, paging order

  const ReferenceColorGroup* BodyAndWheelColors() const { return bodyAndWheelColors; }
  const ReferenceColorGroup* GlassColors() const { return glassColors; }
  const ReferenceColorGroup* EmissionColors() const { return emissionColors; }
  // Body-and-wheel, emission, glass, as built at creation.
  const std::array<const ReferenceColorGroup*, 3>& ColorGroups() const { return colorGroups; }
  VehicleSelection* Selection() const { return vehicleSelection; }

  // Builds the colour groups and merges colours, then vehicles, into the saved game.
  void OnCreate() override;

  // Whether an unlock option could be used now; none is offered yet.
  bool CanUnlockWithCashOption() const { return false; }
  bool CanUnlockWithGoldOption() const { return false; }

 private:
  std::array<const ReferenceColorGroup*, 3> colorGroups{};
  VehicleSelection* vehicleSelection = nullptr;
};

}  // namespace Korvane
