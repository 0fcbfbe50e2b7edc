/*
 * Starts the real game in a temporary data folder and reports how the level run went. Begin makes
 * the folder, copies a given save into it, starts the content and only then adds the Recorder to
 * the world, so options must be parsed before it. From there the Recorder samples the level
 * manager at every Render, and the two summaries format what it gathered. The destructor copies
 * the save out and deletes the folder, so it may run only when the game no longer needs that
 * folder.
 */
#include "apps/korvane-sim/GameSim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "content/scenes/GameStart.h"
#include "engine/core/Log.h"
#include "engine/platform/DataPath.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/flow/LevelManager.h"
#include "game/level/Level.h"
#include "game/services/SceneLoadManager.h"
#include "game/road/ModuleManager.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::Sim {

// Watches the level run once per frame (after the updates) and keeps one entry per phase that
// becomes current. Entries are taken only on a change, so the steady frame allocates nothing.
class GameSim::Recorder : public FrameSystem {
 public:
  // A snapshot of the frame in which a phase change was noticed. It holds copies and no pointers,
  // so it stays readable after the level has gone with its scene.
  struct Entry {
    int64_t frame;
    double seconds;
    int phase;
    std::string name;
    Flow flows[Management::LevelManager::MAIN_LANE_COUNT];
    float targetSpeed;
    float turnAmount;
  };

  // With room for 256 entries up front the vector does not move during a normal run; a 257th entry
  // only costs one reallocation.
  explicit Recorder(World& world) : world_(world) { entries_.reserve(256); }

  // Values that move all the time (turn, speed, distance, rig, roads) are sampled before the early
  // return further down; what comes after that return runs only when the phase change count has
  // moved.
  void Render() override {
    // Scene changes take the game scene's run loop away.
    if (manager_ && !world_.IsSceneLoaded(Management::SceneLoadManager::GAME_SCENE))
      manager_ = nullptr, modules_ = nullptr, lastActiveRoad_ = nullptr;
    if (!manager_) manager_ = world_.FindObjectOfType<Management::LevelManager>();
    if (!manager_ || !manager_->CurrentPhase()) return;
    const float turn = Management::LevelManager::TurnAmount();
    // The first sample sets both ends, or the initial 0 would count as a reading: turns of 0.4 and
    // then 0.7 give 0.4..0.7, not 0..0.7.
    if (!seenTurn_ || turn < turnMin_) turnMin_ = turn;
    if (!seenTurn_ || turn > turnMax_) turnMax_ = turn;
    seenTurn_ = true;
    if (const PlayerVehicle* p = manager_->Player()) maxTargetSpeed_ = std::max(maxTargetSpeed_, p->TargetSpeed());
    // The latest reading, not a sum. It is kept here so that the summaries can still print it once
    // the game scene is gone.
    distance_ = manager_->AttemptDistanceTraveled();
    if (manager_->helicopter) rigZ_ = manager_->helicopter->Object().Position().z;
    // Each road made after the first.
    if (!modules_) modules_ = manager_->Object().GetComponent<ModuleManager>();
    // Roads are told apart by address. The first one finds a null lastActiveRoad_ and is not
    // counted, so roads A, B, C give 2; a scene change clears the pointer, and the next scene's
    // first road is not counted either.
    if (modules_ && modules_->ActiveRoad() != lastActiveRoad_) {
      if (lastActiveRoad_) ++regenerations_;
      lastActiveRoad_ = modules_->ActiveRoad();
    }
    // The count is compared, not the phase index, so a move of the count makes an entry even if
    // the index is the same. Several changes within one frame give a single entry, for the phase
    // current at its end.
    if (manager_->PhaseChangeCount() == seenChanges_) return;
    seenChanges_ = manager_->PhaseChangeCount();
    // In the order of Entry's fields; flows and target speed start empty and are filled in below.
    Entry e{Time::FrameCount(),
            Time::GameTime(),
            manager_->CurrentPhaseIndex(),
            manager_->CurrentPhase()->name,
            {},
            0,
            turn};
    for (int n = 0; n < Management::LevelManager::MAIN_LANE_COUNT; ++n)
      e.flows[n] = Management::LevelManager::Lanes()[static_cast<size_t>(n)].Flow();
    // Without a player the entry keeps the target speed of 0.
    if (const PlayerVehicle* p = manager_->Player()) e.targetSpeed = p->TargetSpeed();
    entries_.push_back(std::move(e));
  }

