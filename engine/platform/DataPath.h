// Where the game keeps what outlives the process (the saved game). One folder per user.
#pragma once
#include <string>

namespace Korvane::Platform {

// $XDG_DATA_HOME/korvane-drive when that variable holds an absolute path, else
// $HOME/.local/share/korvane-drive. The folder is not created here.
std::string PersistentDataPath();

// Replaces the folder for the rest of the process; an empty path restores the default.
void SetPersistentDataPathForTests(std::string path);

}  // namespace Korvane::Platform
