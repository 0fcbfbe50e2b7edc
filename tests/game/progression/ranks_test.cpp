// Score ranks: lookups by score, neighbours, the checks a group must pass; and the game's own tasks
// and ranks as loaded from content, with the faults the loader names.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "content/tasks/TaskContent.h"
#include "game/progression/ScoreRankGroup.h"

namespace Korvane {
namespace {

namespace fs = std::filesystem;

// Owns the ranks that the group points to. A deque does not move its elements when it grows at the
// end, so the stored addresses stay valid; a vector could leave them dangling. A copied Group
// would still point into the original.
struct Group {
  std::deque<ScoreRank> ranks;
  ScoreRankGroup group;
  // Thresholds are taken in the order given, without sorting or checks, so that the tests can
  // build groups which Validate must refuse.
  explicit Group(std::initializer_list<int> thresholds) {
    for (int t : thresholds) {
      ScoreRank& r = ranks.emplace_back();
      r.score = t;
      group.ranks.push_back(&r);
    }
  }
  // The index is not checked and must lie between 0 and the number of ranks less one.
  const ScoreRank* At(int i) const { return &ranks[static_cast<size_t>(i)]; }
};

TEST(ScoreRankGroup, FindsTheHighestRankReachedAndItsNeighbours) {
  Group g{0, 1000, 5000};
  struct Case {
    int score;
    int rank;
  };
  // A threshold counts as reached when the score equals it: 999 is still rank 0 and 1000 is rank
  // 1. Scores past the last threshold stay at the top rank.
  for (const Case& c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{4999, 1}, Case{5000, 2}, Case{90000, 2}})
    EXPECT_EQ(g.group.GetRankByScore(c.score), g.At(c.rank)) << c.score;
  EXPECT_EQ(g.group.GetLowerRank(g.At(0)), nullptr);
  EXPECT_EQ(g.group.GetUpperRank(g.At(2)), nullptr);
  EXPECT_EQ(g.group.GetUpperRank(g.At(0)), g.At(1));
  EXPECT_EQ(g.group.GetLowerRank(g.At(2)), g.At(1));
  // A rank from outside the group has no neighbours, so a null answer does not prove that a rank
  // is the lowest or the highest.
  ScoreRank stranger;
  EXPECT_EQ(g.group.GetLowerRank(&stranger), nullptr);
  EXPECT_EQ(g.group.GetUpperRank(&stranger), nullptr);
}

TEST(ScoreRankGroup, AScoreUnderEveryThresholdFallsBackToTheLowestRank) {
  Group g{100, 1000};
  // The plain lookup gives null under the first threshold, while RankOfScore falls back to the
  // lowest rank. Only an empty group makes RankOfScore return null.
  EXPECT_EQ(g.group.GetRankByScore(50), nullptr);
  EXPECT_EQ(g.group.RankOfScore(50), g.At(0));
  EXPECT_EQ(g.group.RankOfScore(0), g.At(0));
  Group empty{};
  EXPECT_EQ(empty.group.RankOfScore(10), nullptr);
}

TEST(ScoreRankGroup, ChecksRefuseGroupsWithAGaugeSpanOfZero) {
  // Validate returns an empty string for a sound group and a message otherwise. The refused groups
  // are empty, have a top threshold of 0, repeat a threshold, go down from 2000 to 1000, or start
  // below 0.
  EXPECT_EQ(Group({0, 1000, 5000}).group.Validate(), "");
  EXPECT_NE(Group({}).group.Validate(), "");
  EXPECT_NE(Group({0}).group.Validate(), "") << "the top rank's gauge spans its threshold";
  EXPECT_NE(Group({0, 1000, 1000}).group.Validate(), "");
  EXPECT_NE(Group({0, 2000, 1000}).group.Validate(), "");
  EXPECT_NE(Group({-5, 1000}).group.Validate(), "");
}

TEST(ProgressionContent, TheGamesTasksAndRanksLoadAndEveryCounterHasItsTask) {
  Content::ProgressionContent content;
  std::string error;
  ASSERT_TRUE(content.Load(KORVANE_CONTENT_DIR, error)) << error;
  EXPECT_GE(content.Tasks().tasks.size(), 8u);
  // Count closes the enum and serves as the number of roles, so a role added before it without a
  // matching task in the content fails here.
  for (int r = 0; r < static_cast<int>(Content::TaskRole::Count); ++r) {
    const Task* t = content.TaskFor(static_cast<Content::TaskRole>(r));
    ASSERT_NE(t, nullptr) << Content::TaskRoleName(static_cast<Content::TaskRole>(r));
    EXPECT_GE(t->variants.size(), 2u);
  }
  const ScoreRankGroup* ranks = content.ScoreRanks();
  ASSERT_NE(ranks, nullptr);
  EXPECT_GE(ranks->ranks.size(), 6u);
}

class ContentFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory carries the name of the running test, so tests of this fixture do not share
    // files. Clearing it first also lets a test call SetUp again to restore the starting content.
    root = fs::temp_directory_path() / ("korvane-progression-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root / "tasks");
    fs::create_directories(root / "ranks");
    // Ids start at 1 and Roles at index 0, hence the i - 1. Each of the six tasks counts a
    // different role, which makes a set that loads.
    for (int i = 1; i <= 6; ++i)
      Write("tasks/t" + std::to_string(i) + ".json",
            R"({"id": )" + std::to_string(i) + R"(, "counts": ")" + Roles[i - 1] +
                R"(", "variants": [{"id": 1, "description": "Do it", "completionCount": 3}]})");
    Write("ranks/score-ranks.json", R"({"ranks": [{"name": "A", "score": 0, "label": "A", "color": "#FFFFFF"},
                                                  {"name": "B", "score": 100, "label": "B", "color": "#000000"}]})");
  }
  void TearDown() override { fs::remove_all(root); }
  // Opening the stream replaces the whole file, and the temporary closes at the end of the
  // statement, so the text is written out before the next load.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
  // Loads into a new object on each call, so it can be called twice, once for the check and once
  // for the failure message. If the load succeeds, the failed expectation is recorded and the test
  // carries on.
  std::string LoadError() {
    Content::ProgressionContent content;
    std::string error;
    EXPECT_FALSE(content.Load(root.string(), error));
    return error;
  }
  static inline const char* Roles[] = {"driveTime", "nudgeTraffic", "destroyWithRocket", "destroyWithBarrier",
                                       "cashFromLevel", "goldFromLevel"};
  fs::path root;
};

