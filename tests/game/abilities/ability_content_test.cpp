// The start-up check of ability records: a pickup must give an ability that can be used, and the
// level must bring a player ability template for every pickup it places.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "content/records/LevelContent.h"
#include "game/abilities/AbilityCatalog.h"
#include "game/core/TemplateRegistry.h"
#include "game/laneobjects/PickupInfo.h"

namespace Korvane {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Takes both time and count whatever the type, so a record can carry a good value in the one its
// type does not use.
AbilityPickupInfo Info(const char* name, UseType type, float time, int count) {
  AbilityPickupInfo i;
  i.name = name;
  i.useType = type;
  i.time = time;
  i.count = count;
  return i;
}

// Pickup and ability templates, each standing for its record.
void RegisterTemplates() {
  // A static initialised by a lambda runs once per process, however many cases call this. The
  // records are static as well because the catalogue is handed their addresses.
  static const bool done = [] {
    static const AbilityPickupInfo shield = Info("Shield", UseType::Time, 5, 0);
    static const AbilityPickupInfo launcher = Info("Launcher", UseType::Count, 0, 3);
    // Count 3 must not make up for the missing time; the next record is the reverse, with a time
    // but no uses.
    static const AbilityPickupInfo timeless = Info("Timeless", UseType::Time, 0, 3);
    static const AbilityPickupInfo spent = Info("Spent", UseType::Count, 5, 0);
    // Both templates get the same record address, which ties a pickup to the ability it gives. A
    // null ability leaves the pickup without a player template.
    auto pair = [](const char* pickup, const char* ability, const AbilityPickupInfo& info) {
      AbilityCatalog::Add(TemplateRegistry::Register(pickup, nullptr), &info);
      if (ability) AbilityCatalog::Add(TemplateRegistry::Register(ability, nullptr), &info);
    };
    pair("CheckTest.ShieldPickup", "CheckTest.Shield", shield);
    pair("CheckTest.LauncherPickup", "CheckTest.Launcher", launcher);
    pair("CheckTest.TimelessPickup", nullptr, timeless);
    pair("CheckTest.SpentPickup", nullptr, spent);
    // Known to the registry but not added to the catalogue, so it is a valid template and still no
    // ability.
    TemplateRegistry::Register("CheckTest.NotAnAbility", nullptr);
    return true;
  }();
  (void)done;
}

// A level that loads, as paths below the test's folder and their text. The level names its records
// by file name without extension, and the launcher is entry 1 of its abilities.
const Files GOOD = {
    {"phases/calm.json", R"({"phaseDuration": 12})"},
    {"spawns/ability/shield.json",
     R"({"template": "CheckTest.ShieldPickup", "playerAbilityTemplate": "CheckTest.Shield"})"},
    {"spawns/ability/launcher.json",
     R"({"template": "CheckTest.LauncherPickup", "playerAbilityTemplate": "CheckTest.Launcher"})"},
    {"levels/a.json", R"({"id": 1, "phases": ["calm"], "abilities": ["shield", "launcher"]})"},
};

// One case: the files in replace are laid over GOOD by path, and the error must name file and
// field and contain problem. An empty replace stands for GOOD itself, which must load.
struct Fault {
  const char* name;
  Files replace;
  const char* file;
  const char* field;
  const char* problem;
};

class AbilityRecords : public ::testing::TestWithParam<Fault> {
 protected:
  void SetUp() override {
    RegisterTemplates();
    // Each case has a folder of its own, so cases do not see each other's files. It is emptied
    // first in case an earlier run was cut off before TearDown.
    root = fs::temp_directory_path() / ("korvane-ability-content-" + std::string(GetParam().name));
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  bool Load(const Files& files, std::string& error) {
    for (auto& [path, text] : files) {
      fs::create_directories((root / path).parent_path());
      // The stream is a temporary and closes at the end of the statement, so the text is on disk
      // before the database reads it.
      std::ofstream(root / path) << text;
    }
    Content::LevelDatabase db;
    return db.Load(root.string(), error);
  }
  fs::path root;
};

TEST_P(AbilityRecords, AreRefusedNamingFileAndField) {
  const Fault& f = GetParam();
  std::string error;
  if (f.replace.empty()) {
    EXPECT_TRUE(Load(GOOD, error)) << error;
    return;
  }
  Files files = GOOD;
  for (auto& [k, v] : f.replace) files[k] = v;
  ASSERT_FALSE(Load(files, error));
  // A search limited to position 0 gives 0 only if the error starts with the text, such as the
  // path of levels/a.json followed by: field "abilities[1]".
  EXPECT_EQ(error.rfind((root / f.file).string() + ": field \"" + f.field + "\"", 0), 0u) << error;
  EXPECT_NE(error.find(f.problem), std::string::npos) << error;
}

// In the last case each record is fine by itself: the launcher pickup only lacks its player
// template, which shows when the level is looked at as a whole, so the error names the level file.
// Case names become test names and folder names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbilityRecords,
    ::testing::Values(
        Fault{"good", {}, "", "", ""},
        Fault{"time_ability_without_time",
              {{"spawns/ability/shield.json", R"({"template": "CheckTest.TimelessPickup"})"}},
              "spawns/ability/shield.json",
              "template",
              "a time ability with Time 0"},
        Fault{"count_ability_without_uses",
              {{"spawns/ability/shield.json", R"({"template": "CheckTest.SpentPickup"})"}},
              "spawns/ability/shield.json",
              "template",
              "a count ability with Count 0"},
        Fault{"pickup_that_is_no_ability",
              {{"spawns/ability/shield.json", R"({"template": "CheckTest.NotAnAbility"})"}},
              "spawns/ability/shield.json",
              "template",
              "is not an ability pickup"},
        Fault{"player_template_that_is_no_ability",
              {{"spawns/ability/shield.json",
                R"({"template": "CheckTest.ShieldPickup", "playerAbilityTemplate": "CheckTest.NotAnAbility"})"}},
              "spawns/ability/shield.json",
              "playerAbilityTemplate",
              "is not a player ability"},
        Fault{"pickup_without_its_ability_in_the_level",
              {{"spawns/ability/launcher.json", R"({"template": "CheckTest.LauncherPickup"})"}},
              "levels/a.json",
              "abilities[1]",
              "no ability record of this level has a player ability template for it"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane
