// File helpers for data that must survive a crash: bounded reads, atomic replacement with fsync of
// the file and its folder, and moving a file aside instead of destroying it. POSIX only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Platform {

// "a" + "/" + "b", without doubling a separator the folder already ends with.
std::string JoinPath(std::string_view folder, std::string_view name);

// Any kind of entry (file, folder, dangling link) at the path.
bool PathExists(const std::string& path);

// Creates the folder and its missing parents (mkdir -p). True when the folder exists afterwards.
bool CreateDirectories(const std::string& path, std::string* error = nullptr);

enum class ReadStatus { Ok, Missing, Failed };
// Reads a whole regular file of at most maxBytes; larger files fail without being read.
ReadStatus ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out,
                         std::string* error = nullptr);

// Replaces the file at path so that a crash at any moment leaves either the old content or the new:
// writes a temporary file beside it, fsyncs it, renames it over path, then fsyncs the folder.
bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> data, std::string* error = nullptr);

// The two halves of WriteFileAtomic, apart so that a test can stop between them as a crash would.
std::string TemporaryPathFor(const std::string& path);
bool WriteTemporaryFor(const std::string& path, std::span<const uint8_t> data, std::string* error = nullptr);
bool ReplaceWithTemporary(const std::string& path, std::string* error = nullptr);

// fsync of the folder that holds path, so that a rename or a new entry in it is durable.
bool SyncFolderOf(const std::string& path, std::string* error = nullptr);

// Renames path to "<path>.<label>-<YYYYMMDD>-<HHMMSS>" (local time; "-2", "-3"... when taken), never
// replacing an existing entry. Returns the new path, or an empty string with the reason in error.
std::string MoveAside(const std::string& path, std::string_view label, std::string* error = nullptr);

}  // namespace Korvane::Platform
