/*
 * Reads the game's JSON records into the level database and the game scene's settings, and keeps
 * the result for the whole process. LoadGameContent registers the templates first, then a Loader
 * reads spawn records, phases, levels and level groups in that order, because each step looks up
 * names from earlier ones. The field readers check types, ranges and unknown keys and throw a
 * Fault at the first problem, which the load functions turn into an error text and false. An
 * absent field keeps the record's default unless a reader demands it. ScaleTraffic changes the
 * loaded values in place.
 */
#include "content/records/LevelContent.h"

#include "content/garage/Fleet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/abilities/AbilityTemplates.h"
#include "content/laneobjects/LaneObjectTemplates.h"
#include "content/tasks/TaskContent.h"
#include "content/garage/UnlockContent.h"
#include "content/road/RoadTemplates.h"
#include "content/vehicles/TrafficCars.h"
#include "content/vehicles/TrafficColors.h"
#include "game/abilities/AbilityCatalog.h"
#include "game/core/TemplateRegistry.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/skins/VehicleColorPreset.h"

namespace Korvane::Content {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;  // far above any record; guards against a wrong file
// Also marks an open side of a range: Range leaves a bound of this size out of its message.
constexpr float FMAX = std::numeric_limits<float>::max();

// Stops the load at the first fault; never leaves Load.
struct Fault {
  std::string message;
};

// The integer test comes before the number test because is_number also holds for integers.
// Booleans and strings reach the last line and take the library's own type name.
std::string TypeName(const json& v) {
  if (v.is_number_integer() || v.is_number_unsigned()) return "an integer";
  if (v.is_number()) return "a number";
  if (v.is_array()) return "an array";
  if (v.is_object()) return "an object";
  if (v.is_null()) return "null";
  return std::string("a ") + v.type_name();
}

std::string Quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

// Stream formatting keeps messages short: 0.5 prints as 0.5, where std::to_string would give
// 0.500000.
std::string Num(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

template <class E>
struct EnumNames {
  // Searched from front to back, and listed in this order when a message names the allowed values.
  std::vector<std::pair<const char*, E>> names;
};
const EnumNames<Flow> FLOW_NAMES{{{"Positive", Flow::Positive}, {"Negative", Flow::Negative}, {"Random", Flow::Random}}};
const EnumNames<BendMode> BEND_MODE_NAMES{{{"Fixed", BendMode::Fixed}, {"Sequential", BendMode::Sequential}}};
const EnumNames<SpawnOption> SPAWN_OPTION_NAMES{{{"Random", SpawnOption::Random}, {"Fixed", SpawnOption::Fixed}}};
const EnumNames<SpawnLevel> SPAWN_LEVEL_NAMES{{{"Air", SpawnLevel::Air}, {"Ground", SpawnLevel::Ground}}};

// Reads the fields of one JSON object into a record, checking type and range, and remembers which
// keys were read so that anything left over is reported as an unknown field.
class Fields {
 public:
  // Keeps references to the file name and the object, so both must outlive the reader. The prefix
  // is the path to a nested object, such as "cameraRig.", and goes before each key in messages.
  Fields(const std::string& file, const json& object, std::string prefix = "")
      : file_(file), object_(object), prefix_(std::move(prefix)) {
    if (!object_.is_object()) Fail("", "must be an object, not " + TypeName(object_));
  }

  // Being noreturn, it lets callers use a value right after a failed check, and lets ReadEnum end
  // without a return. With no prefix and no key the message speaks of the file as a whole.
  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    std::string field = prefix_ + key;
    if (field.empty()) throw Fault{file_ + ": " + problem};
    throw Fault{file_ + ": field " + Quote(field) + ": " + problem};
  }

  // Marks the key as known even when it is absent, and returns null in that case. The typed
  // readers then leave their output alone, which is how a record keeps its default. Asking twice
  // for the same key does no harm.
  const json* Get(const char* key) {
    known_.insert(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  void Float(const char* key, float& out, float min = -FMAX, float max = FMAX) {
    const json* v = Get(key);
    if (!v) return;
    out = ReadFloat(key, *v, min, max);
  }

  // The limits are checked on the double, before narrowing: 1e39 fails even with the default
  // limits instead of becoming an infinite float. The key comes as text so that list elements can
  // be named by index.
  float ReadFloat(const std::string& key, const json& v, float min, float max) const {
    if (!v.is_number()) Fail(key, "must be a number, not " + TypeName(v));
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max) Fail(key, Range(d, min, max));
    return static_cast<float>(d);
  }

  // Only numbers written as integers pass; 5.0 is stored as a floating value and refused. The
  // upper limit must not be negative, since the unsigned comparison below would turn it into a
  // huge number.
  void Int(const char* key, int& out, int min, int max) {
    const json* v = Get(key);
    if (!v) return;
    if (!v->is_number_integer() && !v->is_number_unsigned()) Fail(key, "must be an integer, not " + TypeName(*v));
    // Unsigned values above the signed range read as negative; take them as out of range.
    if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(max)) Fail(key, Range(v->get<double>(), min, max));
    // The value now fits 64 signed bits, and the check against two int limits makes the final cast
    // exact.
    const int64_t i = v->get<int64_t>();
    if (i < min || i > max) Fail(key, Range(static_cast<double>(i), min, max));
    out = static_cast<int>(i);
  }

  void Bool(const char* key, bool& out) {
    const json* v = Get(key);
    if (!v) return;
    if (!v->is_boolean()) Fail(key, "must be true or false, not " + TypeName(*v));
    out = v->get<bool>();
  }

  template <class E>
  void Enum(const char* key, E& out, const EnumNames<E>& names) {
    const json* v = Get(key);
    if (!v) return;
    out = ReadEnum(key, *v, names);
  }

  // Matches the whole name with its case, so "fixed" is not "Fixed". The list of allowed names is
  // built first because both failure messages need it.
  template <class E>
  E ReadEnum(const std::string& key, const json& v, const EnumNames<E>& names) const {
    std::string allowed;
    for (auto& [name, value] : names.names) allowed += (allowed.empty() ? "" : ", ") + Quote(name);
    if (!v.is_string()) Fail(key, "must be one of " + allowed + ", not " + TypeName(v));
    const std::string s = v.get<std::string>();
    for (auto& [name, value] : names.names)
      if (s == name) return value;
    Fail(key, Quote(s) + " is not one of " + allowed);
  }

  // An absent key keeps the default, while an explicit null clears the reference. Names are looked
  // up at once, so the templates must be registered before any record is read.
  void TemplateRef(const char* key, const Template*& out) {
    const json* v = Get(key);
    if (!v) return;
    if (v->is_null()) {
      out = nullptr;
      return;
    }
    if (!v->is_string()) Fail(key, "must be a template name, not " + TypeName(*v));
    const std::string name = v->get<std::string>();
    out = TemplateRegistry::Find(name);
    if (!out) Fail(key, "unknown template " + Quote(name));
  }

  void Vector(const char* key, Vector3& out) {
    const json* v = Get(key);
    if (!v) return;
    if (!v->is_array() || v->size() != 3) Fail(key, "must be an array of three numbers");
    // Each element is read under its own name, so a fault in the second one is reported as, for
    // example, startRotation[1].
    for (int i = 0; i < 3; ++i) out[i] = ReadFloat(std::string(key) + "[" + std::to_string(i) + "]", (*v)[i], -FMAX, FMAX);
  }

  void FloatList(const char* key, std::vector<float>& out, float min, float max) {
    const json* v = Get(key);
    if (!v) return;
    if (!v->is_array()) Fail(key, "must be an array of numbers, not " + TypeName(*v));
    // A given list replaces the default instead of adding to it. An empty array is accepted here;
    // a caller that needs an element checks for that afterwards.
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) out.push_back(ReadFloat(Indexed(key, i), (*v)[i], min, max));
  }

