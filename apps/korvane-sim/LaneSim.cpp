/*
 * Counts the player's pickups and block hits from four game events and can lay out a fixed table
 * of lane objects once. Begin subscribes the handlers and joins the world's systems; the handlers
 * then add to plain counters that the two report methods print. Render waits for a player car and
 * the requested game second before it calls Showcase, which draws the objects from the module
 * manager's pools. End undoes Begin, and is reached from the Host component when the world goes or
 * from the destructor.
 */
#include "apps/korvane-sim/LaneSim.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/laneobjects/LaneObjectTemplates.h"
#include "engine/time/Time.h"
#include "game/services/SceneLoadManager.h"
#include "game/core/TemplateRegistry.h"
#include "game/flow/LevelManager.h"
#include "game/laneobjects/LaneBlock.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/road/ModuleManager.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::Sim {
namespace {

// One of each kind, in front of a car in the middle lane: metres ahead, lane, height.
struct Placement {
  const char* tpl;
  float ahead;
  int lane;
  float height;
};
// Lanes count from 1 here and are used unchecked as an index less one, so a row must name a real
// lane. The gold coin at 31 m in lane 2 hangs at 3.5 directly above the barrier at the same spot.
constexpr Placement SHOWCASE[] = {
    {LaneObjectTemplates::DECAL_ARROW, 14, 3, 0.025f},    {LaneObjectTemplates::DECAL_CRACK, 19, 5, 0.025f},
    {LaneObjectTemplates::DECAL_OIL, 22, 1, 0.025f},      {LaneObjectTemplates::CASH_NOTE, 22, 3, 0.9f},
    {LaneObjectTemplates::HAZARD_DRUM, 27, 4, 0},         {LaneObjectTemplates::ROAD_BARRIER, 31, 2, 0},
    {LaneObjectTemplates::GOLD_COIN, 31, 2, 3.5f},        {LaneObjectTemplates::CASH_NOTE, 31, 3, 0.9f},
    {LaneObjectTemplates::STINGER, 36, 5, 0},             {LaneObjectTemplates::CONCRETE_BLOCK, 38, 1, 0},
    {LaneObjectTemplates::FORCE_FIELD_PICKUP, 42, 3, 1.1f}, {LaneObjectTemplates::MAGNET_PICKUP, 50, 4, 1.1f},
    {LaneObjectTemplates::ROCKET_PICKUP, 50, 2, 1.1f},    {LaneObjectTemplates::CASH_NOTE, 58, 3, 0.9f},
    {LaneObjectTemplates::GOLD_COIN, 58, 4, 0.9f},        {LaneObjectTemplates::CASH_NOTE, 58, 2, 0.9f},
};

// False when the pool is null or hands out no member for the template, which lets Showcase simply
// try the next pool.
template <class T>
bool Place(Pool<T>* pool, const Template* tpl, const Vector3& at, Lane& lane) {
  T* member = nullptr;
  if (!pool || !pool->TryGetInactiveFromPool(tpl, member)) return false;
  member->Spawn(at, Quaternion(1, 0, 0, 0));
  member->SetLane(&lane);
  return true;
}

}  // namespace

// Ends the counting while the world still exists: the world goes before the sim's own objects.
class LaneSim::Host : public Component {
 public:
  LaneSim* sim = nullptr;
  void OnDestroy() override {
    if (sim) sim->End();
  }
};

KORVANE_SIM_PART(LaneSim, 30);

LaneSim::LaneSim(SimRegistry& registry) { registry.AddUsage("[--lane-showcase SECONDS]"); }

LaneSim::~LaneSim() { End(); }

bool LaneSim::ParseArg(int argc, char** argv, int& i) {
  if (std::strcmp(argv[i], "--lane-showcase") != 0) return false;
  char* end = nullptr;
  // With no value after the option, end stays null and the second test refuses it. "12.5" is read
  // to its end and accepted, while "12x" stops at the x and exits with status 2.
  const double at = i + 1 < argc ? std::strtod(argv[i + 1], &end) : -1;
  if (i + 1 >= argc || !end || *end != '\0' || at < 0) {
    std::fprintf(stderr, "--lane-showcase needs the game second to set the objects out at\n");
    std::exit(2);
  }
  showcaseAt_ = static_cast<float>(at);
  showcase_ = true;
  // Steps over the value just read; on the false return above, i is left alone so another part can
  // look at the same argument.
  ++i;
  return true;
}

bool LaneSim::Begin(World& world) {
  world_ = &world;
  world.AddSystem(this);
  valuableToken_ = ValuablePickup::OnValuablePickedUpEvent().Add(this, &LaneSim::OnValuable);
  abilityToken_ = AbilityPickup::OnAbilityPickedUpEvent().Add(this, &LaneSim::OnAbility);
  blockToken_ = LaneBlock::OnHitByVehicleEvent().Add(this, &LaneSim::OnBlock);
  crashToken_ = RoadVehicle::OnRoadVehicleCrashedEvent().Add(this, &LaneSim::OnCrash);
  // This object exists so that its OnDestroy calls End while world_ still points to a living
  // world.
  world.CreateObject("LaneSim")->AddComponent<Host>()->sim = this;
  return true;
}

