/*
 * Turns a GameData graph into indented JSON text and turns such text back into a GameData. Dumping
 * walks the graph once and builds the tree in the order the members are to appear. Reading parses
 * the text into a tree, then walks it with Members, which hands the values it finds to small
 * lambdas that convert them and store them through SaveBuilder. A converter that meets a bad value
 * throws Invalid with the path of that value, and GameDataFromJson turns this into a null result
 * and a message. List shapes must be applied after the elements, because adding elements changes
 * both numbers.
 */
#include "game/savedata/SaveJson.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/savedata/SaveBuilder.h"
#include "game/savedata/SaveText.h"

namespace Korvane::Data {
namespace {

using Json = nlohmann::ordered_json;

// Object writes this member first. On reading it may be left out, but when present it must name
// the class expected at that place.
constexpr const char* kClassKey = "$class";

// The shortest decimal that reads back as the same float, so that 0.1f shows as 0.1.
// A NaN other than the usual one keeps its bits, as "NaN(0xffc00000)".
Json Float(float f) {
  if (std::isnan(f)) {
    // A NaN compares unequal even to itself, so the usual one can only be recognised by its bit
    // pattern.
    const auto bits = std::bit_cast<uint32_t>(f);
    if (bits == std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN())) return "NaN";
    // The text is 15 characters: "NaN(0x", eight hex digits and ")". ToFloat checks for exactly
    // that length, so the two must change together.
    char text[24];
    std::snprintf(text, sizeof text, "NaN(0x%08x)", static_cast<unsigned>(bits));
    return text;
  }
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // The JSON tree holds doubles. Converting 0.1f straight to a double would print as
  // 0.10000000149011612; going through the shortest float text stores the double nearest to 0.1,
  // which prints as 0.1.
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
  return std::stod(std::string(buffer, end));
}

// What the values alone do not say about a list and the file keeps: the length of its backing array
// and its modification counter. Kept so that a dump packs back to the same bytes.
constexpr const char* kListsKey = "$lists";

// ListShapes::On reads these two members back under the same names.
template <class T>
Json Shape(const SaveList<T>& list) {
  Json o = Json::object();
  o["capacity"] = list.Capacity();
  o["version"] = list.Version();
  return o;
}

Json IntList(const SaveList<int32_t>& list) {
  Json out = Json::array();
  for (int32_t v : list) out.push_back(v);
  return out;
}

// The ordered JSON type keeps members in the order they are added, so the class name heads the
// object in the text.
Json Object(const char* className) {
  Json o = Json::object();
  o[kClassKey] = className;
  return o;
}

// A value quoted in a message, as JSON in printable ASCII (control characters as \u escapes), cut
// short when long.
std::string Shown(const Json& j) {
  constexpr size_t kShown = 80;
  std::string text;
  // Invalid UTF-8 is replaced rather than thrown on, so building a message cannot itself fail over
  // bad text. The dump leaves 0x7f as it is, hence the escape by hand.
  for (char c : j.dump(-1, ' ', true, Json::error_handler_t::replace))
    text += c == 0x7f ? std::string("\\u007f") : std::string(1, c);
  // The text is pure ASCII by now, so cutting at a byte count cannot split a character.
  if (text.size() > kShown) text = text.substr(0, kShown) + "...";
  return text;
}

// Reading: a failure carries the path of the value it is about.
struct Invalid : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Throw(const std::string& where, const std::string& what) { throw Invalid(where + ": " + what); }

int32_t ToInt(const Json& j, const std::string& where) {
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(v);
  }
  if (j.is_number_unsigned() && j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    return static_cast<int32_t>(j.get<uint64_t>());
  Throw(where, "expected a whole number from -2147483648 to 2147483647, found " + Shown(j));
}

// The inverse of Float: takes a JSON number, or one of the strings Float writes for values that
// JSON numbers cannot express.
float ToFloat(const Json& j, const std::string& where) {
  if (j.is_number()) {
    // The decimal is read as a float directly: through the double, a decimal close to halfway between
    // two floats can round the wrong way (7.038531e-26). A decimal that rounds to a finite float is
    // that float, 3.4028235e+38 (printed for the largest float, and just above it) included; only
    // what rounds to infinity is refused, which "Infinity" alone asks for.
    const double d = j.get<double>();
    // The shortest text of a double needs at most 24 characters, so 32 are enough.
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, d).ptr;
    float f = 0;
    const auto [ptr, ec] = std::from_chars(text, end, f);
    // from_chars reports the same error for a number too large and for one too small, and the
    // magnitude tells them apart: 1e-60 becomes 0 and -1e-60 becomes -0, while 1e39 goes on to the
    // refusal below.
    if (std::isfinite(d) && ec == std::errc::result_out_of_range && std::fabs(d) < 1)
      return std::signbit(d) ? -0.f : 0.f;                 // below the smallest float
    // The largest float is 0x1.fffffep127 and the next step up would be 2^128; this is the
    // midpoint between them.
    constexpr double kHalfwayToInfinity = 0x1.ffffffp127;  // rounds to even: to infinity
    if (!(std::fabs(d) < kHalfwayToInfinity) || ec != std::errc() || ptr != end || !std::isfinite(f))
      Throw(where, "the number " + Shown(j) + " is out of a float's range");
    return f;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    // Characters 6 to 13 are the hex digits, between the six of "NaN(0x" and the closing bracket.
    if (s.size() == 15 && s.starts_with("NaN(0x") && s.back() == ')') {
      uint32_t bits = 0;
      auto [end, ec] = std::from_chars(s.data() + 6, s.data() + 14, bits, 16);
      const float f = std::bit_cast<float>(bits);
      // All eight digits must have been used, and the bits must really be a NaN: "NaN(0x3f800000)"
      // holds the bits of 1.0 and falls through to the refusal.
      if (ec == std::errc() && end == s.data() + 14 && std::isnan(f)) return f;
    }
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  Throw(where, "expected a number, found " + Shown(j));
}

// Numbers and strings are not converted, so 1 or "true" is refused.
bool ToBool(const Json& j, const std::string& where) {
  if (!j.is_boolean()) Throw(where, "expected true or false, found " + Shown(j));
  return j.get<bool>();
}

// Walks the members of a JSON object against a class: unknown names are refused, and every known
// member found is handed to its reader.
class Members {
 public:
  Members(const Json& j, const std::string& where, const char* className) : j_(j), where_(where) {
    if (!j.is_object()) Throw(where, std::string("expected a ") + className + " object, found " + Shown(j));
    // A missing class name is accepted, so text written by hand need not carry it.
    if (auto it = j.find(kClassKey); it != j.end() && *it != className)
      Throw(where, std::string("expected class ") + className + ", found " + Shown(*it));
    className_ = className;
  }
  // The reader runs at once, inside this call, so members are read in the order of the On calls
  // and not in the order of the text. Callers rely on this to read "$lists" after the lists it
  // describes. A member that is absent calls nothing, which leaves the target at its starting
  // value.
  template <class Read>
  Members& On(const char* name, Read read) {
    // The name is recorded even when the member is absent, because Done compares against the whole
    // set.
    known_.push_back(name);
    if (auto it = j_.find(name); it != j_.end()) read(*it, Path(name));
    return *this;
  }
  // Belongs at the end of the chain: a member whose On call has not yet run would be reported here
  // as unknown.
  void Done() const {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      if (it.key() == kClassKey) continue;
      bool ok = false;
      for (const char* k : known_) ok = ok || it.key() == k;
      if (!ok) Throw(where_, std::string(className_) + " has no member " + Quoted(it.key()));
    }
  }
  // The root has an empty path, so its members read "money" and not ".money"; deeper ones read
  // like "soundSettings.musicVolume".
  std::string Path(const char* name) const { return where_.empty() ? name : where_ + "." + name; }

