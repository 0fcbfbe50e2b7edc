/*
 * Defines the garage's fleet and checks its content. Five body shapes are written here as profile
 * numbers and the starter car's model comes from PlayerCar. Entries pairs each model with a skin
 * plan, and Cars turns those pairs into pointers to the car records, the skins and the model. Both
 * lists are built once on first use, and Cars points into Entries, so the entries must stay in
 * place afterwards. Check goes through the shared skin tables first and then the cars, stopping at
 * the first problem.
 */
#include "content/garage/Fleet.h"

#include <set>

#include "content/skins/FleetSkins.h"
#include "content/skins/SkinContentCheck.h"
#include "content/vehicles/PlayerCar.h"
#include "game/skins/SkinDataBase.h"

namespace Korvane::Fleet {
namespace {

using CarMeshes::CarShape;

// Profile points are (z, height) pairs with the nose at positive z. In the shapes here, front
// starts at sill height under the nose, climbs over it and runs back to the tail, and rear
// finishes the tail down to the sill. The cabin outline starts and ends at bodyTop, so it meets
// the body without a gap. For this car the sill is 0.40 and bodyTop 1.15; when changing either,
// change the matching points too.
CarShape Pickup() {
  CarShape s;
  s.name = "Pickup";
  s.halfWidth = 1.0f, s.cabinHalfWidth = 0.88f, s.wheelX = 0.95f;
  s.frontAxle = 1.65f, s.backAxle = -1.55f, s.wheelScale = 1.12f;
  s.sill = 0.40f, s.bodyTop = 1.15f;
  s.rear = {{-2.48f, 0.50f}, {-2.38f, 0.40f}};
  s.front = {{2.40f, 0.40f}, {2.55f, 0.52f},  {2.58f, 0.78f},  {2.50f, 1.02f}, {1.55f, 1.12f},
             {0.95f, 1.15f}, {-2.40f, 1.15f}, {-2.50f, 1.10f}, {-2.52f, 0.85f}};
  const Vector2 cabin[5] = {{0.92f, 1.15f}, {0.30f, 1.85f}, {-0.85f, 1.88f}, {-1.00f, 1.60f}, {-1.02f, 1.15f}};
  // Writes five points with no bounds check, so cabin must have room for all of them.
  std::copy(std::begin(cabin), std::end(cabin), s.cabin);
  // Lamps are given as (height, z), the other way round from the profile points.
  s.headLamp = {0.86f, 2.55f}, s.tailLamp = {1.00f, -2.47f};
  s.noseZ = 2.55f, s.tailZ = -2.47f;
  // The bed walls rise 0.33 above the body top of 1.15; the other shapes in this group leave this
  // field at its default.
  s.bedWallTop = 1.48f;
  return s;
}

CarShape Muscle() {
  CarShape s;
  s.name = "Muscle";
  s.halfWidth = 1.02f, s.cabinHalfWidth = 0.84f, s.wheelX = 0.95f;
  s.frontAxle = 1.45f, s.backAxle = -1.40f, s.wheelScale = 1.05f;
  s.sill = 0.28f, s.bodyTop = 0.98f;
  s.rear = {{-2.35f, 0.40f}, {-2.22f, 0.28f}};
  s.front = {{2.25f, 0.28f}, {2.40f, 0.40f},  {2.42f, 0.62f},  {2.35f, 0.82f}, {1.50f, 0.95f},
             {0.30f, 0.98f}, {-1.90f, 0.98f}, {-2.30f, 0.95f}, {-2.40f, 0.72f}};
  const Vector2 cabin[5] = {{0.25f, 0.98f}, {-0.45f, 1.42f}, {-1.05f, 1.45f}, {-1.95f, 1.06f}, {-2.05f, 0.98f}};
  std::copy(std::begin(cabin), std::end(cabin), s.cabin);
  s.headLamp = {0.70f, 2.40f}, s.tailLamp = {0.80f, -2.36f};
  s.noseZ = 2.40f, s.tailZ = -2.36f;
  return s;
}

CarShape Coupe() {
  CarShape s;
  s.name = "Coupe";
  s.halfWidth = 0.96f, s.cabinHalfWidth = 0.78f, s.wheelX = 0.9f;
  // wheelScale is not set, so the default in CarShape applies, as it does for the van.
  s.frontAxle = 1.30f, s.backAxle = -1.25f;
  s.sill = 0.22f, s.bodyTop = 0.82f;
  s.rear = {{-2.00f, 0.34f}, {-1.85f, 0.22f}};
  s.front = {{1.90f, 0.22f}, {2.06f, 0.30f},  {2.08f, 0.44f},  {1.90f, 0.62f}, {1.20f, 0.78f},
             {0.55f, 0.82f}, {-1.50f, 0.85f}, {-1.95f, 0.83f}, {-2.05f, 0.62f}};
  const Vector2 cabin[5] = {{0.50f, 0.82f}, {-0.25f, 1.22f}, {-0.85f, 1.24f}, {-1.60f, 0.92f}, {-1.70f, 0.82f}};
  std::copy(std::begin(cabin), std::end(cabin), s.cabin);
  s.headLamp = {0.52f, 2.02f}, s.tailLamp = {0.68f, -2.01f};
  s.noseZ = 2.04f, s.tailZ = -2.02f;
  return s;
}

CarShape OffRoader() {
  CarShape s;
  s.name = "OffRoader";
  s.halfWidth = 1.0f, s.cabinHalfWidth = 0.9f, s.wheelX = 0.98f;
  s.frontAxle = 1.40f, s.backAxle = -1.35f, s.wheelScale = 1.28f;
  s.sill = 0.55f, s.bodyTop = 1.28f;
  s.rear = {{-2.18f, 0.62f}, {-2.10f, 0.55f}};
  // Eight points here against nine for the pickup: the length of this outline may vary, unlike the
  // cabin's five.
  s.front = {{2.10f, 0.55f}, {2.18f, 0.66f}, {2.20f, 0.95f},  {2.15f, 1.18f},
             {1.30f, 1.26f}, {0.95f, 1.28f}, {-2.12f, 1.30f}, {-2.20f, 1.22f}};
  const Vector2 cabin[5] = {{0.92f, 1.28f}, {0.55f, 1.98f}, {-1.95f, 2.00f}, {-2.05f, 1.80f}, {-2.08f, 1.28f}};
  std::copy(std::begin(cabin), std::end(cabin), s.cabin);
  s.headLamp = {1.02f, 2.16f}, s.tailLamp = {1.10f, -2.17f};
  s.noseZ = 2.16f, s.tailZ = -2.17f;
  s.roofRack = true;
  return s;
}

CarShape Van() {
  CarShape s;
  s.name = "Van";
  s.halfWidth = 0.98f, s.cabinHalfWidth = 0.92f, s.wheelX = 0.92f;
  s.frontAxle = 1.45f, s.backAxle = -1.40f;
  s.sill = 0.32f, s.bodyTop = 1.05f;
  s.rear = {{-2.30f, 0.40f}, {-2.20f, 0.32f}};
  s.front = {{2.20f, 0.32f}, {2.32f, 0.44f}, {2.34f, 0.70f},  {2.25f, 0.92f},
             {1.80f, 1.02f}, {1.55f, 1.05f}, {-2.26f, 1.07f}, {-2.32f, 1.00f}};
  const Vector2 cabin[5] = {{1.50f, 1.05f}, {0.85f, 2.05f}, {-2.18f, 2.10f}, {-2.26f, 1.92f}, {-2.28f, 1.05f}};
  std::copy(std::begin(cabin), std::end(cabin), s.cabin);
  s.headLamp = {0.76f, 2.31f}, s.tailLamp = {0.90f, -2.31f};
  s.noseZ = 2.31f, s.tailZ = -2.31f;
  return s;
}

// One car before its records are made: the model to build and the plan for its skins.
struct Entry {
  PlayerCar::CarModel model;
  FleetSkins::CarSkinPlan skins;
};

const std::vector<Entry>& Entries() {
  // Paint job ids: 0 two tone, 1 solid, 2 racing stripes, 3 chequers, 4 flames, 5 camouflage,
  // 6 sunset fade. Body colour ids: 1 sunflower, 2 ink, 3 chalk, 4 silver, 5 graphite, 6 red.
  static const std::vector<Entry> entries{
      {PlayerCar::Starter(), {"Runabout", {0, 1, 2, 3, 4, 6}, 0, 0, 1, 2, 3, 4, 5, 3, 2, 3, 6}},
      {{1, "Haulmark", "PlayerPickup", Pickup()}, {"Haulmark", {1, 0, 3, 4, 5}, 1, 1, 6, 3, 2, 5, 4, 2, 3, 2, 1}},
      {{2, "Brawler", "PlayerMuscle", Muscle()}, {"Brawler", {2, 0, 1, 4, 6}, 2, 0, 2, 1, 2, 4, 5, 1, 1, 3, 6}},
      {{3, "Vesper", "PlayerCoupe", Coupe()}, {"Vesper", {0, 1, 2, 3, 6}, 0, 0, 3, 6, 2, 5, 4, 6, 6, 2, 1}},
      {{4, "Ridgeback", "PlayerOffRoader", OffRoader()},
       {"Ridgeback", {0, 1, 5, 3, 4}, 0, 1, 5, 1, 3, 2, 5, 4, 1, 2, 3}},
      {{5, "Parcel", "PlayerVan", Van()}, {"Parcel", {0, 1, 2, 3, 5, 6}, 0, 1, 3, 6, 3, 4, 5, 2, 6, 2, 1}},
  };
  return entries;
}

}  // namespace

// The list keeps the order of Entries. It holds pointers only, so the records, skins and models it
// refers to must stay at their addresses.
const std::vector<FleetCar>& Cars() {
  static const std::vector<FleetCar> cars = [] {
    std::vector<FleetCar> list;
    // The loop has to take a reference: &e.model is stored, and a copy would leave it dangling
    // after each round.
    for (const Entry& e : Entries()) {
      PlayerCar::CarRecords& r = PlayerCar::Records(e.model);
      list.push_back({&r.info, &r.damage, &FleetSkins::SkinsFor(e.skins), &e.model});
    }
    return list;
  }();
  return cars;
}

// Returns false at the first failure, with the reason in error; later problems show up only once
// the earlier ones are fixed. The shared rarities and colour groups are checked before any car's
// skins.
bool Check(std::string& error) {
  if (!SkinContent::CheckRarities(FleetSkins::Rarities(), FleetSkins::SOURCE_FILE, error)) return false;
  if (!SkinContent::CheckColorGroups(FleetSkins::BodyAndWheelColors(), FleetSkins::EmissionColors(),
                                     FleetSkins::GlassColors(), FleetSkins::SOURCE_FILE, error))
    return false;
  if (Cars().empty()) {
    error = std::string(SOURCE_FILE) + ": field \"cars\": the garage needs at least one car";
    return false;
  }
  std::set<int> ids;
  for (size_t i = 0; i < Cars().size(); ++i) {
    const FleetCar& car = Cars()[i];
    const std::string field = "cars[" + std::to_string(i) + "]";
    // insert reports false when the id is already in the set, so the later car of a pair is the
    // one named. If cars[3] repeated id 1, the message would name field "cars[3].id" and id 1.
    if (!ids.insert(car.info->Id()).second) {
      error = std::string(SOURCE_FILE) + ": field \"" + field + ".id\": id " + std::to_string(car.info->Id()) +
              " is used twice";
      return false;
    }
    if (!SkinContent::CheckSkinDataBase(*car.skins, FleetSkins::SOURCE_FILE, car.info->DisplayName(), error))
      return false;
  }
  return true;
}

}  // namespace Korvane::Fleet