  // A list of record names, each resolved by `find`; `what` names the kind of record in messages.
  template <class T>
  void Refs(const char* key, std::vector<T*>& out, const char* what, const std::function<T*(const std::string&)>& find) {
    // The output holds plain pointers to records owned elsewhere, in the order of the file, with
    // repeated names kept as repeated entries. Since each name is resolved here, the records it
    // refers to must already be loaded.
    const json* v = Get(key);
    if (!v) return;
    if (!v->is_array()) Fail(key, std::string("must be an array of ") + what + " names, not " + TypeName(*v));
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
      const json& e = (*v)[i];
      if (!e.is_string()) Fail(Indexed(key, i), std::string("must be ") + what + " name, not " + TypeName(e));
      T* record = find(e.get<std::string>());
      if (!record) Fail(Indexed(key, i), std::string("unknown ") + what + " " + Quote(e.get<std::string>()));
      out.push_back(record);
    }
  }

  WorldBend ReadBend(const std::string& key, const json& v) const {
    // A nested reader has its own set of known keys, so a stray key inside the bend is caught by
    // its own Done. The prefix grows with the depth: a fault in the third bend of a sequence names
    // worldBendSequence[2].bendAmount.
    Fields f(file_, v, prefix_ + key + ".");
    float amount = 0, duration = 0;
    // Unlike most record fields, both parts of a bend must be given. These checks run before the
    // reads because Float passes over an absent key in silence.
    if (!f.Get("bendAmount")) f.Fail("bendAmount", "missing");
    if (!f.Get("bendDuration")) f.Fail("bendDuration", "missing");
    f.Float("bendAmount", amount);
    f.Float("bendDuration", duration, 0, FMAX);
    f.Done();
    return WorldBend(amount, duration);
  }

  void Bend(const char* key, WorldBend& out) {
    const json* v = Get(key);
    if (!v) return;
    out = ReadBend(key, *v);
  }

  void BendList(const char* key, std::vector<WorldBend>& out) {
    const json* v = Get(key);
    if (!v) return;
    if (!v->is_array()) Fail(key, "must be an array of bends, not " + TypeName(*v));
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) out.push_back(ReadBend(Indexed(key, i), (*v)[i]));
  }

  // Any key that no reader asked for is a fault: a misspelt field would otherwise be ignored.
  void Done() const {
    // Looks only at this object's own keys, and must run after the last read: a key read later
    // would be reported as unknown.
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (!known_.count(it.key())) Fail(it.key(), "unknown field");
  }

 private:
  static std::string Indexed(const std::string& key, size_t i) { return key + "[" + std::to_string(i) + "]"; }
  static std::string Range(double v, double min, double max) {
    // With limits 0 and 1, a value of 1.5 gives "1.5 is out of range [0, 1]"; with only a lower
    // limit of 0, -1 gives "-1 is out of range (at least 0)".
    std::string r = Num(v) + " is out of range";
    if (min > -FMAX && max < FMAX) return r + " [" + Num(min) + ", " + Num(max) + "]";
    if (min > -FMAX) return r + " (at least " + Num(min) + ")";
    if (max < FMAX) return r + " (at most " + Num(max) + ")";
    return r;
  }

  const std::string& file_;
  const json& object_;
  std::string prefix_;
  std::set<std::string> known_;
};

