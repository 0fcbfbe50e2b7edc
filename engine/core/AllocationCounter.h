// Counts heap allocations, for benchmarks and tests that pin "no allocation per frame once warm".
// Linking anything that calls Count() replaces the global operator new of that binary with a counting
// one (every form goes to malloc and free, so sanitizers see matching pairs).
#pragma once

namespace Korvane::AllocationCounter {

long long Count();  // allocations since process start

}  // namespace Korvane::AllocationCounter