  // Null until a level manager is found, and again once the game scene has been unloaded.
  const Management::LevelManager* Manager() const { return manager_; }
  const std::vector<Entry>& Entries() const { return entries_; }
  float TurnMin() const { return turnMin_; }
  float TurnMax() const { return turnMax_; }
  float MaxTargetSpeed() const { return maxTargetSpeed_; }
  float Distance() const { return distance_; }
  float RigZ() const { return rigZ_; }
  int Regenerations() const { return regenerations_; }

 private:
  World& world_;
  // Borrowed from the game scene; Render drops it, and modules_ with it, as soon as that scene is
  // no longer loaded.
  Management::LevelManager* manager_ = nullptr;
  int seenChanges_ = 0;
  std::vector<Entry> entries_;
  bool seenTurn_ = false;
  float turnMin_ = 0, turnMax_ = 0;
  float maxTargetSpeed_ = 0;
  float distance_ = 0;
  float rigZ_ = 0;
  const ModuleManager* modules_ = nullptr;
  // Only compared, never dereferenced, so it does no harm if that road has been destroyed
  // meanwhile.
  const Road* lastActiveRoad_ = nullptr;
  int regenerations_ = 0;
};

// Defined here because the unique_ptr member needs the complete Recorder, which the header only
// declares.
GameSim::GameSim() = default;

