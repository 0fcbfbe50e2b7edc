#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/platform/WebStorage.h"

namespace Korvane::Platform {
namespace {

bool Fail(std::string* error, std::string_view what, const std::string& path, int err) {
  if (error) {
    *error = std::string(what) + " " + path + ": " + std::strerror(err);
  }
  return false;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::span<const uint8_t> data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Renames without replacing an existing entry. False with errno set on failure.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifndef __EMSCRIPTEN__  // the browser's C library has no renameat2; the fallbacks below serve
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // The file system cannot refuse a replacement by itself: a hard link can, where links exist.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  if (PathExists(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool CreateDirectories(const std::string& path, std::string* error) {
  if (path.empty()) {
    if (error) *error = "empty folder path";
    return false;
  }
  std::string partial;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    partial = path.substr(0, next);
    pos = next + 1;
    if (partial.empty() || partial == "." || partial == "..") continue;
    if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return Fail(error, "cannot create", partial, errno);
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Fail(error, "cannot create", path, errno);
  if (!S_ISDIR(st.st_mode)) return Fail(error, "cannot create", path, ENOTDIR);
  return true;
}

ReadStatus ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string* error) {
  out.clear();
  // O_NONBLOCK: opening a FIFO or a device waits for the other end otherwise; such a file is refused
  // below as soon as it is open. It changes nothing for a regular file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    int err = errno;
    // ENOTDIR: a part of the path is a file, so no file can lie there either.
    if (err == ENOENT || err == ENOTDIR) return ReadStatus::Missing;
    Fail(error, "cannot open", path, err);
    return ReadStatus::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    Fail(error, "cannot inspect", path, err);
    return ReadStatus::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    const char* kind = S_ISFIFO(st.st_mode)   ? "a FIFO"
                       : S_ISDIR(st.st_mode)  ? "a folder"
                       : S_ISCHR(st.st_mode)  ? "a character device"
                       : S_ISBLK(st.st_mode)  ? "a block device"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "a special file";
    if (error) *error = path + " is " + kind + ", not a regular file";
    return ReadStatus::Failed;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    if (error)
      *error =
          path + " holds " + std::to_string(st.st_size) + " bytes, more than the limit of " + std::to_string(maxBytes);
    return ReadStatus::Failed;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  // Read one byte past the expected size so that a file that grew meanwhile is noticed, not cut.
  for (;;) {
    if (done == out.size()) {
      if (out.size() > maxBytes) break;
      out.resize(out.size() + 1);
    }
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      out.clear();
      Fail(error, "cannot read", path, err);
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(done);
  if (done > maxBytes) {
    out.clear();
    if (error) *error = path + " grew beyond the limit of " + std::to_string(maxBytes) + " bytes while read";
    return ReadStatus::Failed;
  }
  return ReadStatus::Ok;
}

std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool WriteTemporaryFor(const std::string& path, std::span<const uint8_t> data, std::string* error) {
  const std::string tmp = TemporaryPathFor(path);
  // O_NOFOLLOW: a link planted at the temporary name must not redirect the write elsewhere.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return Fail(error, "cannot create", tmp, errno);
  if (!WriteAll(fd, data)) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return Fail(error, "cannot write", tmp, err);
  }
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return Fail(error, "cannot flush", tmp, err);
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Fail(error, "cannot close", tmp, err);
  }
  return true;
}

bool ReplaceWithTemporary(const std::string& path, std::string* error) {
  const std::string tmp = TemporaryPathFor(path);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Fail(error, "cannot rename " + tmp + " to", path, err);
  }
  return SyncFolderOf(path, error);
}

bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> data, std::string* error) {
  return WriteTemporaryFor(path, data, error) && ReplaceWithTemporary(path, error);
}

bool SyncFolderOf(const std::string& path, std::string* error) {
  const std::string folder = FolderOf(path);
  // In the browser the files live in memory: what makes them durable is the copy in the page's storage.
  if (WebStorage::Active()) {
    WebStorage::Persist(folder);
    return true;
  }
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot open folder", folder, errno);
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  // EINVAL: the file system has no way to sync a folder; there is nothing more to do.
  if (rc != 0 && err != EINVAL) return Fail(error, "cannot flush folder", folder, err);
  return true;
}

std::string MoveAside(const std::string& path, std::string_view label, std::string* error) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + "." + std::string(label) + "-" + stamp;
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (RenameNoReplace(path, target)) {
      // The move is done either way; a folder that cannot be synced only makes it less durable.
      SyncFolderOf(target, nullptr);
      return target;
    }
    if (errno != EEXIST) {
      Fail(error, "cannot rename " + path + " to", target, errno);
      return {};
    }
  }
  if (error) *error = "no free name to move " + path + " aside";
  return {};
}

}  // namespace Korvane::Platform
