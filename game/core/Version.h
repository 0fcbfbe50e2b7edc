// The game's name and version, shown by the tools and the window title.
#pragma once

namespace Korvane {
const char* GameName();
const char* GameVersion();
}  // namespace Korvane
