// The garage's keeper of vehicles, colours and unlocks: every garage vehicle in paging order (the
// first is the starter) and the three colour groups, merged into the saved game when the garage is
// made; the two unlock options, what they may still yield, the paid draw of a vehicle or of three
// slots (parts by rarity, colours, amounts), and the door timelines with their signals and events.
// Everything an unlock grants is written into the saved game, and the file, before the door moves.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/core/WeightedCollection.h"
#include "game/garage/UnlockedInfo.h"
#include "game/skins/Rarity.h"

namespace Korvane {

class CustomPart;
class GarageVehicle;
class ReferenceColor;
class ReferenceColorGroup;
class UnlockOption;
class UnlockSlot;
class VehicleSelection;
namespace Data {
class GameData;
}

class UnlockManager : public Component {
 public:
  // One unlock in five to twenty: the chance that an option allowed to yield vehicles gives one.
  static constexpr float VEHICLE_UNLOCK_CHANCE = 0.25f;
  static constexpr const char* SHOW_UNLOCKED_OUT_OF_GARAGE = "ShowUnlockedOutOfGarage";
  static constexpr const char* SELECT_UNLOCKED_VEHICLE = "SelectUnlockedVehicle";

  // What unlocks gave in this garage, for the sim's summary.
  struct Stats {
    int cashUnlocks = 0, goldUnlocks = 0;
    int cars = 0, paintJobs = 0, decals = 0, wheels = 0, colours = 0, cash = 0, gold = 0;
  };

  // Raised when a door sequence has finished, with the vehicle it unlocked (or null).
  using OnGarageSequenceComplete = Event<GarageVehicle*>;
  OnGarageSequenceComplete OnOpenGarageComplete;
  OnGarageSequenceComplete OnCloseGarageComplete;

  const UnlockOption* cashUnlockOption = nullptr;
  const UnlockOption* goldUnlockOption = nullptr;
  TimelineAssetPtr openGarage, closeGarage;
  SceneObject* vehiclesParent = nullptr;        // where garage vehicles stand
  SceneObject* vehiclesUnlockParent = nullptr;  // where a won vehicle is shown while the door is open
  const ReferenceColorGroup* bodyAndWheelColors = nullptr;
  const ReferenceColorGroup* glassColors = nullptr;
  const ReferenceColorGroup* emissionColors = nullptr;
  std::vector<GarageVehicle*> allVehicles;  // authored, paging order

  const UnlockOption* CashOption() const { return cashUnlockOption; }
  const UnlockOption* GoldOption() const { return goldUnlockOption; }
  const ReferenceColorGroup* BodyAndWheelColors() const { return bodyAndWheelColors; }
  const ReferenceColorGroup* GlassColors() const { return glassColors; }
  const ReferenceColorGroup* EmissionColors() const { return emissionColors; }
  // Body-and-wheel, emission, glass, as built at creation.
  const std::array<const ReferenceColorGroup*, 3>& ColorGroups() const { return colorGroups; }
  VehicleSelection* Selection() const { return vehicleSelection; }
  bool PlayingGarageTimeline() const { return playingGarageTimeline; }
  GarageVehicle* UnlockedVehicle() const { return unlockedVehicle; }
  const Stats& UnlockStats() const { return stats_; }

  // Builds the colour groups and merges colours, then vehicles, into the saved game.
  void OnCreate() override;
  void OnUpdate() override;
  bool Invoke(const char* operation, int argument) override;

  // The price can be paid now and the option has something left to give (amounts do not count).
  bool CanUnlockWithCashOption() const;
  bool CanUnlockWithGoldOption() const;
  // Pays and grants into the three slots, saves, and starts the opening door. False, with nothing
  // paid, when the price cannot be paid, nothing is left to win or a door timeline is still playing.
  bool TryUnlockWithCashOption(const std::array<UnlockSlot*, 3>& slots);
  bool TryUnlockWithGoldOption(const std::array<UnlockSlot*, 3>& slots);

  // False while a door timeline plays.
  bool PlayOpenGarageTimeline();
  bool PlayCloseGarageTimeline();

  // Called by the door timelines: the won vehicle stands in the doorway while the door is up, and
  // goes onto the turntable, selected, while it is down again.
  void ShowUnlockedOutOfGarage();
  void SelectUnlockedVehicle();

  bool CanUnlockWithOption(const UnlockOption& option) const;
  UnlockedInfo UnlockForSlot(UnlockSlot* slot, const UnlockOption& option, bool allowOther);
  bool TryUnlockVehicle(GarageVehicle*& vehicle);
  bool TryUnlockSkin(const UnlockOption& option, const CustomPart*& part, std::string& vehicleName);
  bool TryUnlockReferenceColor(const UnlockOption& option, const ReferenceColor*& color);

 private:
  bool TryUnlock(const std::array<UnlockSlot*, 3>& slots, const UnlockOption* option);
  bool PlayTimeline(const TimelineAssetPtr& timeline);
  void FinishTimeline();
  Data::GameData* Data() const;
  void CountPart(const CustomPart* part);

  std::array<const ReferenceColorGroup*, 3> colorGroups{};
  TimelinePlayer* director = nullptr;
  bool playingGarageTimeline = false;
  GarageVehicle* unlockedVehicle = nullptr;
  VehicleSelection* vehicleSelection = nullptr;
  std::vector<const ReferenceColor*> availableColorList;
  std::vector<const CustomPart*> availableCustomParts;
  WeightedCollection<const Rarity> availableRarities;
  std::vector<int> candidateVehicles;  // scratch of the part draw
  const TimelineAsset* loadedTimeline_ = nullptr;
  Stats stats_;
};

}  // namespace Korvane
