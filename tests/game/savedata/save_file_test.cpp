// Loading and saving the game through the global game info: the save path, a first start, files that
// cannot be read (one error line, a fresh game, the file kept aside at the next save), a save cut
// short before its rename, and a folder that cannot be made.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/Files.h"
#include "engine/scene/World.h"
#include "game/progression/TaskManager.h"
#include "game/savedata/SaveFile.h"
#include "game/savedata/SaveFormat.h"
#include "game/services/GlobalGameInfo.h"

namespace Korvane::Management {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Encode(const Data::GameData& data) {
  std::vector<uint8_t> out;
  Data::WriteGameData(data, out);
  return out;
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-save-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    Platform::SetPersistentDataPathForTests((root / "data").string());
    Log::SetSink([this](Log::Level level, std::string_view line) { lines.push_back({level, std::string(line)}); });
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    Platform::SetPersistentDataPathForTests("");
    fs::remove_all(root);
  }

  // A start of the game: a new world whose persistent scene holds the global game info.
  GlobalGameInfo* Start(bool maxCashAndGold = false, TaskManager* tasks = nullptr) {
    world = std::make_unique<World>();
    world->BeginConstruction();
    GlobalGameInfo* info = world->CreateObject("GlobalGameInfo")->AddComponent<GlobalGameInfo>();
    info->maxCashAndGold = maxCashAndGold;
    info->taskManager = tasks;
    world->EndConstruction();
    return info;
  }

  fs::path SavePath() const { return root / "data" / "Saves" / "GameData.data"; }
  int Count(Log::Level level) const {
    int n = 0;
    for (auto& l : lines) n += l.first == level ? 1 : 0;
    return n;
  }
  std::vector<fs::path> KeptAside() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(SavePath().parent_path()))
      if (e.path().filename().string().starts_with("GameData.data.unreadable-")) out.push_back(e.path());
    return out;
  }

  fs::path root;
  std::unique_ptr<World> world;
  std::vector<std::pair<Log::Level, std::string>> lines;
};

TEST_F(SaveFileTest, FirstStartMakesTheFolderAndStartsFreshSilently) {
  GlobalGameInfo* info = Start();
  EXPECT_EQ(info->GameDataPath(), SavePath().string());
  EXPECT_EQ(info->SaveFolderPath(), SavePath().parent_path().string());
  EXPECT_TRUE(fs::is_directory(SavePath().parent_path()));
  EXPECT_FALSE(fs::exists(SavePath()));
  EXPECT_TRUE(lines.empty());
  ASSERT_NE(info->GameData(), nullptr);
  EXPECT_EQ(info->GameData()->Money(), 10000);
}

TEST_F(SaveFileTest, ASavedGameComesBackAtTheNextStart) {
  GlobalGameInfo* info = Start();
  info->GameData()->SetMoney(4321);
  info->GameData()->SoundSettings().musicVolume = 0.5f;
  ASSERT_TRUE(info->SaveGameData());
  const auto written = ReadBytes(SavePath());
  EXPECT_EQ(written, Encode(*info->GameData()));
  EXPECT_FALSE(fs::exists(Platform::TemporaryPathFor(SavePath().string())));

  GlobalGameInfo* again = Start();
  EXPECT_EQ(again->GameData()->Money(), 4321);
  EXPECT_EQ(again->GameData()->SoundSettings().musicVolume, 0.5f);
  EXPECT_EQ(Count(Log::Level::Error), 0);
}

