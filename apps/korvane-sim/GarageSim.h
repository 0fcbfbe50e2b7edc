// korvane-sim's garage: --start garage opens the garage scene (instead of the road) as a run's end
// would leave it, with the run's carry-over and a dented car; with --bot it banks, opens the task
// popup and collects, pages through every car, repairs the dented one by paying, spins the turntable
// with a flick and drives, all by touches on the screens' own buttons. --shot-when garage|repair|tasks
// waits for that screen before the screenshot.
#pragma once
#include <memory>
#include <string>

#include "apps/korvane-sim/SimRegistry.h"
#include "engine/core/Math.h"
#include "engine/scene/World.h"

namespace Korvane {
class GarageMainUI;
class InputSystem;
}  // namespace Korvane

namespace Korvane::Sim {

class GarageSim : public FrameSystem, public SimPart {
 public:
  enum class Shot { None, Garage, Repair, Tasks };

  explicit GarageSim(SimRegistry& registry);
  ~GarageSim() override;
  // Notes --start garage (taken by the game's start-up), --bot (taken by the drive) and --save.
  void Prescan(int argc, char** argv) override;
  bool ParseArg(int argc, char** argv, int& i) override;
  // The garage was asked for: the carry-over and the dents a crashed run would leave, before it loads.
  bool Begin(World& world) override;
  void FrameBegin() override;

  std::string JsonFields() const override;
  std::string TextSummary() const override;

 private:
  struct Bot;
  class Host;
  void End();
  void Prepare(World& world);
  void Step();
  bool Tap(const char* canvas, const char* path);

  bool startGarage_ = false;
  bool bot_ = false;
  bool dents_ = true;
  bool fromSave_ = false;  // --save FILE (taken by the game's start-up): the save's own damage stays
  bool ownAll_ = false;    // --own-all: every car owned (screenshots of the whole fleet)
  int carryCash_ = 250, carryGold_ = 2;
  std::string repairBy_;    // --repair-by cash|gold|video: the one way the bot pays (default: the first it can)
  int selectLocked_ = -1;  // --garage-car N: open on the Nth car (for screenshots of each)
  Shot shot_ = Shot::None;
  bool shotReady_ = false;
  World* world_ = nullptr;
  GarageMainUI* main_ = nullptr;
  std::unique_ptr<Bot> state_;
  int moneyAfterBanking_ = -1;
  int repairs_ = 0;
  int vehiclesPaged_ = 0;
  int tasksOpened_ = 0;
  int drives_ = 0;
  float spunDegrees_ = 0;
};

}  // namespace Korvane::Sim