// One JSON file, read within bounds; a fault names the file.
json ParseFile(const fs::path& p) {
  const std::string file = p.string();
  std::error_code ec;
  // The size is checked before anything is allocated or read, so an oversized file costs no
  // memory.
  const std::uintmax_t size = fs::file_size(p, ec);
  if (ec) throw Fault{file + ": cannot be read: " + ec.message()};
  if (size > MAX_FILE_BYTES) throw Fault{file + ": too large (" + std::to_string(size) + " bytes)"};
  std::ifstream in(p, std::ios::binary);
  if (!in) throw Fault{file + ": cannot be opened"};
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // Catches a file that became shorter after it was measured, or a read that stopped early;
  // otherwise the tail of the text would be zero bytes.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) throw Fault{file + ": cannot be read whole"};
  try {
    // An empty file arrives as empty text, which is malformed JSON too. Exceptions of other types
    // pass through to the load functions, which catch std::exception.
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw Fault{file + ": malformed JSON: " + e.what()};
  }
}

// Every field of the game scene's settings must be given: the file is their one source.
void ReadGameScene(const std::string& file, const json& j, GameSceneSettings& s) {
  Fields f(file, j);
  // Tests for presence only; the typed reads below fetch the same keys again and check their
  // values.
  auto need = [](Fields& in, const char* key) {
    if (!in.Get(key)) in.Fail(key, "missing");
  };
  for (const char* key : {"mainTrafficSpawnOffset", "mainTrafficSpawnOffsetEnd", "roadGenerateOffset", "maxActiveTraffic",
                          "maxActiveChase", "minTrafficSpawnSpacing", "cameraRig"})
    need(f, key);
  f.Float("mainTrafficSpawnOffset", s.mainTrafficSpawnOffset, 0, FMAX);
  // Zero or negative, in contrast to the start offset above, which is zero or positive.
  f.Float("mainTrafficSpawnOffsetEnd", s.mainTrafficSpawnOffsetEnd, -FMAX, 0);
  f.Float("roadGenerateOffset", s.roadGenerateOffset, 0, FMAX);
  f.Int("maxActiveTraffic", s.maxActiveTraffic, 0, 1000);
  f.Int("maxActiveChase", s.maxActiveChase, 0, 1000);
  f.Float("minTrafficSpawnSpacing", s.minTrafficSpawnSpacing, 0, FMAX);
  // Get cannot return null here because the loop above has already demanded cameraRig. If it is
  // not an object, the constructor fails.
  Fields rig(file, *f.Get("cameraRig"), "cameraRig.");
  for (const char* key : {"fieldOfView", "pitch", "farClip", "offsetY", "offsetZ"}) need(rig, key);
  rig.Float("fieldOfView", s.cameraRig.fieldOfView, 1, 179);
  rig.Float("pitch", s.cameraRig.pitch, -90, 90);
  rig.Float("farClip", s.cameraRig.farClip, 1, FMAX);
  rig.Float("offsetY", s.cameraRig.offsetY);
  rig.Float("offsetZ", s.cameraRig.offsetZ);
  rig.Done();
  f.Done();
  // Compares two fields, so it has to wait until both are read. An offset of 300 with a farClip of
  // 250 fails; equal values pass.
  if (s.mainTrafficSpawnOffset > s.cameraRig.farClip)
    f.Fail("mainTrafficSpawnOffset", Num(s.mainTrafficSpawnOffset) + " is beyond cameraRig.farClip " +
                                         Num(s.cameraRig.farClip) + ": traffic would appear out of nothing");
}

// ---- records ----

void ReadSpawnInfo(Fields& f, SpawnInfo& s) {
  // The fields shared by the spawn records. The more specific readers call this with the same
  // Fields, so one Done at the end covers the keys of all layers.
  f.Float("spawnWeight", s.spawnWeight, 0, FMAX);
  f.Bool("overridePoolSize", s.overridePoolSize);
  f.Int("poolSize", s.poolSize, 0, 10000);
  f.TemplateRef("template", s.templateObject);
}