TEST_F(SaveFileTest, AnUnreadableFileGivesOneErrorAFreshGameAndIsKeptAsideAtTheNextSave) {
  Data::GameData rich;
  rich.SetMoney(777);
  auto good = Encode(rich);
  // A member of the game record that no build of ours knows, as a newer build might write.
  auto future = Encode(Data::GameData());
  const std::string money = "money";
  auto at = std::search(future.begin(), future.end(), money.begin(), money.end());
  ASSERT_NE(at, future.end());
  *at = 'h';
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool directory;
  };
  const Case cases[] = {
      {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}, false},
      {"empty", {}, false},
      {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), false},
      {"from another build", future, false},
      {"a folder in its place", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root / "data");
    lines.clear();
    fs::create_directories(SavePath().parent_path());
    if (c.directory)
      fs::create_directories(SavePath() / "inside");
    else
      WriteBytes(SavePath(), c.bytes);

    GlobalGameInfo* info = Start();
    EXPECT_EQ(Count(Log::Level::Error), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], (std::pair<Log::Level, std::string>{Log::Level::Error, "Failed to load game data."}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].first, Log::Level::Warning);
    EXPECT_NE(lines[1].second.find(SavePath().string()), std::string::npos) << lines[1].second;
    EXPECT_EQ(info->GameData()->Money(), 10000);
    EXPECT_TRUE(KeptAside().empty());  // nothing moves until the game saves

    info->GameData()->SetMoney(55);
    ASSERT_TRUE(info->SaveGameData());
    auto kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    if (c.directory)
      EXPECT_TRUE(fs::is_directory(kept[0] / "inside"));
    else
      EXPECT_EQ(ReadBytes(kept[0]), c.bytes);
    EXPECT_EQ(Count(Log::Level::Error), 1);

    // The new file is the game's; saving again replaces it without keeping anything more.
    ASSERT_TRUE(info->SaveGameData());
    EXPECT_EQ(KeptAside().size(), 1u);
    GlobalGameInfo* again = Start();
    EXPECT_EQ(again->GameData()->Money(), 55);
    EXPECT_EQ(Count(Log::Level::Error), 1);
  }
}

TEST_F(SaveFileTest, SavingNeverWritesIntoTheOldFile) {
  // A second name for the old file sees it exactly as it was: the save made a new file and renamed it
  // over the old name, so no moment of the save left the old name holding a torn file.
  GlobalGameInfo* info = Start();
  info->GameData()->SetMoney(1);
  ASSERT_TRUE(info->SaveGameData());
  const auto old = ReadBytes(SavePath());
  fs::create_hard_link(SavePath(), root / "old-link");
  info->GameData()->SetMoney(2);
  ASSERT_TRUE(info->SaveGameData());
  EXPECT_EQ(ReadBytes(root / "old-link"), old);
  EXPECT_NE(ReadBytes(SavePath()), old);
  EXPECT_EQ(fs::hard_link_count(SavePath()), 1u);
}

TEST_F(SaveFileTest, ASaveCutShortBeforeItsRenameLeavesTheOldFile) {
  const std::string path = SavePath().string();
  const std::string tmp = Platform::TemporaryPathFor(path);
  // The process dies after writing the temporary file, whole or in part, before the rename.
  for (double part : {1.0, 0.33}) {
    SCOPED_TRACE(part);
    GlobalGameInfo* info = Start();
    info->GameData()->SetMoney(111);
    ASSERT_TRUE(info->SaveGameData());
    const auto old = ReadBytes(SavePath());
    info->GameData()->SetMoney(222);
    const auto next = Encode(*info->GameData());
    const auto cut = static_cast<long>(static_cast<double>(next.size()) * part);
    ASSERT_TRUE(Platform::WriteTemporaryFor(path, std::vector<uint8_t>(next.begin(), next.begin() + cut)));
    EXPECT_EQ(ReadBytes(SavePath()), old);

    GlobalGameInfo* restarted = Start();
    EXPECT_EQ(restarted->GameData()->Money(), 111);
    EXPECT_EQ(Count(Log::Level::Error), 0);
    // The next save goes through despite the leftover, and takes it away.
    restarted->GameData()->SetMoney(333);
    ASSERT_TRUE(restarted->SaveGameData());
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_EQ(Start()->GameData()->Money(), 333);
  }
  EXPECT_TRUE(KeptAside().empty());
}

TEST_F(SaveFileTest, ASaveThatCannotBeWrittenReportsOneErrorAndKeepsTheGame) {
  // The data folder lies under a file, so no save folder can be made.
  WriteBytes(root / "blocker", {'x'});
  Platform::SetPersistentDataPathForTests((root / "blocker" / "data").string());
  GlobalGameInfo* info = Start();
  EXPECT_EQ(Count(Log::Level::Error), 0);
  info->GameData()->SetMoney(99);
  lines.clear();
  EXPECT_FALSE(info->SaveGameData());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::pair<Log::Level, std::string>{Log::Level::Error, "Failed to save game data."}));
  EXPECT_EQ(lines[1].first, Log::Level::Warning);
  EXPECT_EQ(info->GameData()->Money(), 99);
}

TEST_F(SaveFileTest, TheTestingSwitchFillsCashAndGoldAfterLoading) {
  GlobalGameInfo* info = Start();
  info->GameData()->SetMoney(5);
  ASSERT_TRUE(info->SaveGameData());
  GlobalGameInfo* filled = Start(true);
  EXPECT_EQ(filled->GameData()->Money(), Data::GameData::MAX_CASH);
  EXPECT_EQ(filled->GameData()->Gold(), Data::GameData::MAX_GOLD);
}

