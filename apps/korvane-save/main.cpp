// korvane-save: the saved game for players and support. Prints a save as JSON, checks that one reads,
// writes a fresh one, or packs one from JSON. Without FILE it works on the game's own save. A save it
// replaces is kept beside it (the newest few such copies), never destroyed.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/Files.h"
#include "game/savedata/SaveFile.h"
#include "game/savedata/SaveFormat.h"
#include "game/savedata/SaveJson.h"
#include "game/services/GlobalGameInfo.h"

namespace {

using namespace Korvane;

// 64 shifted left by 20 is 67,108,864 bytes (64 MiB), the size limit that pack hands to the file
// reader for its JSON input.
constexpr size_t kMaxJsonBytes = 64u << 20;

// Prints to stderr, so stdout carries nothing but a command's result, and returns 2 so that main
// can end with "return Usage()". A bad call thus exits with 2, while a failed load or write exits
// with 1.
int Usage() {
  std::fprintf(stderr,
               "usage: korvane-save dump [FILE]          print the save as JSON\n"
               "       korvane-save check [FILE]         exit 0 if the save reads, else say why\n"
               "       korvane-save new [FILE]           write a fresh save\n"
               "       korvane-save pack FILE.json [FILE] write a save from JSON (as dump prints it)\n"
               "Without FILE: the game's own save, %s\n",
               Platform::JoinPath(
                   Platform::JoinPath(Platform::PersistentDataPath(), Management::GlobalGameInfo::kSaveFolderName),
                   Management::GlobalGameInfo::kGameDataFileName)
                   .c_str());
  return 2;
}

// Must build the same path as the one the usage text prints, since that text tells the user which
// file is touched when FILE is left out.
std::string GameSavePath() {
  return Platform::JoinPath(
      Platform::JoinPath(Platform::PersistentDataPath(), Management::GlobalGameInfo::kSaveFolderName),
      Management::GlobalGameInfo::kGameDataFileName);
}

// Loads a save, or says why not. Returns null on failure.
std::unique_ptr<Data::GameData> Load(const std::string& path, Data::SaveValues values) {
  Data::SaveFileLoad load = Data::LoadGameDataFile(path, values);
  switch (load.status) {
    case Data::SaveFileLoad::Status::Missing:
      std::fprintf(stderr, "%s: no such file\n", path.c_str());
      return nullptr;
    case Data::SaveFileLoad::Status::Unreadable:
      std::fprintf(stderr, "unreadable: %s\n", load.reason.c_str());
      return nullptr;
    case Data::SaveFileLoad::Status::Loaded:
      break;
  }
  // Repairs are notes, not failures: they go to stderr, which keeps them out of dump's JSON on
  // stdout, and the loaded data is still returned.
  for (const std::string& repair : load.repairs)
    std::fprintf(stderr, "%s: repaired on reading: %s\n", path.c_str(), repair.c_str());
  return std::move(load.data);
}

// Returns the process exit code, 0 or 1, which main passes straight on. Both new and pack end
// here, so the folder creation and the keeping of the old file are the same for both.
int Write(const Data::GameData& data, const std::string& path) {
  std::string error;
  size_t slash = path.find_last_of('/');
  // Only the part before the last slash is created: "a/b/save" gives "a/b". A bare "save" has no
  // slash and "/save" has it at 0, which would give an empty folder name, so both skip this step.
  if (slash != std::string::npos && slash > 0 && !Platform::CreateDirectories(path.substr(0, slash), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Data::SaveReplacement replacement;
  if (!Data::ReplaceGameDataFile(data, path, "replaced", &replacement, &error)) {
    std::fprintf(stderr, "%s: not replaced: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  if (!replacement.kept.empty())
    std::fprintf(stderr, "%s: the previous file was kept as %s\n", path.c_str(), replacement.kept.c_str());
  for (const std::string& removed : replacement.removed)
    std::fprintf(stderr, "%s: removed the older copy %s\n", path.c_str(), removed.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetStderrLevel(Log::Level::Warning);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") return Usage();
  const std::string command = args[0];
  // Cannot wrap below zero, because an empty args has already returned above.
  const size_t operands = args.size() - 1;
  if (command == "dump" || command == "check" || command == "new") {
    if (operands > 1) return Usage();
    const std::string path = operands == 1 ? args[1] : GameSavePath();
    // Leaves before Load, so a missing or unreadable file at the path doesn't stop a fresh save
    // from being written.
    if (command == "new") return Write(Data::GameData(), path);
    // dump shows the values as stored, so that pack gives the same save back; check tells what the
    // game would mend.
    auto data = Load(path, command == "dump" ? Data::SaveValues::AsStored : Data::SaveValues::Repaired);
    // Load has already printed the reason, so only the exit code is left to give.
    if (!data) return 1;
    if (command == "dump") {
      std::fputs(Data::GameDataToJson(*data).c_str(), stdout);
    } else {
      // The counts are taken after any repairs, and a save that needed them still exits with 0.
      std::printf("%s: a readable saved game (%d vehicles, %d colours, %d levels)\n", path.c_str(),
                  data->AllPlayableVehicles().Count(), data->UnlockedColorIds().Count(), data->AllLevelData().Count());
    }
    return 0;
  }
  if (command == "pack") {
    if (operands < 1 || operands > 2) return Usage();
    const std::string json = args[1];
    const std::string path = operands == 2 ? args[2] : GameSavePath();
    std::vector<uint8_t> text;
    std::string error;
    if (Platform::ReadWholeFile(json, kMaxJsonBytes, text, &error) != Platform::ReadStatus::Ok) {
      // A failed read without an error text is reported as a missing file.
      std::fprintf(stderr, "%s\n", error.empty() ? (json + ": no such file").c_str() : error.c_str());
      return 1;
    }
    // The bytes have no terminating zero, so the view carries their length; text has to outlive
    // this call.
    auto data =
        Data::GameDataFromJson(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), error);
    // Stopping here means that JSON which doesn't parse never reaches Write, and the save at path
    // stays as it was.
    if (!data) {
      std::fprintf(stderr, "%s: %s\n", json.c_str(), error.c_str());
      return 1;
    }
    return Write(*data, path);
  }
  // Reached by an unknown command, since each known one returns from its own branch.
  return Usage();
}
