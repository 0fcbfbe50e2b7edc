/*
 * Turns a JSON file with a cash and a gold offer into two option objects that live for the whole
 * process. LoadUnlockOptions checks the file and its top-level fields, then passes each object to
 * ReadUnlockOption, which runs the field checks in Read and turns the first ContentFault into a
 * message. The outcome, good or bad, is kept in one State, and the accessors hand out references
 * into it, so callers need a successful load before they use the values.
 */
#include "content/garage/UnlockContent.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/garage/GarageIcons.h"
#include "content/skins/FleetSkins.h"
#include "content/ui/JsonFields.h"
#include "game/garage/UnlockOption.h"
#include "game/savedata/GameData.h"

namespace Korvane::Content {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
constexpr uintmax_t MAX_FILE_BYTES = 64 * 1024;

// Takes only JSON's own true and false; a 0, a 1 or the string "true" is refused, not converted.
void Bool(JsonFields& f, const char* key, bool& out) {
  const json* v = f.Get(key, true);
  if (!v->is_boolean()) f.Fail(key, "must be true or false");
  out = v->get<bool>();
}

// Replaces whatever out held. A fault names the element, so a 0 as the third cash amount is
// reported at unlockableCashValues[2]. An empty list passes here, because whether it is allowed
// depends on the option's flags, which Read checks afterwards.
void Amounts(JsonFields& f, const char* key, int max, std::vector<int>& out) {
  const json& list = f.Array(key);
  out.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    const json& v = list[i];
    const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
    if (!v.is_number_integer()) f.Fail(at, "must be a whole number");
    // The range is checked in the wide type, so the cast to int below cannot change a value.
    const long long n = v.get<long long>();
    if (n < 1 || n > max) f.Fail(at, "is out of range [1, " + std::to_string(max) + "]");
    out.push_back(static_cast<int>(n));
  }
}

// Stops by exception at the first fault and can leave option half filled, so ReadUnlockOption
// gives it a temporary.
void Read(const std::string& file, const json& object, const std::string& field, UnlockOption& option) {
  JsonFields f(file, object, field.empty() ? "" : field + ".");
  std::string pay;
  f.String("payType", pay, true);
  if (pay == "Cash")
    option.payType = PayType::Cash;
  else if (pay == "Gold")
    option.payType = PayType::Gold;
  else
    f.Fail("payType", "\"" + pay + "\" is not one of Cash, Gold");
  // The pay type has to be read first, since it selects the upper limit for the cost.
  f.Int("unlockCost", option.unlockCost, 1, option.payType == PayType::Gold ? Data::GameData::MAX_GOLD
                                                                             : Data::GameData::MAX_CASH, true);
  Bool(f, "canUnlockVehicles", option.canUnlockVehicles);
  Bool(f, "canUnlockCustomParts", option.canUnlockCustomParts);
  Bool(f, "canUnlockColors", option.canUnlockColors);
  Bool(f, "canUnlockCash", option.canUnlockCash);
  Bool(f, "canUnlockGold", option.canUnlockGold);
  Amounts(f, "unlockableCashValues", Data::GameData::MAX_CASH, option.unlockableCashValues);
  Amounts(f, "unlockableGoldValues", Data::GameData::MAX_GOLD, option.unlockableGoldValues);
  // Whatever else is left, a slot can always fall back on an amount: the list it falls back on must
  // hold something (cash unless only gold is allowed).
  if (option.MayYieldCashAmount() && option.unlockableCashValues.empty())
    f.Fail("unlockableCashValues",
           option.canUnlockCash ? "an option that yields cash needs cash amounts"
                                : "is the fallback of an option that yields neither cash nor gold, and is empty");
  if (option.MayYieldGoldAmount() && option.unlockableGoldValues.empty())
    f.Fail("unlockableGoldValues", "an option that yields gold needs gold amounts");
  const json& rarities = f.Array("unlockableRarities");
  option.unlockableRarities.clear();
  // A name's position here is used as the index into Rarities(), so the two lists must keep the
  // same order.
  const auto& names = FleetSkins::RarityNames();
  for (size_t i = 0; i < rarities.size(); ++i) {
    const std::string at = "unlockableRarities[" + std::to_string(i) + "]";
    if (!rarities[i].is_string()) f.Fail(at, "must be a rarity's name");
    const std::string name = rarities[i].get<std::string>();
    size_t r = 0;
    while (r < names.size() && names[r] != name) ++r;
    if (r == names.size()) f.Fail(at, "\"" + name + "\" is not a rarity");
    option.unlockableRarities.push_back(FleetSkins::Rarities()[r]);
  }
  if (option.canUnlockCustomParts && option.unlockableRarities.empty())
    f.Fail("unlockableRarities", "an option that yields parts needs at least one rarity");
  f.Done();
  // Made once, on the first option that passes the checks above, and shared by every option read
  // later.
  static const SpritePtr cash = GarageIcons::Coloured(GarageIcons::Icon::Cash, Color::Hex(0x3DDC84));
  static const SpritePtr gold = GarageIcons::Coloured(GarageIcons::Icon::Gold, Color::Hex(0xFFC83D));
  option.cashSprite = cash;
  option.goldSprite = gold;
}

