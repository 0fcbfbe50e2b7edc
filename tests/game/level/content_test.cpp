// The level content loader: records read with their defaults and shared by identity, and every
// kind of fault stopping the load with one message naming file, field and problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "content/records/LevelContent.h"
#include "game/core/TemplateRegistry.h"

namespace Korvane {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Writes small content folders into the temporary directory, loads them and checks either the
// records or the error. One good set of files is the base: the reading test loads it as it stands,
// and each fault case lays its own file over it, so the message must come from that one change.
// The scene settings follow the same pattern with a single file whose text is edited. The road
// templates are registered once per process, so that the names in the JSON resolve. The last test
// loads the game's own content.
const Template* RoadPiece() {
  static const Template* t = TemplateRegistry::Register("LoaderTest.RoadPiece", nullptr);
  return t;
}
const Template* RoadCap() {
  static const Template* t = TemplateRegistry::Register("LoaderTest.RoadCap", nullptr);
  return t;
}

// Gives each test a folder of its own, absent at the start and deleted at the end. Write creates
// it on demand, so a test that writes nothing loads from a folder that does not exist.
class ContentFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Called for the registration alone: the good files name both templates, and an unregistered
    // name would stop the load.
    RoadPiece();
    RoadCap();
    // The running test's name keeps the folders apart. For a parameterized test it includes the
    // case name after a slash, which puts the folder one level deeper.
    root_ = fs::temp_directory_path() /
            ("korvane-content-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since a stray file would be loaded
    // with the rest.
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const Files& files) {
    for (auto& [path, text] : files) {
      fs::path p = root_ / path;
      fs::create_directories(p.parent_path());
      // The temporary stream is closed at the end of the statement, so the text is written out
      // before a load begins.
      std::ofstream(p) << text;
    }
  }
  std::string Path(const std::string& rel) const { return (root_ / rel).string(); }

  fs::path root_;
};

// Holds just enough to show each feature: calm is used by both levels and straight by both phases,
// to prove sharing; cross is listed twice in one phase; coin has no template; many fields are left
// out to show their defaults; the group lists b before a; and the text file must be skipped. The
// fault cases build on it, so a change here can alter what they trigger.
const Files GOOD = {
    {"spawns/main/straight.json", R"({"template": "LoaderTest.RoadPiece", "startModuleCap": "LoaderTest.RoadCap",
                                     "endModuleCap": "LoaderTest.RoadCap", "spawnWeight": 3})"},
    {"spawns/junction/cross.json", R"({"template": "LoaderTest.RoadPiece", "blockChance": 0.25})"},
    {"spawns/valuable/coin.json", R"({"spawnLevel": "Ground", "canSpawnInLane3": true, "overridePoolSize": true,
                                      "poolSize": 30, "startRotation": [0, 45, 0]})"},
    {"spawns/chase/police.json", R"({"driveSpeed": 31, "canSpawnInLane2": true})"},
    {"phases/calm.json", R"({"phaseDuration": 12, "flowMainLane2": "Negative", "mainModules": ["straight"]})"},
    {"phases/twisty.json", R"({"bendMode": "Sequential", "worldBendSequence": [{"bendAmount": -3, "bendDuration": 2},
                              {"bendAmount": 4, "bendDuration": 0}], "junctionModules": ["cross", "cross"],
                              "mainModules": ["straight"], "junctionSpawnChance": 1})"},
    {"levels/a.json", R"({"id": 7, "phases": ["calm", "twisty"], "valuables": ["coin"], "chaseInfo": ["police"],
                          "trainSpeeds": [20, 22.5]})"},
    {"levels/b.json", R"({"id": 8, "phases": ["calm"], "playerStartSpeed": 40})"},
    {"level_groups/playable.json", R"({"levels": ["b", "a"]})"},
    {"levels/notes.txt", "not a record"},
};

