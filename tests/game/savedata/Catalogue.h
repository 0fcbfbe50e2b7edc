// A small authored catalogue for the saved-game tests: colours in three groups, parts, skin databases,
// vehicle models with their damage areas, garage vehicles and levels.
#pragma once
#include <array>
#include <deque>
#include <memory>
#include <tuple>
#include <vector>

#include "game/core/VehicleInfo.h"
#include "game/damage/Damage.h"
#include "game/garage/GarageVehicle.h"
#include "game/level/Level.h"
#include "game/skins/CustomPart.h"
#include "game/skins/ReferenceColor.h"
#include "game/skins/SkinDataBase.h"

namespace Korvane::SaveTest {

class Catalogue {
 public:
  Catalogue() {
    // Body-and-wheel colours 1..5 (1 and 4 owned from the start), emission 7 (default) and 8, glass 6.
    for (int id = 1; id <= 8; ++id) {
      ReferenceColor& c = colors_.emplace_back();
      c.id = id;
      c.isDefault = id == 1 || id == 4 || id == 6 || id == 7;
    }
    body.referenceColors = {&Color(1), &Color(2), &Color(3), &Color(4), &Color(5)};
    body.fallbackColor = &Color(1);
    emission.referenceColors = {&Color(7), &Color(8)};
    emission.fallbackColor = &Color(7);
    glass.referenceColors = {&Color(6)};
    glass.fallbackColor = &Color(6);
  }
  Catalogue(const Catalogue&) = delete;

  ReferenceColor& Color(int id) { return colors_[static_cast<size_t>(id - 1)]; }

  template <class T>
  T& Part(int id) {
    auto& store = std::get<std::deque<T>>(parts_);
    T& part = store.emplace_back();
    part.id = id;
    return part;
  }

  // Paint jobs 10..12, decals 20..21, wheels 30..31; the first of each is the default, with colours
  // 2, 3, 5 for paint, 3, 2, 1 for decals, 5, 5, 4 for wheels, 7 and 8 for lights and 6 for glass.
  SkinDataBase& Skins() {
    SkinDataBase& s = skins_.emplace_back();
    for (int id : {10, 11, 12}) s.paintJobs.push_back(&Part<CustomPaintJob>(id));
    for (int id : {20, 21}) s.decals.push_back(&Part<CustomDecal>(id));
    for (int id : {30, 31}) s.wheels.push_back(&Part<CustomWheel>(id));
    s.defaultPaintJob = s.paintJobs[0];
    s.defaultDecal = s.decals[0];
    s.defaultWheel = s.wheels[0];
    s.defaultPaintJobColor1 = &Color(2);
    s.defaultPaintJobColor2 = &Color(3);
    s.defaultPaintJobColor3 = &Color(5);
    s.defaultDecalColor1 = &Color(3);
    s.defaultDecalColor2 = &Color(2);
    s.defaultDecalColor3 = &Color(1);
    s.defaultWheelColor1 = &Color(5);
    s.defaultWheelColor2 = &Color(5);
    s.defaultWheelColor3 = &Color(4);
    s.defaultLightColor1 = &Color(7);
    s.defaultLightColor2 = &Color(8);
    s.defaultGlassColor = &Color(6);
    return s;
  }

  // A garage vehicle of model id with that many damage areas and its own skin database.
  GarageVehicle* Vehicle(int id, int areas, SkinDataBase* skins = nullptr) {
    auto& info = infos_.emplace_back();
    info.id = id;
    auto& damageInfo = damageInfos_.emplace_back();
    damageInfo.damageGroups.resize(static_cast<size_t>(areas));
    auto& damage = damages_.emplace_back(std::make_unique<Damage>());
    damage->info = &damageInfo;
    auto& vehicle = vehicles_.emplace_back(std::make_unique<GarageVehicle>());
    vehicle->info = &info;
    vehicle->damage = damage.get();
    vehicle->skinDataBase = skins ? skins : &Skins();
    return vehicle.get();
  }

  Level* NewLevel(int id) {
    auto& level = levels_.emplace_back(std::make_unique<Level>());
    level->id = id;
    return level.get();
  }

  ReferenceColorGroup body, emission, glass;

 private:
  std::deque<ReferenceColor> colors_;
  std::tuple<std::deque<CustomPaintJob>, std::deque<CustomDecal>, std::deque<CustomWheel>> parts_;
  std::deque<SkinDataBase> skins_;
  std::deque<Info::VehicleInfo> infos_;
  std::deque<DamageInfo> damageInfos_;
  std::vector<std::unique_ptr<Damage>> damages_;
  std::vector<std::unique_ptr<GarageVehicle>> vehicles_;
  std::vector<std::unique_ptr<Level>> levels_;
};

}  // namespace Korvane::SaveTest