struct State {
  bool attempted = false, ok = false;
  std::string error;
  UnlockOption cash, gold;
};
State& Options() {
  static State s;
  return s;
}

}  // namespace

// The caller's option changes only on success; after a fault it keeps its old contents and error
// holds the message.
bool ReadUnlockOption(const std::string& file, const json& object, const std::string& field, UnlockOption& option,
                      std::string& error) {
  try {
    UnlockOption read;
    Read(file, object, field, read);
    option = std::move(read);
  } catch (const ContentFault& f) {
    error = f.message;
    return false;
  }
  return true;
}

bool LoadUnlockOptions(const std::string& root, std::string& error) {
  State& s = Options();
  if (!s.attempted) {
    // Set before anything can fail, so a failed load is not retried and a later call with another
    // root gets the first result.
    s.attempted = true;
    const fs::path path = fs::path(root) / UNLOCK_OPTIONS_FILE;
    const std::string file = path.string();
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size > MAX_FILE_BYTES) {
      s.error = file + ": cannot be read or is too large";
    } else {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      // With exceptions switched off, malformed text comes back as a discarded value, tested
      // below.
      const json j = json::parse(text.str(), nullptr, false);
      if (j.is_discarded() || !j.is_object()) {
        s.error = file + ": is not a valid JSON object";
      } else if (!j.contains("cash") || !j.contains("gold")) {
        s.error = file + ": field \"" + (j.contains("cash") ? "gold" : "cash") + "\": missing";
      } else if (j.size() != 2) {
        // Both names are known to be present by now, so any size other than 2 means an extra
        // field.
        s.error = file + ": only the fields \"cash\" and \"gold\" are known";
      } else {
        // The && skips the gold offer when the cash offer has failed, so the error kept is the
        // first one.
        s.ok = ReadUnlockOption(file, j["cash"], "cash", s.cash, s.error) &&
               ReadUnlockOption(file, j["gold"], "gold", s.gold, s.error);
        // ReadUnlockOption accepts either pay type in either place, so a "cash" object with
        // payType "Gold" gets this far and is refused here.
        if (s.ok && s.cash.payType != PayType::Cash) {
          s.ok = false;
          s.error = file + ": field \"cash.payType\": the cash offer is paid in cash";
        }
        if (s.ok && s.gold.payType != PayType::Gold) {
          s.ok = false;
          s.error = file + ": field \"gold.payType\": the gold offer is paid in gold";
        }
      }
    }
  }
  error = s.error;
  return s.ok;
}

const UnlockOption& CashUnlockOption() { return Options().cash; }
const UnlockOption& GoldUnlockOption() { return Options().gold; }

}  // namespace Korvane::Content
