// korvane-sim's game run: the persistent scene and the game scene with the first playable level,
// as level selection would leave them, and a recorder of the phases the run goes through.
// On by default; --no-game runs the bare frame loop. Must outlive the world it is begun on.
#pragma once
#include <memory>
#include <string>

#include "apps/korvane-sim/DriveSim.h"
#include "apps/korvane-sim/LaneSim.h"

namespace Korvane {
class World;
}

namespace Korvane::Sim {

class GameSim {
 public:
  GameSim();
  ~GameSim();
  // Takes the option at argv[i] if it is one of ours; false leaves it to the caller.
  bool ParseArg(int argc, char** argv, int& i);
  bool Enabled() const { return enabled_; }
  // Loads the content and the scenes; false, with the message printed, when start-up fails.
  bool Begin(World& world);
  // Fields appended to the JSON summary, each with its leading comma; empty when off.
  std::string JsonFields() const;
  std::string TextSummary() const;

 private:
  class Recorder;
  bool enabled_ = true;
  bool prescanned_ = false;
  DriveSim drive_;
  LaneSim lanes_;
  std::string dataDir_;
  std::unique_ptr<Recorder> recorder_;
  World* world_ = nullptr;
};

}  // namespace Korvane::Sim
