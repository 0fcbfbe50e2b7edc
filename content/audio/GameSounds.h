// The game's sound groups by name. The driving sounds are made by the synthesiser on first use and
// kept for the whole process; later parts of the game add their own groups or clips.
#pragma once
#include <string>
#include <string_view>

#include "game/fx/SoundGroup.h"

namespace Korvane::GameSounds {

inline constexpr const char* ENGINE_HUM = "EngineHum";
inline constexpr const char* LANE_CHANGE = "LaneChange";
inline constexpr const char* CRASH = "Crash";
inline constexpr const char* WHEEL_GRIND = "WheelGrind";
inline constexpr const char* TYRE_BURST = "TyreBurst";
inline constexpr const char* SIREN = "Siren";
inline constexpr const char* HORN = "Horn";
inline constexpr const char* TRAIN_RUMBLE = "TrainRumble";
inline constexpr const char* TRAIN_HORN = "TrainHorn";

// Null when no group of that name exists.
const SoundGroup* Find(std::string_view name);
// The group of that name, made empty if it does not exist yet; stays valid for the process.
SoundGroup& GetOrCreate(std::string_view name);

}  // namespace Korvane::GameSounds
