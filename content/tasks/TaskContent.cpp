/*
 * Loads the tasks and score ranks from JSON and keeps them in one object for the whole process.
 * LoadProgressionContent runs Load once; Load reads the task files first, then the rank files, and
 * a ContentFault thrown on the way is caught at its end, which empties everything and hands back
 * the message. The objects live in deques, and the task manager, the role table and the rank
 * groups point into them, so those pointers hold until Clear.
 */
#include "content/tasks/TaskContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "content/ui/JsonFields.h"

namespace Korvane::Content {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// 1 << 20 is 1,048,576 bytes; a file of exactly that size is still read.
constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

// Indexed by the value of TaskRole, so the order must match the enum. The assertion below catches
// a missing name but not two swapped ones.
const char* const ROLE_NAMES[] = {"driveTime",    "nudgeTraffic", "destroyWithRocket", "destroyWithBarrier",
                                  "cashFromLevel", "goldFromLevel", "reachRank",         "runDistance"};
static_assert(std::size(ROLE_NAMES) == static_cast<size_t>(TaskRole::Count));

// The JSON files of one folder, by name; a missing folder is empty.
std::vector<fs::path> Files(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  // With an error code the call does not throw, so a folder that is absent ends here with an empty
  // list.
  if (!fs::is_directory(folder, ec)) return out;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
  // The directory iterator gives no fixed order. Sorting makes the load order, and the file blamed
  // for a duplicate id, the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// The size is tested before the content is read, so an oversized file is turned away without being
// loaded into memory.
json Parse(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size > MAX_FILE_BYTES) throw ContentFault{path.string() + ": cannot be read or is too large"};
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The false switches off the parser's exceptions; bad text comes back as a discarded value and
  // becomes a ContentFault with the path.
  json j = json::parse(text.str(), nullptr, false);
  if (j.is_discarded()) throw ContentFault{path.string() + ": is not valid JSON"};
  return j;
}

// An empty string gives the fallback, otherwise the match is exact: "cash" is not "Cash". Nothing
// is returned after Fail, so this depends on Fail leaving by an exception.
template <class E>
E ReadEnum(JsonFields& f, const char* key, const std::vector<std::pair<const char*, E>>& names, E fallback) {
  std::string s;
  f.String(key, s);
  if (s.empty()) return fallback;
  for (auto& [n, v] : names)
    if (s == n) return v;
  std::string allowed;
  for (auto& [n, v] : names) allowed += (allowed.empty() ? "\"" : ", \"") + std::string(n) + "\"";
  f.Fail(key, "\"" + s + "\" is not one of " + allowed);
}

}  // namespace

// Count and values outside the enum give an empty string, not null.
const char* TaskRoleName(TaskRole role) {
  const int i = static_cast<int>(role);
  return i >= 0 && i < static_cast<int>(TaskRole::Count) ? ROLE_NAMES[i] : "";
}

// Pointers handed out earlier for tasks, variants, ranks or groups dangle after this.
void ProgressionContent::Clear() {
  manager_ = TaskManager{};
  std::fill(std::begin(roles_), std::end(roles_), nullptr);
  groups_.clear();
  ranks_.clear();
  tasks_.clear();
  variants_.clear();
}

// The name is the stem of the rank file, so ranks/score-ranks.json is found as "score-ranks"; null
// when there is no such group.
const ScoreRankGroup* ProgressionContent::FindRankGroup(std::string_view name) const {
  for (auto& [n, g] : groups_)
    if (n == name) return &g;
  return nullptr;
}