TEST_F(SaveFileTest, TasksAreLinkedToTheSavedSlotsAfterLoading) {
  std::vector<std::unique_ptr<TaskVariant>> variants;
  std::vector<std::unique_ptr<Task>> owned;
  TaskManager manager;
  for (int id = 1; id <= 6; ++id) {
    auto& task = owned.emplace_back(std::make_unique<Task>());
    task->id = id;
    for (int v = 0; v < 2; ++v) {
      auto& variant = variants.emplace_back(std::make_unique<TaskVariant>());
      variant->id = id * 10 + v;
      variant->completionCount = 10;  // saved progress is kept within the target
      task->variants.push_back(variant.get());
    }
    manager.tasks.push_back(task.get());
  }
  GlobalGameInfo* info = Start(false, &manager);
  // A fresh game (no task has id 0): three different tasks drawn, each with one of its variants.
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) {
    Task* task = manager.GetActiveTask(i);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->TaskData, &info->GameData()->TaskData()[static_cast<size_t>(i)]);
    EXPECT_EQ(task->TaskData->id, task->Id());
    EXPECT_EQ(task->TaskData->variantId / 10, task->Id());
    EXPECT_TRUE(task->IsActive());
    ids.push_back(task->Id());
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  EXPECT_TRUE(manager.inactiveTasks.empty());

  // Saved slots come back linked to the same tasks, with their progress.
  info->GameData()->TaskData()[1].count = 4;
  ASSERT_TRUE(info->SaveGameData());
  const int second = manager.GetActiveTask(1)->Id();
  for (auto& t : owned) t->TaskData = nullptr;
  GlobalGameInfo* again = Start(false, &manager);
  EXPECT_EQ(manager.GetActiveTask(1)->Id(), second);
  EXPECT_EQ(manager.GetActiveTask(1)->TaskData, &again->GameData()->TaskData()[1]);
  EXPECT_EQ(again->GameData()->TaskData()[1].count, 4);
  world.reset();  // before the task catalogue its tasks are linked through
}

TEST_F(SaveFileTest, AFifoAtTheSavePathIsRefusedAtOnceAndKeptAside) {
  fs::create_directories(SavePath().parent_path());
  ASSERT_EQ(mkfifo(SavePath().c_str(), 0644), 0);
  // Opening a FIFO for reading waits for a writer that never comes: the watchdog ends a hung run.
  alarm(20);
  GlobalGameInfo* info = Start();
  Data::SaveFileLoad load = Data::LoadGameDataFile(SavePath().string());
  alarm(0);
  EXPECT_EQ(load.status, Data::SaveFileLoad::Status::Unreadable);
  EXPECT_EQ(load.reason, SavePath().string() + " is a FIFO, not a regular file");
  ASSERT_EQ(Count(Log::Level::Error), 1);
  EXPECT_EQ(info->GameData()->Money(), 10000);

  ASSERT_TRUE(info->SaveGameData());
  auto kept = KeptAside();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(fs::is_fifo(kept[0]));
  EXPECT_TRUE(fs::is_regular_file(SavePath()));
  EXPECT_EQ(Start()->GameData()->Money(), 10000);
  EXPECT_EQ(Count(Log::Level::Error), 1);
}

