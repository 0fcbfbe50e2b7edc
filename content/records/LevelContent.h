// The authored level records (levels, phases, spawn records and level groups) read from JSON files
// of a content folder, owned here for the life of the process and shared by identity.
//
// Layout under the content folder, one record per file, named by its file name without ".json":
//   spawns/<kind>/*.json  spawn records; kind is one of main, junction, railway, decal, laneblock,
//                          valuable, ability, traffic, chase, train
//   phases/*.json         phases, naming their module records
//   levels/*.json         levels, naming their spawn records and phases
//   level_groups/*.json   named lists of levels; "playable" lists the levels the game plays, first first
//   scenes/game-scene.json the game scene's settings (read by LoadGameContent, not by a database)
// A file lists only the fields that differ from the construction defaults. Any fault (malformed
// JSON, unknown field, wrong type, value out of range, unknown template or record name) stops the
// load with one message naming the file, the field and the problem.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/GameSceneSettings.h"
#include "game/level/Level.h"

namespace Korvane::Content {

class LevelDatabase {
 public:
  // False on the first fault, with `error` set; the database is then left empty.
  bool Load(const std::string& root, std::string& error);

  Level* FindLevel(std::string_view name) const;
  Phase* FindPhase(std::string_view name) const;
  LevelGroup* FindLevelGroup(std::string_view name) const;
  // Records of one kind folder ("main", "traffic", ...), by name.
  SpawnInfo* FindSpawnInfo(std::string_view kind, std::string_view name) const;
  // All levels, ordered by name.
  const std::vector<Level*>& Levels() const { return levelList_; }

 private:
  struct NamedSpawn {
    std::string kind;
    std::unique_ptr<SpawnInfo> info;
  };
  void Clear();
  std::deque<NamedSpawn> spawns_;
  std::deque<std::unique_ptr<Phase>> phases_;
  std::deque<std::unique_ptr<Level>> levels_;
  std::deque<std::unique_ptr<LevelGroup>> groups_;
  std::vector<Level*> levelList_;
  friend class Loader;
};

// The game's own content from the content folder, read once per process; later calls give the
// first call's result. The error names file, field and problem.
bool LoadGameContent(std::string& error);
const LevelDatabase& GameContent();
// The levels of the "playable" group, the first of which is the one played.
const std::vector<Level*>& PlayableLevels();

// The game scene's settings record under the content folder; every field is required.
inline constexpr const char* GAME_SCENE_FILE = "scenes/game-scene.json";
// False, with `error` naming file, field and problem; `settings` is then left as it was.
bool LoadGameSceneSettings(const std::string& root, GameSceneSettings& settings, std::string& error);
// As loaded by LoadGameContent (the struct's defaults before that).
const GameSceneSettings& GameSceneRecord();

// A variant of the loaded content for benchmarks, in memory only (the files stay as shipped): the road
// holds `factor` times the traffic. The traffic cap grows by the factor, every level's main-lane and
// junction spawn chances too (at most 1), and the clear stretch a spawn needs shrinks by it, so the lanes
// have room. Call after LoadGameContent and before the game scene is built; 1 changes nothing.
void ScaleTraffic(float factor);

}  // namespace Korvane::Content