TEST_F(ContentFaults, EachFaultStopsTheLoadNamingFileAndField) {
  {
    // The untouched content has to load first, or the failures below could not be put down to the
    // one file each case replaces.
    Content::ProgressionContent ok;
    std::string error;
    ASSERT_TRUE(ok.Load(root.string(), error)) << error;
  }
  struct Case {
    const char* file;
    const char* text;
    const char* expected;  // part of the message, after the file name
  };
  // The misspelt description key must be reported as a missing field. The last row also breaks the
  // rule on the top threshold, but the expected message names the colour, so colours are checked
  // before the group as a whole.
  const Case cases[] = {
      {"tasks/t2.json", R"({"id": 1, "counts": "nudgeTraffic", "variants": [{"id": 1, "description": "x"}]})",
       "t2.json: field \"id\": 1 is already the id of"},
      {"tasks/t2.json", R"({"id": 2, "counts": "nudgeTraffic", "variants": []})",
       "t2.json: field \"variants\": a task needs at least one variant"},
      {"tasks/t2.json", R"({"id": 2, "counts": "nudgeTraffic", "variants": [{"id": 1, "description": "x", "completionCount": 0}]})",
       "t2.json: field \"variants[0].completionCount\": is out of range"},
      {"tasks/t2.json", R"({"id": 2, "counts": "nudgeTraffic", "variants": [{"id": 1, "description": "x", "rewardValue": -1}]})",
       "t2.json: field \"variants[0].rewardValue\": is out of range"},
      {"tasks/t2.json", R"({"id": 2, "counts": "nudgeTraffic", "variants": [{"id": 1, "description": "x", "completionTime": 0}]})",
       "t2.json: field \"variants[0].completionTime\": is out of range"},
      {"tasks/t2.json", R"({"id": 2, "counts": "driveTime", "variants": [{"id": 1, "description": "x"}]})",
       "t2.json: field \"counts\": \"driveTime\" already counts task t1"},
      {"tasks/t2.json", R"({"id": 2, "counts": "nudgeTraffic", "variants": [{"id": 1, "descripton": "x"}]})",
       "t2.json: field \"variants[0].description\": missing"},
      {"ranks/score-ranks.json", R"({"ranks": [{"name": "A", "score": 0, "label": "A", "color": "#FFFFFF"}]})",
       "score-ranks.json: field \"ranks\": the top rank's threshold must be above 0"},
      {"ranks/score-ranks.json", R"({"ranks": [{"name": "A", "score": 0, "label": "A", "color": "white"}]})",
       "score-ranks.json: field \"ranks[0].color\": must be a colour"},
  };
  for (const Case& c : cases) {
    // Restores every file before the next fault. Otherwise a broken t2.json would remain and could
    // hide the fault in the ranks file.
    SetUp();
    Write(c.file, c.text);
    EXPECT_NE(LoadError().find(c.expected), std::string::npos) << LoadError();
  }
  SetUp();
  // Starts from restored content again, so the five remaining tasks are the only thing wrong.
  fs::remove(root / "tasks" / "t6.json");
  EXPECT_NE(LoadError().find("at least 6 tasks"), std::string::npos) << LoadError();
}

}  // namespace
}  // namespace Korvane