TEST_F(ContentFolder, ReadsRecordsWithDefaultsAndSharesThemByIdentity) {
  Write(GOOD);
  Content::LevelDatabase db;
  std::string error;
  ASSERT_TRUE(db.Load(root_.string(), error)) << error;
  Level* a = db.FindLevel("a");
  Level* b = db.FindLevel("b");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->id, 7);
  EXPECT_EQ(a->playerStartSpeed, 35.f);  // default kept
  EXPECT_EQ(b->playerStartSpeed, 40.f);
  EXPECT_EQ(a->trainSpeeds, (std::vector<float>{20, 22.5f}));
  ASSERT_EQ(a->PhaseCount(), 2);
  // These compare pointers: both levels must refer to one calm record, the same that a lookup by
  // name gives.
  EXPECT_EQ(a->GetPhase(0), b->GetPhase(0));
  EXPECT_EQ(a->GetPhase(0), db.FindPhase("calm"));

  Phase* calm = db.FindPhase("calm");
  EXPECT_EQ(calm->PhaseDuration(), 12.f);
  EXPECT_EQ(calm->GetMainFlow(2), Flow::Negative);
  EXPECT_EQ(calm->GetMainFlow(1), Flow::Random);
  EXPECT_EQ(calm->MinCrossingSpacing(), 1);
  EXPECT_EQ(calm->GetCurrentWorldTurn().BendDuration(), 15.f);

  Phase* twisty = db.FindPhase("twisty");
  EXPECT_EQ(twisty->BendMode(), BendMode::Sequential);
  ASSERT_EQ(twisty->worldBendSequence.size(), 2u);
  EXPECT_EQ(twisty->worldBendSequence[1].BendAmount(), 4.f);
  EXPECT_EQ(twisty->JunctionModules().size(), 2u);
  EXPECT_EQ(twisty->JunctionModules()[0], twisty->JunctionModules()[1]);
  EXPECT_EQ(twisty->MainModules()[0], calm->MainModules()[0]);

  // The lookup gives a general spawn record, so the cast is valid only if its type matches the
  // kind named in the call.
  auto* straight = static_cast<MainSpawnInfo*>(db.FindSpawnInfo("main", "straight"));
  EXPECT_EQ(straight->Template(), RoadPiece());
  EXPECT_EQ(straight->EndModuleCap(), RoadCap());
  EXPECT_EQ(straight->Weight(), 3.f);
  auto* coin = static_cast<ValuablePickupSpawnInfo*>(db.FindSpawnInfo("valuable", "coin"));
  EXPECT_EQ(a->valuables, std::vector<ValuablePickupSpawnInfo*>{coin});
  EXPECT_EQ(coin->GetSpawnLevel(), SpawnLevel::Ground);
  EXPECT_TRUE(coin->CanSpawnInLane(1));
  EXPECT_TRUE(coin->CanSpawnInLane(3));
  EXPECT_EQ(coin->PoolSize(), 30);
  EXPECT_EQ(coin->startRotation, Vector3(0, 45, 0));
  // A record may leave its template out; only a name that is given has to exist.
  EXPECT_EQ(coin->Template(), nullptr);
  EXPECT_EQ(static_cast<ChaseSpawnInfo*>(db.FindSpawnInfo("chase", "police"))->DriveSpeed(), 31.f);
  EXPECT_EQ(db.FindSpawnInfo("junction", "straight"), nullptr) << "names are per kind";

  LevelGroup* group = db.FindLevelGroup("playable");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->levels, (std::vector<Level*>{b, a}));
  // The group keeps its authored order, b then a, while the database's own list has a first.
  EXPECT_EQ(db.Levels(), (std::vector<Level*>{a, b}));

  a->Initialize();
  EXPECT_TRUE(a->CanSpawnChaseVehicles() == false) << "chase chance is 0 by default";
  EXPECT_NE(twisty->JunctionSpawnCollection(), nullptr);
}

struct FaultCase {
  const char* name;
  Files replace;           // files changed or added on top of the good folder
  std::string file;        // expected file named in the message
  std::string field;       // expected field named, empty when the fault has none
  std::string problem;     // expected words of the problem
};

