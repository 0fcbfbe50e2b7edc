/*
 * Returns string literals, which callers may keep and must not free.
 */
#include "game/core/Version.h"

namespace Korvane {
const char* GameName() { return "Korvane Drive"; }
const char* GameVersion() { return "0.1.0"; }
}  // namespace Korvane