bool ProgressionContent::Load(const std::string& root, std::string& error) {
  Clear();
  try {
    // Maps a task id to the file that took it, so that a duplicate can name both files.
    std::map<int, std::string> ids;
    const fs::path taskFolder = fs::path(root) / "tasks";
    for (const fs::path& path : Files(taskFolder)) {
      const std::string file = path.string();
      const json j = Parse(path);
      JsonFields f(file, j);
      // Growing a deque at its end leaves references to its elements valid. A vector could move
      // the tasks and break the pointers stored in roles_.
      Task& task = tasks_.emplace_back();
      task.name = path.stem().string();
      f.Int("id", task.id, 0, INT32_MAX, true);
      if (auto [it, fresh] = ids.emplace(task.id, file); !fresh)
        f.Fail("id", std::to_string(task.id) + " is already the id of " + it->second);
      std::string role;
      f.String("counts", role, true);
      auto r = std::find(std::begin(ROLE_NAMES), std::end(ROLE_NAMES), role);
      if (r == std::end(ROLE_NAMES)) f.Fail("counts", "\"" + role + "\" is not a task counter");
      // The position in the table is the role's value: "destroyWithRocket" is found at index 2 and
      // takes roles_[2]. A filled slot means another file already claimed the role.
      Task*& slot = roles_[r - std::begin(ROLE_NAMES)];
      if (slot) f.Fail("counts", "\"" + role + "\" already counts task " + slot->name);
      slot = &task;
      const json& list = f.Array("variants");
      if (list.empty()) f.Fail("variants", "a task needs at least one variant");
      // Made anew for each file, so variants of different tasks may share an id.
      std::set<int> variantIds;
      for (size_t i = 0; i < list.size(); ++i) {
        JsonFields v(file, list[i], f.Prefix("variants", i));
        TaskVariant& variant = variants_.emplace_back();
        v.Int("id", variant.id, 0, INT32_MAX, true);
        if (!variantIds.insert(variant.id).second) v.Fail("id", "is already the id of another variant of this task");
        v.String("description", variant.description, true);
        variant.taskType = ReadEnum<TaskType>(v, "taskType", {{"Time", TaskType::Time}, {"Counter", TaskType::Counter}},
                                              TaskType::Counter);
        v.Int("completionCount", variant.completionCount, 1, 100000000);
        v.Float("completionTime", variant.completionTime, 1e-3, 1e7);
        variant.rewardType = ReadEnum<PayType>(v, "rewardType", {{"Cash", PayType::Cash}, {"Gold", PayType::Gold}},
                                               PayType::Cash);
        v.Int("rewardValue", variant.rewardValue, 0, 9999999);
        v.Done();
        task.variants.push_back(&variant);
      }
      f.Done();
    }
    if (tasks_.size() < static_cast<size_t>(MIN_TASKS))
      throw ContentFault{taskFolder.string() + ": the game needs at least " + std::to_string(MIN_TASKS) +
                         " tasks (three slots, each refilled from the others), not " + std::to_string(tasks_.size())};
    for (Task& t : tasks_) manager_.tasks.push_back(&t);

    for (const fs::path& path : Files(fs::path(root) / "ranks")) {
      const std::string file = path.string();
      const json j = Parse(path);
      JsonFields f(file, j);
      auto& [name, group] = groups_.emplace_back(path.stem().string(), ScoreRankGroup{});
      const json& list = f.Array("ranks");
      for (size_t i = 0; i < list.size(); ++i) {
        JsonFields r(file, list[i], f.Prefix("ranks", i));
        ScoreRank& rank = ranks_.emplace_back();
        r.String("name", rank.name, true);
        r.Int("score", rank.score, 0, INT32_MAX, true);
        r.String("label", rank.sprite.label, true);
        if (rank.sprite.label.size() > 4) r.Fail("label", "at most four characters fit the badge");
        r.Int("stars", rank.sprite.stars, 0, 3);
        r.Colour("color", rank.color, true);
        r.Done();
        group.ranks.push_back(&rank);
      }
      f.Done();
      // Validate judges the group as a whole, so it runs once the last rank is in; an empty string
      // means no problem.
      if (std::string problem = group.Validate(); !problem.empty()) f.Fail("ranks", problem);
    }
    // Other rank files are optional but this group is not, so a missing ranks folder also ends
    // here.
    if (!ScoreRanks())
      throw ContentFault{(fs::path(root) / "ranks" / "score-ranks.json").string() + ": the game's rank group is missing"};
  } catch (const ContentFault& fault) {
    // Throws away what was read before the fault, so callers find either the full content or none.
    Clear();
    error = fault.message;
    return false;
  }
  return true;
}

namespace {
struct State {
  bool attempted = false, ok = false;
  std::string error;
  ProgressionContent content;
};
State& Game() {
  static State s;
  return s;
}
}  // namespace

// The first call decides: later ones ignore root and repeat its result and message, so a failed
// load is not tried again.
bool LoadProgressionContent(const std::string& root, std::string& error) {
  State& s = Game();
  if (!s.attempted) {
    s.attempted = true;
    s.ok = s.content.Load(root, s.error);
  }
  error = s.error;
  return s.ok;
}

// Before a successful load the content is empty, and TaskFor and ScoreRanks return null.
ProgressionContent& GameProgression() { return Game().content; }

}  // namespace Korvane::Content