 private:
  // Held by reference: the JSON value must outlive this object.
  const Json& j_;
  std::string where_;
  const char* className_ = "";
  // Holds the pointers passed to On, not copies, so those names must stay alive until Done has
  // run.
  std::vector<const char*> known_;
};

// The "$lists" member: for each named list, its array length and counter. Read after the lists.
class ListShapes {
 public:
  template <class T>
  ListShapes& On(const char* name, SaveList<T>& list) {
    names_.push_back(name);
    if (j_) {
      if (auto it = j_->find(name); it != j_->end()) {
        const std::string where = where_ + "." + name;
        // A shape may leave out either number. For a list of five elements, {"version": 7} gives
        // capacity 0 here, which SetShape grows to 4 and then 8, and sets the counter to 7.
        int32_t capacity = 0, version = 0;
        Members(*it, where, "list shape")
            .On("capacity", [&](const Json& v, const std::string& w) { capacity = ToInt(v, w); })
            .On("version", [&](const Json& v, const std::string& w) { version = ToInt(v, w); })
            .Done();
        if (capacity < 0) Throw(where + ".capacity", "a list's capacity cannot be negative");
        // Changes the two numbers and leaves the elements alone. A list with no entry under
        // "$lists" keeps the capacity and counter that filling it produced.
        list.SetShape(capacity, version);
      }
    }
    return *this;
  }
  void Done() const {
    if (!j_) return;
    for (auto it = j_->begin(); it != j_->end(); ++it) {
      bool ok = false;
      for (const char* k : names_) ok = ok || it.key() == k;
      if (!ok) Throw(where_, "there is no list " + Quoted(it.key()));
    }
  }
  ListShapes(const Json* j, std::string where) : j_(j), where_(std::move(where)) {
    if (j_ && !j_->is_object()) Throw(where_, "expected an object, found " + Shown(*j_));
  }