void ReadLaneObject(Fields& f, LaneObjectSpawnInfo& s) {
  ReadSpawnInfo(f, s);
  f.Enum("spawnOption", s.spawnOption, SPAWN_OPTION_NAMES);
  f.Bool("canSpawnInLane1", s.canSpawnInLane1);
  f.Bool("canSpawnInLane2", s.canSpawnInLane2);
  f.Bool("canSpawnInLane3", s.canSpawnInLane3);
  f.Bool("canSpawnInLane4", s.canSpawnInLane4);
  f.Bool("canSpawnInLane5", s.canSpawnInLane5);
  // No more random spawns may be asked for than there are lanes.
  f.Int("maxRandomSpawn", s.maxRandomSpawn, 0, LaneObjectSpawnInfo::LANE_COUNT);
  f.Bool("useSpawnRotation", s.useSpawnRotation);
  f.Bool("randomizeRotationX", s.randomizeRotationX);
  f.Bool("randomizeRotationY", s.randomizeRotationY);
  f.Bool("randomizeRotationZ", s.randomizeRotationZ);
  f.Float("minRotationRangeX", s.minRotationRangeX);
  f.Float("maxRotationRangeX", s.maxRotationRangeX);
  f.Float("minRotationRangeY", s.minRotationRangeY);
  f.Float("maxRotationRangeY", s.maxRotationRangeY);
  f.Float("minRotationRangeZ", s.minRotationRangeZ);
  f.Float("maxRotationRangeZ", s.maxRotationRangeZ);
  f.Vector("startRotation", s.startRotation);
}

void ReadPickup(Fields& f, PickupSpawnInfo& s) {
  ReadLaneObject(f, s);
  f.Float("groundLevelOffset", s.groundLevelOffset);
  f.Enum("spawnLevel", s.spawnLevel, SPAWN_LEVEL_NAMES);
}

// An ability pickup must give an ability that can be used: some time for a time ability, some
// uses for a count ability; and its player ability template must be an ability.
void CheckAbility(Fields& f, const AbilityPickupSpawnInfo& s) {
  // A record without a template passes, as the template may be left out or null. One with a
  // template must resolve to ability info, whose use type then decides which amount has to be
  // above zero.
  if (s.Template()) {
    const AbilityPickupInfo* info = AbilityCatalog::InfoOf(s.Template());
    if (!info) f.Fail("template", Quote(s.Template()->Name()) + " is not an ability pickup");
    // Written as a negated comparison so that a NaN time is refused as well.
    if (info->UseType() == UseType::Time && !(info->Time() > 0))
      f.Fail("template", Quote(s.Template()->Name()) + " gives a time ability with Time " + Num(info->Time()) +
                             "; it needs a Time above 0");
    if (info->UseType() == UseType::Count && info->Count() <= 0)
      f.Fail("template", Quote(s.Template()->Name()) + " gives a count ability with Count " +
                             std::to_string(info->Count()) + "; it needs a Count above 0");
  }
  if (s.PlayerAbilityTemplate() && !AbilityCatalog::InfoOf(s.PlayerAbilityTemplate()))
    f.Fail("playerAbilityTemplate", Quote(s.PlayerAbilityTemplate()->Name()) + " is not a player ability");
}

void ReadVehicle(Fields& f, VehicleSpawnInfo& s) {
  ReadSpawnInfo(f, s);
  f.Bool("canSpawnInLane1", s.canSpawnInLane1);
  f.Bool("canSpawnInLane2", s.canSpawnInLane2);
  f.Bool("canSpawnInLane3", s.canSpawnInLane3);
  f.Bool("canSpawnInLane4", s.canSpawnInLane4);
  f.Bool("canSpawnInLane5", s.canSpawnInLane5);
}

// Ties a folder under spawns to the reader of its records. The folder name is also the kind under
// which FindSpawnInfo later looks them up.
struct SpawnKind {
  const char* folder;
  std::function<std::unique_ptr<SpawnInfo>(Fields&)> read;
};

// Wraps a typed fill function so that readers of different record types fit one table. The record
// is created with its defaults before filling, so absent fields keep them, and it is returned as
// an owned SpawnInfo.
template <class T, class F>
SpawnKind Kind(const char* folder, F fill) {
  return SpawnKind{folder, [fill](Fields& f) {
                     auto s = std::make_unique<T>();
                     fill(f, *s);
                     return std::unique_ptr<SpawnInfo>(std::move(s));
                   }};
}