void LaneSim::End() {
  // Makes a second call, or one without a Begin, do nothing: the Host and the destructor may both
  // get here.
  if (!world_) return;
  ValuablePickup::OnValuablePickedUpEvent().Remove(valuableToken_);
  AbilityPickup::OnAbilityPickedUpEvent().Remove(abilityToken_);
  LaneBlock::OnHitByVehicleEvent().Remove(blockToken_);
  RoadVehicle::OnRoadVehicleCrashedEvent().Remove(crashToken_);
  world_->RemoveSystem(this);
  world_ = nullptr;
}

// Only the player's collections count; the run loop's crediting is not part of the sim.
void LaneSim::OnValuable(ValuablePickup* pickup) {
  ++valuables_;
  // Gold and cash add up values, not pieces: two coins worth 5 give gold_ 10 and valuables_ 2. A
  // pickup without info raises only the piece count.
  if (pickup->Info() && pickup->Info()->PayType() == PayType::Gold) gold_ += pickup->Info()->Value();
  else if (pickup->Info()) cash_ += pickup->Info()->Value();
}

void LaneSim::OnAbility(AbilityPickup* /*pickup*/) { ++abilities_; }

void LaneSim::OnBlock(LaneBlock* /*block*/, bool isPlayer) {
  if (isPlayer) ++blocksHit_;
}

void LaneSim::Render() {
  if (!world_) return;
  if (manager_ && !world_->IsSceneLoaded(Management::SceneLoadManager::GAME_SCENE)) manager_ = nullptr;  // gone with a scene change
  if (!manager_) manager_ = world_->FindObjectOfType<Management::LevelManager>();
  PlayerVehicle* car = manager_ ? manager_->Player() : nullptr;
  if (!car || !car->IsActive()) return;
  if (!showcase_ || shown_ || Time::GameTime() < showcaseAt_) return;
  // Set before the call, so the layout is tried once even if Showcase finds no module manager or
  // some pools run out.
  shown_ = true;
  Showcase();
}

// Blocks that crash a car raise no hit event (they do not move): the car's crash cause counts them,
// a stinger's burst tyre included.
void LaneSim::OnCrash(RoadVehicle* vehicle) {
  if (!vehicle || !vehicle->IsPlayerVehicle()) return;
  const CrashCause::Kind kind = vehicle->GetCrashCause().kind;
  if (kind != CrashCause::Kind::Block && kind != CrashCause::Kind::TyreBurst) return;
  // Both counters rise together, so crashBlocksHit_ is a part of blocksHit_ and must not be added
  // to it.
  ++blocksHit_;
  ++crashBlocksHit_;
}

// Relies on Render having just checked manager_ and its player.
void LaneSim::Showcase() {
  auto* modules = manager_->Object().GetComponent<ModuleManager>();
  if (!modules) return;
  const PlayerVehicle* car = manager_->Player();
  // The lead makes up for the road covered before the picture: at 20 m/s it adds 12 m, so the row
  // at 14 m is set 26 m ahead now and is 14 m away 0.6 s later.
  const float z = car->Object().Position().z + car->Speed() * SHOWCASE_LEAD;
  auto& lanes = Management::LevelManager::Lanes();
  for (const Placement& p : SHOWCASE) {
    const Template* tpl = TemplateRegistry::Find(p.tpl);
    Lane& lane = lanes[static_cast<size_t>(p.lane - 1)];
    const Vector3 at(lane.spawnPosition.x, p.height, z + p.ahead);
    // The chain stops at the first pool that takes the template, so a row yields at most one
    // object.
    const bool placed = Place(modules->LaneBlockPool(), tpl, at, lane) || Place(modules->LaneDecalPool(), tpl, at, lane) ||
                        Place(modules->ValuablePickupPool(), tpl, at, lane) ||
                        Place(modules->AbilityPickupPool(), tpl, at, lane);
    if (!placed) std::fprintf(stderr, "korvane-sim: --lane-showcase found no free %s\n", p.tpl);
  }
}

// The text starts with a comma because it continues a JSON object that already has fields.
std::string LaneSim::JsonFields() const {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                ",\"valuablesCollected\":%d,\"cashCollected\":%d,\"goldCollected\":%d,\"abilitiesCollected\":%d,"
                "\"blocksHit\":%d,\"crashBlocksHit\":%d",
                valuables_, cash_, gold_, abilities_, blocksHit_, crashBlocksHit_);
  return buf;
}

std::string LaneSim::TextSummary() const {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "collected %d valuables (%d cash, %d gold) and %d ability pickups; struck %d blocks (%d of them "
                "crashed the car)\n",
                valuables_, cash_, gold_, abilities_, blocksHit_, crashBlocksHit_);
  return buf;
}

}  // namespace Korvane::Sim