 private:
  // May be null, meaning that no shapes were given: On then just records names and Done has
  // nothing to check.
  const Json* j_;
  std::string where_;
  std::vector<const char*> names_;
};

// Replaces the contents of out. An error names the element, as in "unlockedColorIds[2]".
void ReadIntList(const Json& j, const std::string& where, SaveList<int32_t>& out) {
  if (!j.is_array()) Throw(where, "expected a list, found " + Shown(j));
  // Clear and each Add raise the modification counter, so the stored counter has to be set after
  // this, by ListShapes.
  out.Clear();
  for (size_t i = 0; i < j.size(); ++i) out.Add(ToInt(j[i], where + "[" + std::to_string(i) + "]"));
}

// Starts from a new status and overwrites what the text holds, so members left out keep the values
// of a new vehicle.
std::unique_ptr<VehicleStatus> ReadVehicle(const Json& j, const std::string& where) {
  auto status = SaveBuilder::NewVehicleStatus();
  VisualDamage& damage = status->VisualDamage();
  VisualSkin& skin = status->VisualSkin();
  Members(j, where, "VehicleStatus")
      .On("id", [&](const Json& v, const std::string& w) { SaveBuilder::Id(*status) = ToInt(v, w); })
      .On("unlocked", [&](const Json& v, const std::string& w) { status->unlocked = ToBool(v, w); })
      .On("visualDamage",
          [&](const Json& v, const std::string& w) {
            Members(v, w, "VisualDamage")
                .On("frontLeftWheelDamaged",
                    [&](const Json& b, const std::string& p) { SaveBuilder::FrontLeft(damage) = ToBool(b, p); })
                .On("frontRightWheelDamaged",
                    [&](const Json& b, const std::string& p) { SaveBuilder::FrontRight(damage) = ToBool(b, p); })
                .On("backLeftWheelDamaged",
                    [&](const Json& b, const std::string& p) { SaveBuilder::BackLeft(damage) = ToBool(b, p); })
                .On("backRightWheelDamaged",
                    [&](const Json& b, const std::string& p) { SaveBuilder::BackRight(damage) = ToBool(b, p); })
                .On("body",
                    [&](const Json& b, const std::string& p) {
                      if (!b.is_array()) Throw(p, "expected a list, found " + Shown(b));
                      auto& body = SaveBuilder::Body(damage);
                      // The listed amounts replace whatever a new status starts with; without this
                      // they would be appended to it.
                      body.clear();
                      for (size_t i = 0; i < b.size(); ++i)
                        body.push_back(ToFloat(b[i], p + "[" + std::to_string(i) + "]"));
                    })
                .Done();
          })
      .On("visualSkin",
          [&](const Json& v, const std::string& w) {
            Members members(v, w, "VisualSkin");
            // The lambda captures i by reference, which works because On calls it before the loop
            // moves on.
            for (int i = 0; i < VisualSkin::kSavedIdCount; ++i)
              members.On(VisualSkin::SavedIdNames()[static_cast<size_t>(i)],
                         [&](const Json& id, const std::string& p) { SaveBuilder::SkinId(skin, i) = ToInt(id, p); });
            members.Done();
          })
      .On("unlockedPaintJobIds",
          [&](const Json& v, const std::string& w) { ReadIntList(v, w, SaveBuilder::PaintJobIds(*status)); })
      .On("unlockedDecalIds",
          [&](const Json& v, const std::string& w) { ReadIntList(v, w, SaveBuilder::DecalIds(*status)); })
      .On("unlockedWheelIds",
          [&](const Json& v, const std::string& w) { ReadIntList(v, w, SaveBuilder::WheelIds(*status)); })
      .On(kListsKey,
          [&](const Json& v, const std::string& w) {
            // Comes after the three lists in the chain: filling them later would change the
            // capacity and counter set here.
            ListShapes(&v, w)
                .On("unlockedPaintJobIds", SaveBuilder::PaintJobIds(*status))
                .On("unlockedDecalIds", SaveBuilder::DecalIds(*status))
                .On("unlockedWheelIds", SaveBuilder::WheelIds(*status))
                .Done();
          })
      .Done();
  return status;
}