const std::vector<SpawnKind>& SpawnKinds() {
  // Built once, on first use. SpawnFinder picks records by these folder names and casts them to a
  // type, so a name and its type here must agree with the pairs used in ReadPhase and ReadLevel.
  static const std::vector<SpawnKind> kinds = {
      Kind<MainSpawnInfo>("main",
                          [](Fields& f, MainSpawnInfo& s) {
                            ReadSpawnInfo(f, s);
                            f.TemplateRef("startModuleCap", s.startModuleCap);
                            f.TemplateRef("endModuleCap", s.endModuleCap);
                          }),
      Kind<JunctionSpawnInfo>("junction",
                              [](Fields& f, JunctionSpawnInfo& s) {
                                ReadSpawnInfo(f, s);
                                f.Float("blockChance", s.blockChance, 0, 1);
                              }),
      Kind<RailwaySpawnInfo>("railway", [](Fields& f, RailwaySpawnInfo& s) { ReadSpawnInfo(f, s); }),
      Kind<DecalSpawnInfo>("decal", [](Fields& f, DecalSpawnInfo& s) { ReadLaneObject(f, s); }),
      Kind<LaneBlockSpawnInfo>("laneblock", [](Fields& f, LaneBlockSpawnInfo& s) { ReadLaneObject(f, s); }),
      Kind<ValuablePickupSpawnInfo>("valuable", [](Fields& f, ValuablePickupSpawnInfo& s) { ReadPickup(f, s); }),
      Kind<AbilityPickupSpawnInfo>("ability",
                                   [](Fields& f, AbilityPickupSpawnInfo& s) {
                                     ReadPickup(f, s);
                                     f.TemplateRef("playerAbilityTemplate", s.playerAbilityTemplate);
                                     // Has to follow the reads above, since it examines both
                                     // template references.
                                     CheckAbility(f, s);
                                   }),
      Kind<TrafficSpawnInfo>("traffic",
                             [](Fields& f, TrafficSpawnInfo& s) {
                               ReadVehicle(f, s);
                               f.Refs<const VehicleColorPreset>("vehicleColors", s.vehicleColors, "colour preset",
                                                                [](const std::string& n) { return TrafficColors::Find(n); });
                               // Tests the record rather than the key, so an explicit empty array
                               // fails here although Refs accepts it.
                               if (s.vehicleColors.empty()) f.Fail("vehicleColors", "needs at least one colour preset");
                             }),
      Kind<ChaseSpawnInfo>("chase",
                           [](Fields& f, ChaseSpawnInfo& s) {
                             ReadVehicle(f, s);
                             f.Float("driveSpeed", s.driveSpeed, 0, FMAX);
                             f.Bool("stopAtJunctionCrossing", s.stopAtJunctionCrossing);
                           }),
      Kind<TrainSpawnInfo>("train", [](Fields& f, TrainSpawnInfo& s) { ReadVehicle(f, s); }),
  };
  return kinds;
}

}  // namespace

// ---- the loader ----

class Loader {
 public:
  // Keeps a reference to the database and writes straight into its containers. A fault can leave
  // them partly filled; Load clears them then.
  Loader(LevelDatabase& db, const std::string& root) : db_(db), root_(root) {}

  void Run() {
    if (!fs::is_directory(root_)) throw Fault{root_.string() + ": content folder not found"};
    // The order matters: phases name spawn records, levels name spawn records and phases, and
    // groups name levels. Any other order would report valid names as unknown.
    ReadSpawns();
    ForEachFile("phases", [this](const std::string& file, const std::string& name, const json& j) { ReadPhase(file, name, j); });
    ForEachFile("levels", [this](const std::string& file, const std::string& name, const json& j) { ReadLevel(file, name, j); });
    ForEachFile("level_groups",
                [this](const std::string& file, const std::string& name, const json& j) { ReadGroup(file, name, j); });
    // Built last, from the finished levels. The pointers stay valid because each level is owned
    // through its own pointer and does not move when the container grows.
    for (auto& l : db_.levels_) db_.levelList_.push_back(l.get());
  }

 private:
  using FileFn = std::function<void(const std::string& file, const std::string& name, const json& j)>;

  // Every *.json file of a folder in name order; a missing folder holds no records.
  void ForEachFile(const fs::path& folder, const FileFn& fn) {
    const fs::path dir = root_ / folder;
    if (!fs::is_directory(dir)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the load order, and with it the fault
    // that is reported first, the same on every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
      const std::string file = p.string();
      // The file name without its extension becomes the record's name: city.json holds the record
      // "city".
      fn(file, p.stem().string(), Parse(p));
    }
  }

  json Parse(const fs::path& p) { return ParseFile(p); }

