// Start-up milestones on request (--startup-trace): each prints once, as milliseconds since the
// process started (the kernel's start time, to its 10 ms tick) and since main began.
#pragma once

namespace Korvane::StartupTrace {

// Called first thing in main.
void Enable();
bool Enabled();
// Prints "startup <name>: <ms> ms since process start (<ms> since main)" the first time only.
void Mark(const char* name);

}  // namespace Korvane::StartupTrace