// The values are gathered first because NewLevelData takes them together; one that is left out
// counts as 0.
std::unique_ptr<LevelData> ReadLevel(const Json& j, const std::string& where) {
  int32_t id = 0, score = 0;
  float distance = 0;
  Members(j, where, "LevelData")
      .On("id", [&](const Json& v, const std::string& w) { id = ToInt(v, w); })
      .On("farthestDistance", [&](const Json& v, const std::string& w) { distance = ToFloat(v, w); })
      .On("highestScore", [&](const Json& v, const std::string& w) { score = ToInt(v, w); })
      .Done();
  return SaveBuilder::NewLevelData(id, distance, score);
}

// Writes into an existing slot, so members left out keep the value the slot already has.
void ReadTask(const Json& j, const std::string& where, TaskData& t) {
  Members(j, where, "TaskData")
      .On("id", [&](const Json& v, const std::string& w) { t.id = ToInt(v, w); })
      .On("variantId", [&](const Json& v, const std::string& w) { t.variantId = ToInt(v, w); })
      .On("count", [&](const Json& v, const std::string& w) { t.count = ToInt(v, w); })
      .On("time", [&](const Json& v, const std::string& w) { t.time = ToFloat(v, w); })
      .Done();
}

}  // namespace

std::string GameDataToJson(const GameData& data) {
  Json root = Object("Korvane.Data.GameData");
  root["money"] = data.Money();
  root["gold"] = data.Gold();
  root["currentVehicleId"] = data.CurrentVehicleId();
  root["currentLevelId"] = data.CurrentLevelId();
  Json sound = Object("SoundSettings");
  sound["masterVolume"] = Float(data.SoundSettings().masterVolume);
  sound["musicVolume"] = Float(data.SoundSettings().musicVolume);
  sound["sfxVolume"] = Float(data.SoundSettings().sfxVolume);
  root["soundSettings"] = sound;
  Json vehicles = Json::array();
  for (const auto& status : data.AllPlayableVehicles()) {
    // Empty entries are skipped, as is done for levels below, so the indexes in the dump count
    // just the entries that were written.
    if (!status) continue;
    Json v = Object("VehicleStatus");
    v["id"] = status->Id();
    v["unlocked"] = status->unlocked;
    const VisualDamage& damage = status->VisualDamage();
    Json d = Object("VisualDamage");
    d["frontLeftWheelDamaged"] = damage.GetWheelDamaged(WheelIndex::FrontLeft);
    d["frontRightWheelDamaged"] = damage.GetWheelDamaged(WheelIndex::FrontRight);
    d["backLeftWheelDamaged"] = damage.GetWheelDamaged(WheelIndex::BackLeft);
    d["backRightWheelDamaged"] = damage.GetWheelDamaged(WheelIndex::BackRight);
    Json body = Json::array();
    for (float f : damage.Body()) body.push_back(Float(f));
    d["body"] = body;
    v["visualDamage"] = d;
    Json skin = Object("VisualSkin");
    // Reading uses the same name table and the same index, so both directions agree on which name
    // stands for which id.
    for (int i = 0; i < VisualSkin::kSavedIdCount; ++i)
      skin[VisualSkin::SavedIdNames()[static_cast<size_t>(i)]] = SaveBuilder::SkinId(status->VisualSkin(), i);
    v["visualSkin"] = skin;
    v["unlockedPaintJobIds"] = IntList(status->UnlockedPaintJobIds());
    v["unlockedDecalIds"] = IntList(status->UnlockedDecalIds());
    v["unlockedWheelIds"] = IntList(status->UnlockedWheelIds());
    // Braces around pairs that start with a string build a JSON object here, not an array of
    // arrays.
    v[kListsKey] = {{"unlockedPaintJobIds", Shape(status->UnlockedPaintJobIds())},
                    {"unlockedDecalIds", Shape(status->UnlockedDecalIds())},
                    {"unlockedWheelIds", Shape(status->UnlockedWheelIds())}};
    vehicles.push_back(v);
  }
  root["allPlayableVehicles"] = vehicles;
  root["unlockedColorIds"] = IntList(data.UnlockedColorIds());
  Json levels = Json::array();
  for (const auto& record : data.AllLevelData()) {
    if (!record) continue;
    Json l = Object("LevelData");
    l["id"] = record->Id();
    l["farthestDistance"] = Float(record->FarthestDistance());
    l["highestScore"] = record->HighestScore();
    levels.push_back(l);
  }
  root["levelData"] = levels;
  Json tasks = Json::array();
  // The number of task slots is fixed, so they have no capacity or counter to record under
  // "$lists".
  for (const TaskData& t : data.TaskData()) {
    Json o = Object("TaskData");
    o["id"] = t.id;
    o["variantId"] = t.variantId;
    o["count"] = t.count;
    o["time"] = Float(t.time);
    tasks.push_back(o);
  }
  root["taskData"] = tasks;
  root[kListsKey] = {{"allPlayableVehicles", Shape(data.AllPlayableVehicles())},
                     {"unlockedColorIds", Shape(data.UnlockedColorIds())},
                     {"levelData", Shape(data.AllLevelData())}};
  return root.dump(2) + "\n";
}