  void ReadSpawns() {
    const fs::path dir = root_ / "spawns";
    if (!fs::is_directory(dir)) return;
    std::vector<fs::path> folders;
    // Only folders count at this level; a file lying directly in spawns is passed over.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_directory()) folders.push_back(e.path());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
      const std::string kindName = folder.filename().string();
      auto& kinds = SpawnKinds();
      auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const SpawnKind& k) { return kindName == k.folder; });
      // A misspelt folder name stops the load; otherwise all its records would be missing without
      // a word.
      if (kind == kinds.end()) throw Fault{folder.string() + ": unknown kind of spawn record folder"};
      ForEachFile(fs::path("spawns") / kindName, [&](const std::string& file, const std::string& name, const json& j) {
        Fields f(file, j);
        auto info = kind->read(f);
        f.Done();
        // The name comes from the file alone. A "name" key inside the JSON is asked for by no
        // reader, so Done refuses it.
        info->name = name;
        db_.spawns_.push_back(LevelDatabase::NamedSpawn{kindName, std::move(info)});
      });
    }
  }

  template <class T>
  std::function<T*(const std::string&)> SpawnFinder(const char* kind) {
    // The cast relies on the kind matching T, because records are stored under the folder whose
    // reader created that type. A null from an unknown name stays null, and Refs reports it.
    return [this, kind](const std::string& name) { return static_cast<T*>(db_.FindSpawnInfo(kind, name)); };
  }

  void ReadPhase(const std::string& file, const std::string& name, const json& j) {
    auto p = std::make_unique<Phase>();
    p->name = name;
    Fields f(file, j);
    f.Enum("bendMode", p->bendMode, BEND_MODE_NAMES);
    f.Bend("worldBend", p->worldBend);
    f.BendList("worldBendSequence", p->worldBendSequence);
    f.Float("phaseDuration", p->phaseDuration, 0, FMAX);
    // Pointers to the separate lane fields let one loop read them by number; index 0 stands for
    // lane 1, so n = 0 reads flowMainLane1.
    Flow* main[] = {&p->flowMainLane1, &p->flowMainLane2, &p->flowMainLane3, &p->flowMainLane4, &p->flowMainLane5};
    Flow* junction[] = {&p->flowJunctionLane1, &p->flowJunctionLane2, &p->flowJunctionLane3, &p->flowJunctionLane4,
                        &p->flowJunctionLane5};
    Flow* railway[] = {&p->flowRailwayLane1, &p->flowRailwayLane2, &p->flowRailwayLane3, &p->flowRailwayLane4,
                       &p->flowRailwayLane5};
    for (int n = 0; n < 5; ++n) {
      const std::string k = std::to_string(n + 1);
      f.Enum(Key("flowMainLane" + k), *main[n], FLOW_NAMES);
      f.Enum(Key("flowJunctionLane" + k), *junction[n], FLOW_NAMES);
      f.Enum(Key("flowRailwayLane" + k), *railway[n], FLOW_NAMES);
    }
    f.Int("minCrossingSpacing", p->minCrossingSpacing, 0, 1000);
    f.Float("junctionSpawnChance", p->junctionSpawnChance, 0, 1);
    f.Float("railwaySpawnChance", p->railwaySpawnChance, 0, 1);
    f.Refs<MainSpawnInfo>("mainModules", p->mainModules, "main module record", SpawnFinder<MainSpawnInfo>("main"));
    f.Refs<JunctionSpawnInfo>("junctionModules", p->junctionModules, "junction record",
                              SpawnFinder<JunctionSpawnInfo>("junction"));
    f.Refs<RailwaySpawnInfo>("railwayModules", p->railwayModules, "railway record",
                             SpawnFinder<RailwaySpawnInfo>("railway"));
    f.Done();
    // A Sequential phase cannot do with worldBend alone. For a Fixed phase the sequence may be
    // empty.
    if (p->bendMode == BendMode::Sequential && p->worldBendSequence.empty())
      f.Fail("worldBendSequence", "a Sequential phase needs at least one bend");
    db_.phases_.push_back(std::move(p));
  }

  void ReadLevel(const std::string& file, const std::string& name, const json& j) {
    auto l = std::make_unique<Level>();
    l->name = name;
    Fields f(file, j);
    // The whole int range is allowed, negative ids included; uniqueness is checked below, against
    // the levels already loaded.
    f.Int("id", l->id, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    f.Float("playerStartSpeed", l->playerStartSpeed, 0, FMAX);
    f.Float("playerMaxSpeed", l->playerMaxSpeed, 0, FMAX);
    f.Float("playerSpeedIncrement", l->playerSpeedIncrement, 0, FMAX);
    f.Float("positiveTrafficSpeed", l->positiveTrafficSpeed, 0, FMAX);
    f.Float("negativeTrafficSpeed", l->negativeTrafficSpeed, 0, FMAX);
    f.Float("trafficJunctionSpeed", l->trafficJunctionSpeed, 0, FMAX);
    f.FloatList("trainSpeeds", l->trainSpeeds, 0, FMAX);
    f.Float("decalSpawnChance", l->decalSpawnChance, 0, 1);
    f.Float("laneBlockSpawnChance", l->laneBlockSpawnChance, 0, 1);
    f.Float("valuableSpawnChance", l->valuableSpawnChance, 0, 1);
    f.Float("abilitySpawnChance", l->abilitySpawnChance, 0, 1);
    f.Float("trafficMainSpawnChance", l->trafficMainSpawnChance, 0, 1);
    f.Float("trafficJunctionSpawnChance", l->trafficJunctionSpawnChance, 0, 1);
    f.Float("chaseSpawnChance", l->chaseSpawnChance, 0, 1);
    f.Float("trainSpawnChance", l->trainSpawnChance, 0, 1);
    f.Refs<DecalSpawnInfo>("laneDecals", l->laneDecals, "decal record", SpawnFinder<DecalSpawnInfo>("decal"));
    f.Refs<LaneBlockSpawnInfo>("laneBlocks", l->laneBlocks, "lane block record",
                               SpawnFinder<LaneBlockSpawnInfo>("laneblock"));
    f.Refs<AbilityPickupSpawnInfo>("abilities", l->abilities, "ability record",
                                   SpawnFinder<AbilityPickupSpawnInfo>("ability"));
    f.Refs<ValuablePickupSpawnInfo>("valuables", l->valuables, "valuable record",
                                    SpawnFinder<ValuablePickupSpawnInfo>("valuable"));
    f.Refs<TrafficSpawnInfo>("traffic", l->traffic, "traffic record", SpawnFinder<TrafficSpawnInfo>("traffic"));
    f.Refs<ChaseSpawnInfo>("chaseInfo", l->chaseInfo, "chase record", SpawnFinder<ChaseSpawnInfo>("chase"));
    f.Refs<TrainSpawnInfo>("trains", l->trains, "train record", SpawnFinder<TrainSpawnInfo>("train"));
    f.Refs<Phase>("phases", l->phases, "phase", [this](const std::string& n) { return db_.FindPhase(n); });
    f.Done();
    if (l->phases.empty()) f.Fail("phases", "a level needs at least one phase");
    // This check and those after it need the finished record, as they look at lists as a whole or
    // compare two fields. They run after Done, so an unknown key is reported first.
    CheckAbilitiesHaveTemplates(f, *l);
    if (l->trainSpeeds.empty()) f.Fail("trainSpeeds", "needs at least one speed");
    // Equal speeds pass; a start speed of 20 with a maximum of 15 fails.
    if (l->playerMaxSpeed < l->playerStartSpeed)
      f.Fail("playerMaxSpeed", Num(l->playerMaxSpeed) + " is below playerStartSpeed " + Num(l->playerStartSpeed));
    // The new level is not in the list yet, so it cannot clash with itself. Of two levels with the
    // same id, the one later in file name order gets the fault.
    for (const auto& other : db_.levels_)
      if (other->id == l->id) f.Fail("id", std::to_string(l->id) + " is also the id of level " + Quote(other->name));
    db_.levels_.push_back(std::move(l));
  }

  // A pickup of the level gives an ability only if one of the level's ability records brings a
  // player ability template for it.
  static void CheckAbilitiesHaveTemplates(Fields& f, const Level& l) {
    for (size_t i = 0; i < l.abilities.size(); ++i) {
      const AbilityPickupSpawnInfo* a = l.abilities[i];
      // Records without a template, or whose template has no ability info, need no partner and are
      // skipped.
      const AbilityPickupInfo* info = a ? AbilityCatalog::InfoOf(a->Template()) : nullptr;
      if (!info) continue;
      bool found = false;
      // Any record of the level may bring the player template, the pickup's own record included.
      // The match is by identity: both templates must lead to the same info object, not merely to
      // equal contents.
      for (const AbilityPickupSpawnInfo* b : l.abilities)
        if (b && b->PlayerAbilityTemplate() && AbilityCatalog::InfoOf(b->PlayerAbilityTemplate()) == info) found = true;
      if (!found)
        f.Fail("abilities[" + std::to_string(i) + "]",
               "the pickup of ability record " + Quote(a->name) + " gives " + Quote(info->name) +
                   ", and no ability record of this level has a player ability template for it");
    }
  }

  void ReadGroup(const std::string& file, const std::string& name, const json& j) {
    auto g = std::make_unique<LevelGroup>();
    g->name = name;
    Fields f(file, j);
    // An empty group is accepted here; only the group named "playable" is required to have a
    // level, and LoadGameContent checks that.
    f.Refs<Level>("levels", g->levels, "level", [this](const std::string& n) { return db_.FindLevel(n); });
    f.Done();
    db_.groups_.push_back(std::move(g));
  }

  // Keys built at run time must outlive the reader, which keeps pointers to them.
  const char* Key(std::string key) { return keys_.insert(std::move(key)).first->c_str(); }

  LevelDatabase& db_;
  fs::path root_;
  // A set never moves its strings, so the pointers given out by Key stay valid as more are added.
  // Later phases ask for the same keys and share the entries.
  std::set<std::string> keys_;
};

