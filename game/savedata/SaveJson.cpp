#include "game/savedata/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/savedata/SaveBuilder.h"

namespace Korvane::Data {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kClassKey = "$class";

// The shortest decimal that reads back as the same float, so that 0.1f shows as 0.1.
Json Float(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
  return std::stod(std::string(buffer, end));
}

Json IntList(const SaveList<int32_t>& list) {
  Json out = Json::array();
  for (int32_t v : list) out.push_back(v);
  return out;
}

Json Object(const char* className) {
  Json o = Json::object();
  o[kClassKey] = className;
  return o;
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
  Throw(where, "expected a whole number from -2147483648 to 2147483647, found " + j.dump());
}

float ToFloat(const Json& j, const std::string& where) {
  if (j.is_number()) {
    const double d = j.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max())
      Throw(where, "the number " + j.dump() + " is out of a float's range");
    return static_cast<float>(d);
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  Throw(where, "expected a number, found " + j.dump());
}

bool ToBool(const Json& j, const std::string& where) {
  if (!j.is_boolean()) Throw(where, "expected true or false, found " + j.dump());
  return j.get<bool>();
}

// Walks the members of a JSON object against a class: unknown names are refused, and every known
// member found is handed to its reader.
class Members {
 public:
  Members(const Json& j, const std::string& where, const char* className) : j_(j), where_(where) {
    if (!j.is_object()) Throw(where, std::string("expected a ") + className + " object, found " + j.dump());
    if (auto it = j.find(kClassKey); it != j.end() && *it != className)
      Throw(where, std::string("expected class ") + className + ", found " + it->dump());
    className_ = className;
  }
  template <class Read>
  Members& On(const char* name, Read read) {
    known_.push_back(name);
    if (auto it = j_.find(name); it != j_.end()) read(*it, Path(name));
    return *this;
  }
  void Done() const {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      if (it.key() == kClassKey) continue;
      bool ok = false;
      for (const char* k : known_) ok = ok || it.key() == k;
      if (!ok) Throw(where_, std::string(className_) + " has no member \"" + it.key() + "\"");
    }
  }
  std::string Path(const char* name) const { return where_.empty() ? name : where_ + "." + name; }

 private:
  const Json& j_;
  std::string where_;
  const char* className_ = "";
  std::vector<const char*> known_;
};

void ReadIntList(const Json& j, const std::string& where, SaveList<int32_t>& out) {
  if (!j.is_array()) Throw(where, "expected a list, found " + j.dump());
  out.Clear();
  for (size_t i = 0; i < j.size(); ++i) out.Add(ToInt(j[i], where + "[" + std::to_string(i) + "]"));
}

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
                      if (!b.is_array()) Throw(p, "expected a list, found " + b.dump());
                      auto& body = SaveBuilder::Body(damage);
                      body.clear();
                      for (size_t i = 0; i < b.size(); ++i)
                        body.push_back(ToFloat(b[i], p + "[" + std::to_string(i) + "]"));
                    })
                .Done();
          })
      .On("visualSkin",
          [&](const Json& v, const std::string& w) {
            Members members(v, w, "VisualSkin");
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
      .Done();
  return status;
}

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
    for (int i = 0; i < VisualSkin::kSavedIdCount; ++i)
      skin[VisualSkin::SavedIdNames()[static_cast<size_t>(i)]] = SaveBuilder::SkinId(status->VisualSkin(), i);
    v["visualSkin"] = skin;
    v["unlockedPaintJobIds"] = IntList(status->UnlockedPaintJobIds());
    v["unlockedDecalIds"] = IntList(status->UnlockedDecalIds());
    v["unlockedWheelIds"] = IntList(status->UnlockedWheelIds());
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
  for (const TaskData& t : data.TaskData()) {
    Json o = Object("TaskData");
    o["id"] = t.id;
    o["variantId"] = t.variantId;
    o["count"] = t.count;
    o["time"] = Float(t.time);
    tasks.push_back(o);
  }
  root["taskData"] = tasks;
  return root.dump(2) + "\n";
}

std::unique_ptr<GameData> GameDataFromJson(std::string_view text, std::string& error) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    error = std::string("not JSON: ") + e.what();
    return nullptr;
  }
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
              if (!v.is_array()) Throw(w, "expected a list, found " + v.dump());
              for (size_t i = 0; i < v.size(); ++i)
                SaveBuilder::Vehicles(*data).Add(ReadVehicle(v[i], w + "[" + std::to_string(i) + "]"));
            })
        .On("unlockedColorIds",
            [&](const Json& v, const std::string& w) { ReadIntList(v, w, SaveBuilder::ColorIds(*data)); })
        .On("levelData",
            [&](const Json& v, const std::string& w) {
              if (!v.is_array()) Throw(w, "expected a list, found " + v.dump());
              for (size_t i = 0; i < v.size(); ++i)
                SaveBuilder::Levels(*data).Add(ReadLevel(v[i], w + "[" + std::to_string(i) + "]"));
            })
        .On("taskData",
            [&](const Json& v, const std::string& w) {
              if (!v.is_array() || v.size() > GameData::kTaskSlotCount)
                Throw(w, "expected a list of at most 3 task slots, found " + v.dump());
              for (size_t i = 0; i < v.size(); ++i)
                ReadTask(v[i], w + "[" + std::to_string(i) + "]", data->TaskData()[i]);
            })
        .Done();
  } catch (const Invalid& e) {
    error = e.what();
    return nullptr;
  }
  return data;
}

}  // namespace Korvane::Data
