/*
 * Routes lines from the level helpers through Write, which counts errors and warnings first and
 * then hands the line to the sink or, when none is set, to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Korvane::Log {
namespace {
// A function-local static is built on first use, so logging during another file's static
// initialisation still finds a constructed sink.
Sink& CurrentSink() {
  static Sink sink;
  return sink;
}
int errors = 0;
int warnings = 0;
Level stderrLevel = Level::Info;
const char* Prefix(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}
}  // namespace

void Write(Level level, std::string_view message) {
  if (level == Level::Error) ++errors;
  if (level == Level::Warning) ++warnings;
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
  // Counting has already happened, so a warning hidden by an Error threshold still shows in
  // WarningCount.
  if (static_cast<int>(level) < static_cast<int>(stderrLevel)) return;
  std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Info(std::string_view message) { Write(Level::Info, message); }
void Warning(std::string_view message) { Write(Level::Warning, message); }
void Error(std::string_view message) { Write(Level::Error, message); }
int ErrorCount() { return errors; }
int WarningCount() { return warnings; }
void ResetCounts() { errors = warnings = 0; }
void SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void SetStderrLevel(Level level) { stderrLevel = level; }

}  // namespace Korvane::Log
