// The garage's two unlock options (a cash and a gold offer), read from content/garage/
// unlock-options.json with the content checks: every field required, a rarity named by its name, and
// an option refused when an amount it could fall back on has no values (the draw would have nothing
// to give), naming the file and the field.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace Korvane {
class UnlockOption;
}

namespace Korvane::Content {

inline constexpr const char* UNLOCK_OPTIONS_FILE = "garage/unlock-options.json";

// Reads one option object; false with `error` set on the first fault. `field` prefixes the fields.
bool ReadUnlockOption(const std::string& file, const nlohmann::json& object, const std::string& field,
                      UnlockOption& option, std::string& error);
// Reads both options under the content root; once per process, later calls give the first result.
bool LoadUnlockOptions(const std::string& root, std::string& error);
const UnlockOption& CashUnlockOption();
const UnlockOption& GoldUnlockOption();

}  // namespace Korvane::Content
