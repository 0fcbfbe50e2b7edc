// korvane-sim's lane objects: counts what the player's car collects and strikes (the summary's
// valuablesCollected and blocksHit: light blocks knocked over, and the concrete blocks and stingers
// the car crashed on) and, with --lane-showcase SECONDS, sets out one of each kind of lane object
// where the car will see them SHOWCASE_LEAD seconds later, for a screenshot of them all in view.
#pragma once
#include <string>

#include "apps/korvane-sim/SimRegistry.h"
#include "engine/scene/World.h"

namespace Korvane {
class AbilityPickup;
class LaneBlock;
class RoadVehicle;
class ValuablePickup;
namespace Management {
class LevelManager;
}
}  // namespace Korvane

namespace Korvane::Sim {

class LaneSim : public FrameSystem, public SimPart {
 public:
  explicit LaneSim(SimRegistry& registry);
  ~LaneSim() override;
  LaneSim(const LaneSim&) = delete;
  LaneSim& operator=(const LaneSim&) = delete;

  static constexpr float SHOWCASE_LEAD = 0.6f;

  // Takes the option at argv[i] (and its value) if it is ours.
  bool ParseArg(int argc, char** argv, int& i) override;
  bool Begin(World& world) override;
  // Before the world goes.
  void End();
  void Render() override;

  std::string JsonFields() const override;
  std::string TextSummary() const override;

 private:
  void OnValuable(ValuablePickup* pickup);
  void OnAbility(AbilityPickup* pickup);
  void OnBlock(LaneBlock* block, bool isPlayer);
  void Showcase();
  void OnCrash(RoadVehicle* vehicle);

  class Host;
  World* world_ = nullptr;
  Management::LevelManager* manager_ = nullptr;
  bool showcase_ = false;
  float showcaseAt_ = 0;  // game seconds
  bool shown_ = false;
  int valuableToken_ = 0, abilityToken_ = 0, blockToken_ = 0, crashToken_ = 0;
  int valuables_ = 0, cash_ = 0, gold_ = 0, abilities_ = 0;
  int blocksHit_ = 0, crashBlocksHit_ = 0;
};

}  // namespace Korvane::Sim
