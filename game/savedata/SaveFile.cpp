/*
 * Loads and writes the saved game's file, and can replace it while keeping the old one under a
 * stamped name. Loading reads the bytes, decodes them and, if asked, repairs the values. Replacing
 * goes in a fixed order: write the new save to a temporary file, prune old copies, keep the
 * present save aside, then put the temporary file in its place. Until that last step the path
 * still holds the old save.
 */
#include "game/savedata/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/platform/Files.h"
#include "game/savedata/SaveFormat.h"
#include "game/savedata/SaveRepair.h"

namespace Korvane::Data {

// A missing file has its own status, so a caller can tell a first start from a save that exists
// but cannot be read. data is set only with Loaded.
SaveFileLoad LoadGameDataFile(const std::string& path, SaveValues values) {
  SaveFileLoad result;
  std::vector<uint8_t> bytes;
  std::string error;
  switch (Platform::ReadWholeFile(path, kMaxSaveFileBytes, bytes, &error)) {
    case Platform::ReadStatus::Missing:
      result.status = SaveFileLoad::Status::Missing;
      return result;
    case Platform::ReadStatus::Failed:
      result.status = SaveFileLoad::Status::Unreadable;
      result.reason = error;
      return result;
    case Platform::ReadStatus::Ok:
      break;
  }
  SaveReadResult read = ReadGameData(bytes);
  if (!read.data) {
    result.status = SaveFileLoad::Status::Unreadable;
    result.reason = path + ": " + read.error;
    return result;
  }
  result.status = SaveFileLoad::Status::Loaded;
  result.data = std::move(read.data);
  result.repairs = std::move(read.repairs);
  // Adds to the repairs already reported by the reader. Otherwise the values stay as decoded.
  if (values == SaveValues::Repaired) RepairGameData(*result.data, result.repairs);
  return result;
}

bool SaveGameDataFile(const GameData& data, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  WriteGameData(data, bytes);
  return Platform::WriteFileAtomic(path, bytes, error);
}

namespace {

bool Failed(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

std::string Errno(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

// A byte-for-byte copy that never replaces an entry already at to.
bool CopyNew(const std::string& from, const std::string& to, int& err) {
  // O_NONBLOCK keeps the open from hanging on a pipe, and O_NOFOLLOW refuses a symbolic link.
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (in < 0) {
    err = errno;
    return false;
  }
  // O_EXCL makes a taken name fail with EEXIST, which KeepAside answers by trying the next name.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (out < 0) {
    err = errno;
    ::close(in);
    return false;
  }
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero is the end of the file; a negative count is a read error.
      ok = n == 0;
      break;
    }
    // A write may take only part of the buffer: if 40000 of 65536 bytes go out, the next round
    // sends the remaining 25536.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  // The copy must have reached the disk before it counts, since the original is about to be
  // replaced.
  if (ok && ::fsync(out) != 0) ok = false;
  // Saved before the closes below can overwrite errno.
  err = errno;
  ::close(in);
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // Removes a partial copy. The name was created by this call, so no older file is lost.
  if (!ok) ::unlink(to.c_str());
  return ok;
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

// A second name for the file at path, "<path>.<label>-<stamp>" ("-2", "-3"... when taken).
std::string KeepAside(const std::string& path, std::string_view label, std::string* error) {
  const std::string base = path + "." + std::string(label) + "-" + Stamp();
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    const std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    // A hard link needs no copying and never overwrites. When path is later replaced, this name
    // goes on holding the old contents.
    if (::link(path.c_str(), target.c_str()) == 0) return target;
    if (errno == EEXIST) continue;
    // Where the file system has no hard links, a copy serves.
    int err = 0;
    if (CopyNew(path, target, err)) return target;
    if (err == EEXIST) continue;
    Failed(error, Errno("cannot keep a copy of", path, err));
    return {};
  }
  Failed(error, "no free name to keep a copy of " + path);
  return {};
}

// "<stamp>" or "<stamp>-<n>" as KeepAside names them: YYYYMMDD-HHMMSS, then an optional count.
bool ParseKeptSuffix(std::string_view rest, std::string& stamp, long& count) {
  auto digits = [](std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The stamp takes 15 characters: eight digits, a dash and six digits. A bare stamp counts as 1,
  // and a stamp followed by "-12" gives 12.
  if (rest.size() < 15 || !digits(rest.substr(0, 8)) || rest[8] != '-' || !digits(rest.substr(9, 6))) return false;
  stamp = std::string(rest.substr(0, 15));
  count = 1;
  if (rest.size() == 15) return true;
  // At most six digits are accepted, which keeps std::stol within range.
  if (rest[15] != '-' || !digits(rest.substr(16)) || rest.size() > 16 + 6) return false;
  count = std::stol(std::string(rest.substr(16)));
  return true;
}

// Removes all but the newest `keep` regular files kept aside under this label.
std::vector<std::string> PruneKept(const std::string& path, std::string_view label, int keep) {
  const size_t slash = path.find_last_of('/');
  // "save" gives ".", "/save" gives "/" and "a/b/save" gives "a/b".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string prefix =
      (slash == std::string::npos ? path : path.substr(slash + 1)) + "." + std::string(label) + "-";
  struct Kept {
    std::string stamp;
    long count;
    std::string path;
  };
  std::vector<Kept> kept;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      std::string_view name(entry->d_name);
      if (!name.starts_with(prefix)) continue;
      Kept k{{}, 0, Platform::JoinPath(folder, name)};
      // A name that only shares the prefix is not one of ours and must not be deleted.
      if (!ParseKeptSuffix(name.substr(prefix.size()), k.stamp, k.count)) continue;
      struct stat st {};
      // lstat does not follow links, so a symbolic link is neither counted nor removed.
      if (::lstat(k.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      kept.push_back(std::move(k));
    }
    ::closedir(dir);
  }
  // Newest first. Stamps have a fixed width, so text order is time order; within one second the
  // counts compare as numbers, putting 10 ahead of 9.
  std::sort(kept.begin(), kept.end(),
            [](const Kept& a, const Kept& b) { return a.stamp != b.stamp ? a.stamp > b.stamp : a.count > b.count; });
  std::vector<std::string> removed;
  // A negative keep counts as 0. Only files really deleted are reported.
  for (size_t i = static_cast<size_t>(std::max(keep, 0)); i < kept.size(); ++i)
    if (::unlink(kept[i].path.c_str()) == 0) removed.push_back(kept[i].path);
  return removed;
}

}  // namespace

bool ReplaceGameDataFile(const GameData& data, const std::string& path, std::string_view label,
                         SaveReplacement* replacement, std::string* error,
                         const std::function<bool(ReplaceStep)>& goOn) {
  auto stopped = [&](ReplaceStep step) { return goOn && !goOn(step); };
  // A stop leaves the files as that step left them, including the temporary file; nothing is
  // rolled back.
  auto stop = [&]() { return Failed(error, "stopped part way through replacing " + path); };
  struct stat st {};
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return Failed(error, path + " is a folder, not a saved game");

  std::vector<uint8_t> bytes;
  WriteGameData(data, bytes);
  // The new save is written in full before any old file is touched, so a full disk costs nothing.
  if (!Platform::WriteTemporaryFor(path, bytes, error)) return false;
  if (stopped(ReplaceStep::WroteNew)) return stop();
  std::string kept;
  if (exists) {
    // Room for the copy about to be made first, so that no moment has more than the newest few. Until
    // the rename the path itself still holds the old save.
    std::vector<std::string> removed = PruneKept(path, label, kKeptReplacedSaves - 1);
    if (replacement) replacement->removed = std::move(removed);
    // Adds a second name instead of moving the file, so path never goes missing. If this fails,
    // the replacement is given up and the temporary file removed.
    kept = KeepAside(path, label, error);
    if (kept.empty()) {
      ::unlink(Platform::TemporaryPathFor(path).c_str());
      return false;
    }
    if (replacement) replacement->kept = kept;
  }
  if (stopped(ReplaceStep::KeptOld)) return stop();
  if (!Platform::ReplaceWithTemporary(path, error)) return false;
  // Stopping here returns false although the new save is already in place.
  if (stopped(ReplaceStep::Renamed)) return stop();
  return true;
}

}  // namespace Korvane::Data