// ---- database ----

bool LevelDatabase::Load(const std::string& root, std::string& error) {
  // Loading replaces the old content and ends all pointers given out before, even if the new load
  // fails.
  Clear();
  try {
    Loader(*this, root).Run();
  } catch (const Fault& f) {
    error = f.message;
    // After a failure the database is empty, never half filled.
    Clear();
    return false;
  } catch (const std::exception& e) {
    error = root + ": " + e.what();
    Clear();
    return false;
  }
  return true;
}

// Runs from the records that refer to others back to those referred to, so no remaining list
// points at a freed record on the way.
void LevelDatabase::Clear() {
  levelList_.clear();
  groups_.clear();
  levels_.clear();
  phases_.clear();
  spawns_.clear();
}

// Returns null for an unknown name, which Refs turns into a fault during loading. The database
// keeps ownership of the level.
Level* LevelDatabase::FindLevel(std::string_view name) const {
  for (auto& l : levels_)
    if (l->name == name) return l.get();
  return nullptr;
}

Phase* LevelDatabase::FindPhase(std::string_view name) const {
  for (auto& p : phases_)
    if (p->name == name) return p.get();
  return nullptr;
}

LevelGroup* LevelDatabase::FindLevelGroup(std::string_view name) const {
  for (auto& g : groups_)
    if (g->name == name) return g.get();
  return nullptr;
}