// Sets error only when it returns null. Parsing errors and errors about the content are caught
// separately, the latter carrying a path such as "allPlayableVehicles[2].visualDamage.body[0]".
std::unique_ptr<GameData> GameDataFromJson(std::string_view text, std::string& error) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    error = "not JSON: " + Escaped(e.what());
    return nullptr;
  }
  // A fresh game is the starting point, and the text overwrites the members it mentions.
  auto data = std::make_unique<GameData>();
  try {
    Members(root, "", "Korvane.Data.GameData")
        .On("money", [&](const Json& v, const std::string& w) { SaveBuilder::Money(*data) = ToInt(v, w); })
        .On("gold", [&](const Json& v, const std::string& w) { SaveBuilder::Gold(*data) = ToInt(v, w); })
        .On("currentVehicleId",
            [&](const Json& v, const std::string& w) { SaveBuilder::CurrentVehicleId(*data) = ToInt(v, w); })
        .On("currentLevelId",
            [&](const Json& v, const std::string& w) { SaveBuilder::CurrentLevelId(*data) = ToInt(v, w); })
        .On("soundSettings",
            [&](const Json& v, const std::string& w) {
              SoundSettings& s = data->SoundSettings();
              Members(v, w, "SoundSettings")
                  .On("masterVolume", [&](const Json& f, const std::string& p) { s.masterVolume = ToFloat(f, p); })
                  .On("musicVolume", [&](const Json& f, const std::string& p) { s.musicVolume = ToFloat(f, p); })
                  .On("sfxVolume", [&](const Json& f, const std::string& p) { s.sfxVolume = ToFloat(f, p); })
                  .Done();
            })
        .On("allPlayableVehicles",
            [&](const Json& v, const std::string& w) {
              if (!v.is_array()) Throw(w, "expected a list, found " + Shown(v));
              for (size_t i = 0; i < v.size(); ++i)
                SaveBuilder::Vehicles(*data).Add(ReadVehicle(v[i], w + "[" + std::to_string(i) + "]"));
            })
        .On("unlockedColorIds",
            [&](const Json& v, const std::string& w) { ReadIntList(v, w, SaveBuilder::ColorIds(*data)); })
        .On("levelData",
            [&](const Json& v, const std::string& w) {
              if (!v.is_array()) Throw(w, "expected a list, found " + Shown(v));
              for (size_t i = 0; i < v.size(); ++i)
                SaveBuilder::Levels(*data).Add(ReadLevel(v[i], w + "[" + std::to_string(i) + "]"));
            })
        .On("taskData",
            [&](const Json& v, const std::string& w) {
              // The bound keeps the index below within the slots. A shorter list is accepted and
              // leaves the later slots fresh.
              if (!v.is_array() || v.size() > GameData::kTaskSlotCount)
                Throw(w, "expected a list of at most 3 task slots, found " + Shown(v));
              for (size_t i = 0; i < v.size(); ++i)
                ReadTask(v[i], w + "[" + std::to_string(i) + "]", data->TaskData()[i]);
            })
        .On(kListsKey,
            [&](const Json& v, const std::string& w) {
              // Last in the chain, once the vehicles, colours and levels have been added.
              ListShapes(&v, w)
                  .On("allPlayableVehicles", SaveBuilder::Vehicles(*data))
                  .On("unlockedColorIds", SaveBuilder::ColorIds(*data))
                  .On("levelData", SaveBuilder::Levels(*data))
                  .Done();
            })
        .Done();
  } catch (const Invalid& e) {
    error = e.what();
    // The partly filled game is released here, so a caller gets a complete result or none.
    return nullptr;
  }
  return data;
}

}  // namespace Korvane::Data