class ContentFaults : public ContentFolder, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ContentFaults, StopTheLoadWithOneMessageNamingFileFieldAndProblem) {
  const FaultCase& c = GetParam();
  Files files = GOOD;
  // Assigning by path replaces a good file of the same name and otherwise adds a new one.
  for (auto& [k, v] : c.replace) files[k] = v;
  Write(files);
  Content::LevelDatabase db;
  std::string error;
  ASSERT_FALSE(db.Load(root_.string(), error));
  // rfind with start 0 can match only at the very beginning, so the message must open with the
  // faulty path and a colon.
  EXPECT_EQ(error.rfind(Path(c.file) + ":", 0), 0u) << error;
  if (!c.field.empty()) {
    EXPECT_NE(error.find("field \"" + c.field + "\""), std::string::npos) << error;
  }
  EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  // The valid records must be dropped as well: all cases but the malformed one leave a.json as it
  // was, yet the level must not be found.
  EXPECT_EQ(db.FindLevel("a"), nullptr) << "nothing half-loaded stays";
  EXPECT_TRUE(db.Levels().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentFaults,
    ::testing::Values(
        FaultCase{"malformed", {{"levels/a.json", R"({"id": 7, "phases": ["calm",})"}}, "levels/a.json", "",
                  "malformed JSON"},
        FaultCase{"not_an_object", {{"phases/calm.json", "[1, 2]"}}, "phases/calm.json", "", "must be an object"},
        FaultCase{"unknown_field", {{"phases/calm.json", R"({"phaseDurration": 12})"}}, "phases/calm.json",
                  "phaseDurration", "unknown field"},
        FaultCase{"run_time_field_is_not_authored", {{"phases/calm.json", R"({"currentSequenceTurnIndex": 1})"}},
                  "phases/calm.json", "currentSequenceTurnIndex", "unknown field"},
        FaultCase{"wrong_type", {{"phases/calm.json", R"({"phaseDuration": "long"})"}}, "phases/calm.json",
                  "phaseDuration", "must be a number, not a string"},
        FaultCase{"fraction_for_integer", {{"phases/calm.json", R"({"minCrossingSpacing": 1.5})"}},
                  "phases/calm.json", "minCrossingSpacing", "must be an integer"},
        FaultCase{"bool_as_number", {{"spawns/chase/police.json", R"({"canSpawnInLane2": 1})"}},
                  "spawns/chase/police.json", "canSpawnInLane2", "must be true or false"},
        FaultCase{"chance_above_one", {{"phases/calm.json", R"({"junctionSpawnChance": 1.5})"}},
                  "phases/calm.json", "junctionSpawnChance", "1.5 is out of range [0, 1]"},
        FaultCase{"negative_duration", {{"phases/calm.json", R"({"phaseDuration": -2})"}}, "phases/calm.json",
                  "phaseDuration", "out of range"},
        FaultCase{"pool_size_too_big", {{"spawns/valuable/coin.json", R"({"poolSize": 18446744073709551615})"}},
                  "spawns/valuable/coin.json", "poolSize", "out of range"},
        FaultCase{"unknown_template", {{"spawns/main/straight.json", R"({"template": "NoSuchPiece"})"}},
                  "spawns/main/straight.json", "template", "unknown template \"NoSuchPiece\""},
        FaultCase{"template_not_a_name", {{"spawns/main/straight.json", R"({"endModuleCap": 3})"}},
                  "spawns/main/straight.json", "endModuleCap", "must be a template name"},
        FaultCase{"unknown_phase", {{"levels/b.json", R"({"id": 8, "phases": ["calm", "stormy"]})"}},
                  "levels/b.json", "phases[1]", "unknown phase \"stormy\""},
        FaultCase{"record_of_another_kind", {{"levels/b.json", R"({"id": 8, "phases": ["calm"], "traffic": ["police"]})"}},
                  "levels/b.json", "traffic[0]", "unknown traffic record \"police\""},
        FaultCase{"bad_flow", {{"phases/calm.json", R"({"flowMainLane3": "Sideways"})"}}, "phases/calm.json",
                  "flowMainLane3", "\"Sideways\" is not one of \"Positive\", \"Negative\", \"Random\""},
        FaultCase{"bend_member_missing",
                  {{"phases/twisty.json", R"({"bendMode": "Sequential", "worldBendSequence": [{"bendAmount": 1}]})"}},
                  "phases/twisty.json", "worldBendSequence[0].bendDuration", "missing"},
        FaultCase{"sequential_without_bends",
                  {{"phases/twisty.json", R"({"bendMode": "Sequential", "worldBendSequence": []})"}},
                  "phases/twisty.json", "worldBendSequence", "at least one bend"},
        FaultCase{"level_without_phases", {{"levels/b.json", R"({"id": 8})"}}, "levels/b.json", "phases",
                  "at least one phase"},
        FaultCase{"no_train_speed", {{"levels/b.json", R"({"id": 8, "phases": ["calm"], "trainSpeeds": []})"}},
                  "levels/b.json", "trainSpeeds", "at least one speed"},
        FaultCase{"max_below_start", {{"levels/b.json", R"({"id": 8, "phases": ["calm"], "playerMaxSpeed": 30})"}},
                  "levels/b.json", "playerMaxSpeed", "below playerStartSpeed"},
        FaultCase{"duplicate_id", {{"levels/b.json", R"({"id": 7, "phases": ["calm"]})"}}, "levels/b.json", "id",
                  "also the id of level \"a\""},
        FaultCase{"unknown_group_level", {{"level_groups/playable.json", R"({"levels": ["c"]})"}},
                  "level_groups/playable.json", "levels[0]", "unknown level \"c\""},
        FaultCase{"unknown_spawn_folder", {{"spawns/cars/sedan.json", "{}"}}, "spawns/cars", "",
                  "unknown kind of spawn record folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// The game scene's settings: every field required, each checked like a level record's.
const char* const GOOD_SCENE = R"({"mainTrafficSpawnOffset": 150, "mainTrafficSpawnOffsetEnd": -12,
  "roadGenerateOffset": 4, "maxActiveTraffic": 9, "maxActiveChase": 1, "minTrafficSpawnSpacing": 20,
  "cameraRig": {"fieldOfView": 60, "pitch": 12, "farClip": 240, "offsetY": 7, "offsetZ": -9}})";

TEST_F(ContentFolder, ReadsTheGameSceneSettings) {
  Write({{Content::GAME_SCENE_FILE, GOOD_SCENE}});
  Content::GameSceneSettings s;
  std::string error;
  ASSERT_TRUE(Content::LoadGameSceneSettings(root_.string(), s, error)) << error;
  // Each value in the file is different, so two swapped fields would show.
  EXPECT_EQ(s.mainTrafficSpawnOffset, 150.f);
  EXPECT_EQ(s.mainTrafficSpawnOffsetEnd, -12.f);
  EXPECT_EQ(s.roadGenerateOffset, 4.f);
  EXPECT_EQ(s.maxActiveTraffic, 9);
  EXPECT_EQ(s.maxActiveChase, 1);
  EXPECT_EQ(s.minTrafficSpawnSpacing, 20.f);
  EXPECT_EQ(s.cameraRig.fieldOfView, 60.f);
  EXPECT_EQ(s.cameraRig.farClip, 240.f);
  EXPECT_EQ(s.cameraRig.offsetZ, -9.f);
}

struct SceneFault {
  const char* name;
  std::string text;     // the whole file; empty: no file at all
  std::string field;    // expected field named, empty when the fault has none
  std::string problem;  // expected words of the problem
};

class SceneFaults : public ContentFolder, public ::testing::WithParamInterface<SceneFault> {};

TEST_P(SceneFaults, StopTheLoadNamingFileAndField) {
  const SceneFault& c = GetParam();
  // An empty text stands for no file: nothing is written, and the loader must report the path it
  // looked for.
  if (!c.text.empty()) Write({{Content::GAME_SCENE_FILE, c.text}});
  Content::GameSceneSettings s;
  // Differs from the 9 in the good text, so a load that stored fields before finding the fault
  // would be noticed below.
  s.maxActiveTraffic = 3;
  std::string error;
  ASSERT_FALSE(Content::LoadGameSceneSettings(root_.string(), s, error));
  EXPECT_EQ(error.rfind(Path(Content::GAME_SCENE_FILE) + ":", 0), 0u) << error;
  if (!c.field.empty()) {
    EXPECT_NE(error.find("field \"" + c.field + "\""), std::string::npos) << error;
  }
  EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  EXPECT_EQ(s.maxActiveTraffic, 3) << "a faulty record changes nothing";
}

// Copies the good scene with the first occurrence of one piece of text replaced. The piece must be
// present: otherwise find gives npos and replace throws while the cases are still being built.
std::string Scene(const std::string& from, const std::string& to) {
  std::string s = GOOD_SCENE;
  s.replace(s.find(from), from.size(), to);
  return s;
}

// A removed field takes its comma along, so the text stays valid JSON and only the field is
// missing. Spawning at 300 exceeds the far clip of 240, whereas 12 for the end offset is refused
// by its own range. Dropping one of the two closing braces leaves the outer object open.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFaults,
    ::testing::Values(
        SceneFault{"no_file", "", "", "not found"},
        SceneFault{"missing_field", Scene("\"roadGenerateOffset\": 4, ", ""), "roadGenerateOffset", "missing"},
        SceneFault{"missing_rig_field", Scene("\"pitch\": 12, ", ""), "cameraRig.pitch", "missing"},
        SceneFault{"unknown_field", Scene("\"roadGenerateOffset\": 4", "\"roadGenerateOffset\": 4, \"roadGenerateOfset\": 4"),
                   "roadGenerateOfset", "unknown field"},
        SceneFault{"wrong_type", Scene("\"maxActiveTraffic\": 9", "\"maxActiveTraffic\": 9.5"), "maxActiveTraffic",
                   "must be an integer"},
        SceneFault{"despawn_ahead", Scene("-12", "12"), "mainTrafficSpawnOffsetEnd", "out of range"},
        SceneFault{"spawn_beyond_view", Scene("150", "300"), "mainTrafficSpawnOffset", "beyond cameraRig.farClip"},
        SceneFault{"malformed", Scene("}}", "}"), "", "malformed JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks relations between values and not exact figures, so tuned content still passes as long as
// these hold.
TEST(GameContent, TheGamesOwnLevelsLoad) {
  std::string error;
  ASSERT_TRUE(Content::LoadGameContent(error)) << error;
  const auto& levels = Content::PlayableLevels();
  ASSERT_FALSE(levels.empty());
  const Level* first = levels.front();
  ASSERT_GE(first->PhaseCount(), 3);
  EXPECT_LT(first->PlayerStartSpeed(), first->PlayerMaxSpeed());
  EXPECT_GT(first->PlayerSpeedIncrement(), 0.f);
  // The phases differ in their flows and their bends.
  std::set<std::vector<int>> flows;
  std::set<float> bends;
  for (const Phase* p : first->Phases()) {
    std::vector<int> f;
    // Collects the flows of lanes 1 to 5 into one vector, so two phases count as equal only if all
    // five lanes match.
    for (int n = 1; n <= 5; ++n) f.push_back(static_cast<int>(p->GetMainFlow(n)));
    flows.insert(f);
    bends.insert(p->GetCurrentWorldTurn().BendAmount());
  }
  // A set drops duplicates, so an equal size means that no two phases share the same flows.
  EXPECT_EQ(flows.size(), static_cast<size_t>(first->PhaseCount()));
  // Looser than the flows: phases may share a bend amount as long as three different ones occur.
  EXPECT_GE(bends.size(), 3u);
  // Loaded once: a second call gives the same records.
  ASSERT_TRUE(Content::LoadGameContent(error));
  EXPECT_EQ(Content::PlayableLevels().front(), first);
  // The game scene's settings come with it: the traffic reaches into the fog ahead.
  EXPECT_GT(Content::GameSceneRecord().mainTrafficSpawnOffset, 0.f);
  EXPECT_LE(Content::GameSceneRecord().mainTrafficSpawnOffset, Content::GameSceneRecord().cameraRig.farClip);
}

}  // namespace
}  // namespace Korvane
