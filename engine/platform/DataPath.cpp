#include "engine/platform/DataPath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace Korvane::Platform {
namespace {

constexpr const char* kFolderName = "korvane-drive";

std::string& OverridePath() {
  static std::string path;
  return path;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  // No usable HOME (a service or a stripped environment): ask the user database.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

}  // namespace

std::string PersistentDataPath() {
  if (!OverridePath().empty()) return OverridePath();
  // Relative values of XDG_DATA_HOME are to be ignored, by the XDG base directory rules.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + kFolderName;
  std::string home = HomeFolder();
  if (!home.empty()) return home + "/.local/share/" + kFolderName;
  Log::Warning("No home folder found; the saved game goes to the current folder.");
  return kFolderName;
}

void SetPersistentDataPathForTests(std::string path) { OverridePath() = std::move(path); }

}  // namespace Korvane::Platform
