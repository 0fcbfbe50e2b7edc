// Log with three levels. Tests capture it; the sim counts its error lines.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Korvane::Log {

enum class Level { Info, Warning, Error };

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(Level level, std::string_view message);

// Number of error-level lines written since start (or the last ResetCounts).
int ErrorCount();
int WarningCount();
void ResetCounts();

// When set, lines go to the sink instead of stderr. Pass nullptr to restore stderr.
using Sink = std::function<void(Level, std::string_view)>;
void SetSink(Sink sink);
// Lines below this level are not printed to stderr (they still reach a sink). Default: Info.
void SetStderrLevel(Level level);

}  // namespace Korvane::Log