GameSim::~GameSim() {
  if (!dataDir_.empty() && !saveAfter_.empty()) {
    // What the game wrote, not a final save: a run that ends here is a process that was closed.
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::path(dataDir_) / "Saves" / "GameData.data";
    // The error code keeps the destructor from throwing: a failed copy is printed and the folder
    // is still removed. This has to come before remove_all, which deletes the source file.
    std::filesystem::copy_file(file, saveAfter_, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) std::fprintf(stderr, "korvane-sim: cannot write the save to %s: %s\n", saveAfter_.c_str(), ec.message().c_str());
  }
  if (!dataDir_.empty()) {
    Platform::SetPersistentDataPathForTests("");
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

// On true, i stands on the last argument used: for "--start garage" at 3 and 4 it ends at 4. A
// missing value or an unknown scene ends the process with status 2.
bool GameSim::ParseArg(int argc, char** argv, int& i) {
  const std::string a = argv[i];
  if (a == "--no-game") {
    enabled_ = false;
    return true;
  }
  if (a != "--start" && a != "--save" && a != "--save-after") return false;
  if (i + 1 >= argc) {
    std::fprintf(stderr, "%s needs a value\n", a.c_str());
    std::exit(2);
  }
  const std::string value = argv[++i];
  if (a == "--save") {
    // The path is not checked here; a file that cannot be read makes Begin fail.
    savePath_ = value;
  } else if (a == "--save-after") {
    saveAfter_ = value;
  } else if (value == "menu") {
    firstScene_ = Management::SceneLoadManager::MAIN_MENU_SCENE;
  } else if (value == "garage") {
    firstScene_ = Management::SceneLoadManager::GARAGE_SCENE;
  } else if (value == "game") {
    firstScene_ = Management::SceneLoadManager::GAME_SCENE;
  } else {
    std::fprintf(stderr, "--start: menu, garage or game, not \"%s\"\n", value.c_str());
    std::exit(2);
  }
  return true;
}

bool GameSim::Begin(World& world) {
  // With --no-game there is nothing to start, which is not a failure; recorder_ stays null and the
  // summaries come out empty.
  if (!enabled_) return true;
  // A throwaway data folder: a sim run never reads or writes the player's saved game.
  char folder[] = "/tmp/korvane-sim-XXXXXX";
  // mkdtemp writes the final name over the X's, so folder must be a writable array and not a
  // pointer to a literal.
  if (!mkdtemp(folder)) {
    std::fprintf(stderr, "korvane-sim: cannot make a data folder under /tmp\n");
    return false;
  }
  // Stored before any later step can fail, so the destructor removes the folder after a failed
  // start too.
  dataDir_ = folder;
  Platform::SetPersistentDataPathForTests(dataDir_);
  if (!savePath_.empty()) {
    std::error_code ec;
    const std::filesystem::path saves = std::filesystem::path(dataDir_) / "Saves";
    std::filesystem::create_directories(saves, ec);
    // This overwrites an error left by create_directories, but without the folder the copy fails
    // as well, so the check below catches both.
    std::filesystem::copy_file(savePath_, saves / "GameData.data", ec);
    if (ec) {
      std::fprintf(stderr, "korvane-sim: cannot use the save %s: %s\n", savePath_.c_str(), ec.message().c_str());
      return false;
    }
  }

  world_ = &world;
  std::string error;
  // The data path and the copied save must be in place before this call, which starts the game.
  if (!Content::StartGame(world, error, firstScene_)) {
    Log::Error("The game's content is broken: " + error);
    return false;
  }
  recorder_ = std::make_unique<Recorder>(world);
  // The world gets a raw pointer while recorder_ keeps the ownership, so this object has to stay
  // alive as long as the world runs its systems.
  world.AddSystem(recorder_.get());
  return true;
}

namespace {
// Puts a backslash before quotes and backslashes, so a"b becomes a\"b; other characters pass
// unchanged.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}
// Always prints the asked number of decimals: 2.5 with 3 gives 2.500.
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}
}  // namespace

std::string GameSim::JsonFields() const {
  if (!enabled_ || !recorder_) return "";
  // Read live from the world's level manager, so call this while the world exists. After the game
  // scene is left the level name and the phase list are empty, but the recorded changes remain.
  const Management::LevelManager* m = recorder_->Manager();
  const Level* level = m ? m->Level() : nullptr;
  std::string s = ",\"level\":\"" + Escape(level ? level->name : "") + "\",\"phases\":[";
  if (level)
    for (int i = 0; i < level->PhaseCount(); ++i) s += (i ? ",\"" : "\"") + Escape(level->GetPhase(i)->name) + "\"";
  s += "],\"phaseChanges\":[";
  bool first = true;
  for (const auto& e : recorder_->Entries()) {
    s += first ? "{" : ",{";
    first = false;
    s += "\"frame\":" + std::to_string(e.frame) + ",\"seconds\":" + Fixed(e.seconds, 3) +
         ",\"phase\":" + std::to_string(e.phase) + ",\"name\":\"" + Escape(e.name) + "\",\"flows\":[";
    for (int n = 0; n < Management::LevelManager::MAIN_LANE_COUNT; ++n)
      s += std::string(n ? ",\"" : "\"") + FlowName(e.flows[n]) + "\"";
    s += "],\"targetSpeed\":" + Fixed(e.targetSpeed, 2) + ",\"turnAmount\":" + Fixed(e.turnAmount, 3) + "}";
  }
  s += "],\"levelDistance\":" + Fixed(recorder_->Distance(), 2) + ",\"maxTargetSpeed\":" +
       Fixed(recorder_->MaxTargetSpeed(), 2) + ",\"turnAmountMin\":" + Fixed(recorder_->TurnMin(), 3) +
       ",\"turnAmountMax\":" + Fixed(recorder_->TurnMax(), 3) +
       ",\"turnAmount\":" + Fixed(Management::LevelManager::TurnAmount(), 3) +
       ",\"rigZ\":" + Fixed(recorder_->RigZ(), 2) + ",\"roadRegenerations\":" + std::to_string(recorder_->Regenerations());
  return s;
}

std::string GameSim::TextSummary() const {
  if (!enabled_ || !recorder_) return "";
  std::string s = "phases:";
  for (const auto& e : recorder_->Entries()) {
    s += " " + e.name + "@" + Fixed(e.seconds, 1) + "s(";
    for (int n = 0; n < Management::LevelManager::MAIN_LANE_COUNT; ++n) s += e.flows[n] == Flow::Positive ? '+' : '-';
    s += ")";
  }
  s += "\ndistance " + Fixed(recorder_->Distance(), 1) + " m, max target speed " + Fixed(recorder_->MaxTargetSpeed(), 1) +
       ", turn amount " + Fixed(recorder_->TurnMin(), 2) + ".." + Fixed(recorder_->TurnMax(), 2) + "\nrig at z " +
       Fixed(recorder_->RigZ(), 1) + ", road regenerations " + std::to_string(recorder_->Regenerations()) + "\n";
  return s;
}

}  // namespace Korvane::Sim
