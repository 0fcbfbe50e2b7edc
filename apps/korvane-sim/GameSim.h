// korvane-sim's game run: the game's own start-up (as korvane-drive starts it) in a throwaway data
// folder, and a recorder of the phases the run goes through. On by default; --no-game runs the bare
// frame loop (and no sim part). --start menu|garage|game picks the first scene after the persistent
// one (the game scene unless told); --save FILE starts from a copy of that saved game. Must outlive the
// world it is begun on.
#pragma once
#include <memory>
#include <string>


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
  int firstScene_ = 3;     // --start menu|garage|game
  std::string savePath_;  // --save FILE: a saved game to start from
  std::string saveAfter_;  // --save-after FILE: where the saved game, as the run left it on disk, goes
  std::string dataDir_;
  std::unique_ptr<Recorder> recorder_;
  World* world_ = nullptr;
};

}  // namespace Korvane::Sim
