/*
 * Times start-up against the system's boot clock. Enable reads the clock and the process's age
 * once; Mark then adds the time passed since that reading to the age, so both printed figures
 * share one base. Until Enable has run, Mark returns before it touches the null list.
 */
#include "engine/platform/StartupTrace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Korvane::StartupTrace {
namespace {

bool enabled = false;
double mainAt = 0;      // boot-clock seconds when Enable ran
double processAge = 0;  // seconds the process had lived when Enable ran
std::vector<std::string>* marked = nullptr;

// The kernel's start time includes time spent suspended, and so does CLOCK_BOOTTIME; the two can
// be subtracted.
double BootSeconds() {
  timespec t{};
#ifdef CLOCK_BOOTTIME
  clock_gettime(CLOCK_BOOTTIME, &t);
#else
  clock_gettime(CLOCK_MONOTONIC, &t);
#endif
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Field 22 of /proc/self/stat: start time in clock ticks after boot. 0 when unknown.
double ProcessStartSeconds() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return 0;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = '\0';
  const char* p = std::strrchr(buf, ')');  // the command name may hold spaces
  if (!p) return 0;
  // The closing bracket ends field 2, so the first space after it opens field 3 and the twentieth
  // opens field 22.
  int field = 2;
  unsigned long long start = 0;
  for (const char* q = p + 1; *q; ++q) {
    if (*q != ' ') continue;
    if (++field == 22) {
      start = std::strtoull(q + 1, nullptr, 10);
      break;
    }
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  return ticks > 0 ? static_cast<double>(start) / static_cast<double>(ticks) : 0;
}

}  // namespace

void Enable() {
  if (enabled) return;
  enabled = true;
  mainAt = BootSeconds();
  const double start = ProcessStartSeconds();
  // An unknown start, or one later than now, counts as age 0; both printed figures are then equal.
  processAge = start > 0 && start <= mainAt ? mainAt - start : 0;
  static std::vector<std::string> names;
  names.reserve(16);
  marked = &names;
}

bool Enabled() { return enabled; }

void Mark(const char* name) {
  if (!enabled) return;
  for (const std::string& m : *marked)
    if (m == name) return;
  marked->emplace_back(name);
  const double sinceMain = BootSeconds() - mainAt;
  std::printf("startup %s: %.1f ms since process start (%.1f ms since main)\n", name, (processAge + sinceMain) * 1e3,
              sinceMain * 1e3);
  std::fflush(stdout);
}

}  // namespace Korvane::StartupTrace