SpawnInfo* LevelDatabase::FindSpawnInfo(std::string_view kind, std::string_view name) const {
  // Both parts must match, since files in two kind folders may share a name.
  for (auto& s : spawns_)
    if (s.kind == kind && s.info->name == name) return s.info.get();
  return nullptr;
}

// ---- the game's content ----

namespace {
// The process-wide result of loading. attempted is kept apart from ok so that a failed load is
// remembered and not tried again; playable points into levels owned by db.
struct GameContentState {
  bool attempted = false;
  bool ok = false;
  std::string error;
  LevelDatabase db;
  std::vector<Level*> playable;
  GameSceneSettings gameScene;
};
GameContentState& Game() {
  static GameContentState s;
  return s;
}
}  // namespace

// Does the work on the first call only; each later call returns the same result and copies out the
// same error text. The playable list stays empty if any step fails.
bool LoadGameContent(std::string& error) {
  GameContentState& s = Game();
  if (!s.attempted) {
    s.attempted = true;
    // The records name these templates.
    RoadTemplates::Register();
    TrafficCars::Register();
    LaneObjectTemplates::Register();
    AbilityTemplates::Register();
    const std::string root = KORVANE_CONTENT_DIR;
    // The chain stops at the first step that fails, so no later step runs to replace its error
    // text. Fleet::Check runs only once the database has loaded.
    s.ok = s.db.Load(root, s.error) && Fleet::Check(s.error) && LoadUnlockOptions(root, s.error) &&
           LoadProgressionContent(root, s.error) &&
           LoadGameSceneSettings(root, s.gameScene, s.error);
    if (s.ok) {
      const LevelGroup* group = s.db.FindLevelGroup("playable");
      // A missing group and an empty one give the same message, as either leaves nothing to play.
      if (!group || group->levels.empty()) {
        s.ok = false;
        s.error = (fs::path(root) / "level_groups" / "playable.json").string() +
                  ": field \"levels\": the game needs at least one playable level";
      } else {
        // Copies the pointers in the order of the group's file; the levels remain in the database.
        s.playable = group->levels;
      }
    }
  }
  error = s.error;
  return s.ok;
}

bool LoadGameSceneSettings(const std::string& root, GameSceneSettings& settings, std::string& error) {
  const fs::path file = fs::path(root) / GAME_SCENE_FILE;
  try {
    if (!fs::is_regular_file(file)) throw Fault{file.string() + ": not found"};
    // Reads into a local record and copies it at the end, so a fault halfway leaves the caller's
    // settings untouched.
    GameSceneSettings read;
    ReadGameScene(file.string(), ParseFile(file), read);
    settings = read;
  } catch (const Fault& f) {
    error = f.message;
    return false;
  } catch (const std::exception& e) {
    error = file.string() + ": " + e.what();
    return false;
  }
  return true;
}

// Holds default settings until LoadGameContent has read the file.
const GameSceneSettings& GameSceneRecord() { return Game().gameScene; }

void ScaleTraffic(float factor) {
  // Refuses zero, negative and NaN factors, and skips the work for 1.
  if (!(factor > 0.f) || factor == 1.f) return;
  GameContentState& s = Game();
  // Works on the loaded values, so repeated calls multiply, and a call before LoadGameContent
  // would have its settings overwritten by the load. With factor 1.5, a maximum of 25 becomes 37.5
  // and rounds to 38, and a spacing of 30 shrinks to 20.
  s.gameScene.maxActiveTraffic =
      static_cast<int>(std::lround(static_cast<float>(s.gameScene.maxActiveTraffic) * factor));
  s.gameScene.minTrafficSpawnSpacing /= factor;
  for (Level* level : s.db.Levels()) {
    // Capped at 1, as a chance cannot be higher: 0.8 times 1.5 is 1.2 and becomes 1. Because of
    // the cap, a later call with the inverse factor does not always restore the old value.
    level->trafficMainSpawnChance = std::min(1.f, level->trafficMainSpawnChance * factor);
    level->trafficJunctionSpawnChance = std::min(1.f, level->trafficJunctionSpawnChance * factor);
  }
}

// Refers to the process-wide state, so the reference itself stays valid; before a successful load
// of the records the database is empty.
const LevelDatabase& GameContent() { return Game().db; }

const std::vector<Level*>& PlayableLevels() { return Game().playable; }

}  // namespace Korvane::Content