// The save tool's replacement of a save: the path holds the old save or the new one whatever step a
// kill interrupts, the old one is kept beside it, and only the newest few kept copies remain.
TEST_F(SaveFileTest, ReplacingASaveKeepsTheOldOneAtEveryStep) {
  fs::create_directories(SavePath().parent_path());
  const std::string path = SavePath().string();
  Data::GameData before, after;
  before.SetMoney(1);
  after.SetMoney(2);
  struct Case {
    Data::ReplaceStep stopAfter;
    bool newAtPath;
  };
  for (const Case& c : {Case{Data::ReplaceStep::WroteNew, false}, Case{Data::ReplaceStep::KeptOld, false},
                        Case{Data::ReplaceStep::Renamed, true}}) {
    SCOPED_TRACE(static_cast<int>(c.stopAfter));
    WriteBytes(SavePath(), Encode(before));
    std::string error;
    EXPECT_FALSE(Data::ReplaceGameDataFile(after, path, "replaced", nullptr, &error,
                                           [&](Data::ReplaceStep step) { return step != c.stopAfter; }));
    EXPECT_EQ(ReadBytes(SavePath()), Encode(c.newAtPath ? after : before));
    Data::SaveFileLoad load = Data::LoadGameDataFile(path);
    ASSERT_EQ(load.status, Data::SaveFileLoad::Status::Loaded);
    EXPECT_EQ(load.data->Money(), c.newAtPath ? 2 : 1);
  }

  // Uninterrupted, over a leftover temporary file: the old save is kept, byte for byte.
  WriteBytes(SavePath(), Encode(before));
  WriteBytes(Platform::TemporaryPathFor(path), {'c', 'u', 't'});
  Data::SaveReplacement replacement;
  std::string error;
  ASSERT_TRUE(Data::ReplaceGameDataFile(after, path, "replaced", &replacement, &error)) << error;
  EXPECT_EQ(ReadBytes(SavePath()), Encode(after));
  ASSERT_FALSE(replacement.kept.empty());
  EXPECT_TRUE(replacement.kept.starts_with(path + ".replaced-"));
  EXPECT_EQ(ReadBytes(replacement.kept), Encode(before));
  EXPECT_FALSE(fs::exists(Platform::TemporaryPathFor(path)));

  // With no save at the path there is nothing to keep.
  fs::remove(SavePath());
  Data::SaveReplacement none;
  ASSERT_TRUE(Data::ReplaceGameDataFile(before, path, "replaced", &none, &error)) << error;
  EXPECT_TRUE(none.kept.empty());
  EXPECT_EQ(ReadBytes(SavePath()), Encode(before));
}

TEST_F(SaveFileTest, ReplacingASaveKeepsOnlyTheNewestCopies) {
  fs::create_directories(SavePath().parent_path());
  const fs::path folder = SavePath().parent_path();
  const std::string name = "GameData.data.replaced-";
  // Older copies, numbered as a burst within one second names them; and files that only look alike.
  for (const char* suffix : {"20200101-000000", "20200101-000000-2", "20200101-000000-9", "20200101-000000-10",
                             "20210101-120000", "20190101-000000"})
    WriteBytes(folder / (name + suffix), {'o'});
  for (const char* other : {"GameData.data.replaced-notes", "GameData.data.unreadable-20000101-000000",
                            "Other.data.replaced-20000101-000000"})
    WriteBytes(folder / other, {'x'});
  WriteBytes(SavePath(), Encode(Data::GameData()));
  Data::SaveReplacement replacement;
  std::string error;
  // Stopped before the rename: the copies are already down to the newest few.
  ASSERT_FALSE(Data::ReplaceGameDataFile(Data::GameData(), SavePath().string(), "replaced", &replacement, &error,
                                         [](Data::ReplaceStep step) { return step != Data::ReplaceStep::KeptOld; }));
  std::vector<std::string> left;
  for (auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  const std::string kept = fs::path(replacement.kept).filename().string();
  std::vector<std::string> expected = {"GameData.data",
                                       "GameData.data.tmp",
                                       "GameData.data.replaced-20200101-000000-10",
                                       "GameData.data.replaced-20200101-000000-9",
                                       "GameData.data.replaced-20210101-120000",
                                       kept,
                                       "GameData.data.replaced-20200101-000000-2",
                                       "GameData.data.replaced-notes",
                                       "GameData.data.unreadable-20000101-000000",
                                       "Other.data.replaced-20000101-000000"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(replacement.removed.size(), 2u);
}

TEST(DataPath, FollowsTheDataHomeRules) {
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/srv/data", "/home/p", "/srv/data/korvane-drive"},
      {nullptr, "/home/p", "/home/p/.local/share/korvane-drive"},
      {"", "/home/p", "/home/p/.local/share/korvane-drive"},
      {"relative/data", "/home/p", "/home/p/.local/share/korvane-drive"},  // relative values are ignored
  };
  const char* savedXdg = getenv("XDG_DATA_HOME");
  const char* savedHome = getenv("HOME");
  std::string xdgBefore = savedXdg ? savedXdg : "", homeBefore = savedHome ? savedHome : "";
  for (const Case& c : cases) {
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(Platform::PersistentDataPath(), c.expected);
  }
  Platform::SetPersistentDataPathForTests("/tmp/elsewhere");
  EXPECT_EQ(Platform::PersistentDataPath(), "/tmp/elsewhere");
  Platform::SetPersistentDataPathForTests("");
  if (savedXdg)
    setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (savedHome) setenv("HOME", homeBefore.c_str(), 1);
}

}  // namespace
}  // namespace Korvane::Management
