// The three abilities built from their templates, in a world with physics: the rocket launcher's
// uses and reload, a rocket's flight, its one explosion and what it never meets; the shield's
// protection, its own body and its hits; the magnet's pull and the valuables it leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../laneobjects/LaneTestKit.h"
#include "AbilityTestKit.h"
#include "content/abilities/AbilityTemplates.h"
#include "engine/audio/AudioSource.h"
#include "game/abilities/ForceField.h"
#include "game/abilities/IRocketListener.h"
#include "game/abilities/Magnet.h"
#include "game/abilities/Rocket.h"
#include "game/abilities/RocketProjectile.h"
#include "game/core/TemplateRegistry.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/laneobjects/LaneBlock.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"

namespace Korvane {
namespace {

using AbilityTest::AbilityWorld;

// Registers the templates on each call, so a test does not depend on another having run first. An
// unknown name fails the test and gives null.
template <class T>
T* Copy(World& world, const char* name) {
  AbilityTemplates::Register();
  const Template* tpl = TemplateRegistry::Find(name);
  EXPECT_NE(tpl, nullptr) << name;
  return tpl ? world.Instantiate(*tpl)->GetComponent<T>() : nullptr;
}

// The layer's name also serves as the object's name. The box is centred on the position, so a size
// of 3 along z reaches 1.5 to either side.
SceneObject* SolidBox(World& world, const char* layer, const Vector3& at, const Vector3& size, bool trigger = false) {
  SceneObject* o = world.CreateObject(layer);
  o->SetLayer(Physics::NameToLayer(layer));
  o->SetPosition(at);
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return o;
}

// Sits beside the collider of a target and counts how often that target is told of a hit.
class RocketHitProbe : public Component, public IRocketListener {
 public:
  int hits = 0;
  void OnRocketHit(const Vector3&) override { ++hits; }
};

// ---- rockets ----

class Rockets : public AbilityWorld {
 public:
  void SetUp() override {
    AbilityWorld::SetUp();
    rocket = Copy<Rocket>(*world, AbilityTemplates::ROCKET);
    Frame();  // its six projectiles are made when it starts
    // The event is static and the handler captures this fixture, so the token is kept and TearDown
    // must remove it before the fixture is gone.
    token = RocketProjectile::OnRocketHitEvent().Add([this](Vector3 p) { explosions.push_back(p); });
  }
  void TearDown() override {
    RocketProjectile::OnRocketHitEvent().Remove(token);
    AbilityWorld::TearDown();
  }
  // Counts the active projectiles in the pool and passes over empty entries.
  int InFlight() const {
    int n = 0;
    for (RocketProjectile* p : rocket->RocketPool()) n += p && p->IsActive() ? 1 : 0;
    return n;
  }
  // Tests that need one flight spawn this projectile themselves, going past the launcher with its
  // uses and reload.
  RocketProjectile* Projectile() const { return rocket->RocketPool()[0]; }

  Rocket* rocket = nullptr;
  std::vector<Vector3> explosions;
  int token = 0;
};

// The frame counts bracket the reload: 6 frames (0.1 s) after a shot a trigger must do nothing,
// while 6 + 8 = 14 frames (about 0.23 s) are enough. The refused trigger must not cost a use, or
// the third shot would be missing.
TEST_F(Rockets, ThreeUsesAFifthOfASecondApartThenTheSpentLauncherHidesWhileRocketsFlyOn) {
  ASSERT_EQ(InFlight(), 0);
  rocket->Ready(player->AbilitySpawnPointTop());
  rocket->StartRoutine(rocket->Run());
  EXPECT_TRUE(rocket->LauncherShown());
  rocket->OnAbilityTrigger();
  EXPECT_EQ(InFlight(), 1);
  EXPECT_EQ(rocket->UseCount(), 2);
  EXPECT_FALSE(rocket->LauncherShown()) << "reloading";
  Frame(6);  // 0.1 s
  rocket->OnAbilityTrigger();
  EXPECT_EQ(InFlight(), 1) << "too soon: nothing fired";
  EXPECT_EQ(rocket->UseCount(), 2) << "and no use spent";
  Frame(8);
  EXPECT_TRUE(rocket->LauncherShown()) << "loaded again";
  rocket->OnAbilityTrigger();
  Frame(14);
  rocket->OnAbilityTrigger();
  EXPECT_EQ(InFlight(), 3);
  EXPECT_EQ(rocket->UseCount(), 0);
  // Lets the routine finish after the last use; only then are Running and IsReady expected to be
  // false.
  Frame(15);
  EXPECT_FALSE(rocket->Running());
  EXPECT_FALSE(rocket->IsReady());
  EXPECT_FALSE(rocket->LauncherShown());
  EXPECT_EQ(InFlight(), 3) << "the rockets fly on";
  EXPECT_TRUE(explosions.empty()) << "the car, the floor under them and each other are not targets";
}

TEST_F(Rockets, SinksAtFiveDegreesToFiveMetresThenFliesLevel) {
  RocketProjectile* p = Projectile();
  p->Spawn(Vector3(0, 12, 10));
  Frame(3);
  // Five degrees down gives a forward y of about -0.087, just past this limit.
  EXPECT_LT(p->Object().Forward().y, -0.08f) << "nose down";
  float lastY = 12;
  int frames = 0;
  // The frame limit turns a rocket that never levels out into a failed assertion below instead of
  // an endless loop.
  while (!p->OverGroundTarget() && frames++ < 200) {
    Frame();
    // The small allowance is for rounding; apart from that the rocket may not climb at any frame.
    EXPECT_LE(p->Object().Position().y, lastY + 1e-4f);
    lastY = p->Object().Position().y;
  }
  ASSERT_TRUE(p->OverGroundTarget());
  EXPECT_LE(lastY, 5.5f);
  EXPECT_GT(lastY, 3.5f);
  Frame(20);
  EXPECT_NEAR(p->Object().Position().y, lastY, 0.3f) << "level from there";
  EXPECT_NEAR(p->Object().Forward().y, 0.f, 1e-4f);
  EXPECT_GT(p->Speed(), RocketProjectile::START_SPEED);
}

TEST_F(Rockets, AMissVanishesAfterFiveSecondsWithoutSoundAndTheNextFlightStartsLevel) {
  RocketProjectile* p = Projectile();
  p->Spawn(Vector3(0, 12, 10));
  Frame(5);
  // The first flight has to be pitched down for the check after the second Spawn to mean anything,
  // since both use the same projectile.
  ASSERT_LT(p->Object().Forward().y, -0.05f);
  floor->SetActive(false);  // the next flight's ray finds no floor
  // With the 5 frames before, this makes 317 frames or about 5.28 s, past the five second life.
  Seconds(5.2f);
  EXPECT_FALSE(p->IsActive());
  EXPECT_TRUE(explosions.empty());
  EXPECT_EQ(p->Object().GetComponent<AudioSource>()->OneShotCount(), 0) << "no explosion sound";
  p->Spawn(Vector3(0, 12, 10));
  Frame(10);
  EXPECT_NEAR(p->Object().Forward().y, 0.f, 1e-4f) << "not the last flight's pitch";
  EXPECT_NEAR(p->Object().Position().y, 12.f, 1e-3f);
}

TEST_F(Rockets, ExplodesOnceOnTheFirstSolidThingPassingThroughTriggers) {
  SolidBox(*world, "Obstacle", Vector3(0, 1, 25), Vector3(3, 3, 1), true);  // a trigger volume on the way
  // This box covers x -1.2 to 0 and the child's box 0 to 1.2, so a rocket flying along x 0 arrives
  // at the seam and can touch both at once. Their front faces are at z 58.5, where the explosion
  // is expected. One hit on the probe shows that two colliders of one target count once.
  SceneObject* car = SolidBox(*world, "Vehicle", Vector3(-0.6f, 1, 60), Vector3(1.2f, 2, 3));
  SceneObject* half = world->CreateObject("OtherHalf", car);
  half->SetLayer(car->Layer());
  half->SetLocalPosition(Vector3(1.2f, 0, 0));
  half->AddComponent<BoxCollider>()->SetSize(Vector3(1.2f, 2, 3));  // touched in the same step
  auto* probe = car->AddComponent<RocketHitProbe>();
  RocketProjectile* p = Projectile();
  p->Spawn(Vector3(0, 1, 5));  // inside the player's car: not a target
  Seconds(2.f);
  EXPECT_FALSE(p->IsActive());
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_EQ(probe->hits, 1);
  EXPECT_NEAR(explosions[0].z, 58.5f, 2.f);
  EXPECT_GE(p->Object().GetComponent<AudioSource>()->OneShotCount(), 1) << "with its explosion sound";
}

// ---- force field ----

class Shield : public AbilityWorld {
 public:
  void SetUp() override {
    AbilityWorld::SetUp();
    field = Copy<ForceField>(*world, AbilityTemplates::FORCE_FIELD);
    Frame();
    // Each entry holds the event's flag: true when the contact knocked something out, false for a
    // later or ineffective one.
    token = ForceField::OnBarrierHitEvent().Add([this](bool first) { hits.push_back(first); });
  }
  void TearDown() override {
    ForceField::OnBarrierHitEvent().Remove(token);
    AbilityWorld::TearDown();
  }
  // The shield is given the car object itself, not one of its ability spots. The checks right
  // after this call run without a frame between, so the protection has to be on at once.
  void Start() {
    field->Ready(&player->Object());
    field->StartRoutine(field->Run());
  }

  ForceField* field = nullptr;
  std::vector<bool> hits;
  int token = 0;
};

TEST_F(Shield, KeepsTheCarUnhurtAndUnnudgeableWhileOnAndGivesItBackAfterAStopOrItsTime) {
  Start();
  EXPECT_TRUE(player->indestructable);
  EXPECT_FALSE(player->allowNudge);
  Frame(10);
  // The stop is a request: the test gives the routine one frame to act on it before looking at the
  // car again.
  field->StopRequest();
  Frame();
  EXPECT_FALSE(field->Running());
  EXPECT_FALSE(player->indestructable);
  EXPECT_TRUE(player->allowNudge);
  Start();
  EXPECT_TRUE(player->indestructable);
  // The second run is left to end by its own time, with 0.1 s to spare. That it starts at all
  // shows the shield can be used again after a stop.
  Seconds(field->PickupInfo()->Time() + 0.1f);
  EXPECT_FALSE(field->Running());
  EXPECT_FALSE(player->indestructable);
  EXPECT_TRUE(player->allowNudge);
}

TEST_F(Shield, ItsOwnBodyMeetsNeitherFloorNorPickupsNorTheCarAndKnocksABlockOutOnce) {
  // Counts contacts on the car's side, to tell them from those the shield receives on its own
  // body.
  auto* carContacts = player->Object().AddComponent<LaneTest::StrikerProbe>();
  SolidBox(*world, "Pickup", Vector3(0, 1, 2), Vector3(1), true);
  Start();
  Frame(10);
  EXPECT_TRUE(hits.empty()) << "standing on the floor, by a pickup, around the car";
  EXPECT_FALSE(field->HitFlash());

  const Template* blockTpl = TemplateRegistry::Find("AbilityTest.Block");
  // The registry outlives a single test, so the name may already be there; it is looked up first
  // and registered only once.
  if (!blockTpl) blockTpl = TemplateRegistry::Register("AbilityTest.Block", LaneTest::BuildBlock);
  auto* block = world->Instantiate(*blockTpl)->GetComponent<LaneBlock>();
  // Placed right at the car's front, which ends at z 2.2, so the shield touches it without
  // anything driving.
  block->Object().SetPosition(Vector3(0, 0, 2.5f));
  Frame(2);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_TRUE(hits[0]) << "knocked out just now";
  EXPECT_TRUE(block->Ghost()->Ghosted());
  EXPECT_TRUE(field->HitFlash());
  EXPECT_EQ(field->CurrentColor(), field->hitColor);
  EXPECT_EQ(carContacts->contacts, 0) << "the shield's contacts are its own, not the car's";

  // The same block once more, as a later contact of that step would bring it.
  Contact again;
  again.other = block->Object().GetComponent<Collider>();
  again.pointCount = 1;
  again.points[0].point = block->Object().Position();
  // Called by hand, so the result is there at once and does not depend on physics bringing a
  // second contact.
  field->OnContactEnter(again);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_FALSE(hits[1]) << "already knocked out";
  // Something without a listener still flashes the shield and is reported as no first hit.
  Contact wall = again;
  // Still carries the contact point copied from the block; only the collider differs.
  wall.other = floor->GetComponent<Collider>();
  field->OnContactEnter(wall);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_FALSE(hits[2]);
  Seconds(field->changeDuration + 0.05f);
  EXPECT_FALSE(field->HitFlash());
  EXPECT_EQ(field->CurrentColor(), field->color);
}

// Driving into blocks at speed: the shield, carried along by the car, meets a light block and a
// concrete one before the car's own body does, and knocks each out once.
TEST_F(Shield, ADrivingCarKnocksOutTheBlocksInItsLaneBeforeItsOwnBodyMeetsThem) {
  auto* carContacts = player->Object().AddComponent<LaneTest::StrikerProbe>();
  auto tpl = [](const char* name, void (*build)(SceneObject&)) {
    const Template* t = TemplateRegistry::Find(name);
    return t ? t : TemplateRegistry::Register(name, build);
  };
  auto* light = world->Instantiate(*tpl("AbilityTest.Block", LaneTest::BuildBlock))->GetComponent<LaneBlock>();
  auto* concrete =
      world->Instantiate(*tpl("AbilityTest.StaticBlock", LaneTest::BuildStaticBlock))->GetComponent<LaneBlock>();
  light->Object().SetPosition(Vector3(0, 0, 20));
  concrete->Object().SetPosition(Vector3(0, 0, 45));
  Start();
  constexpr float SPEED = 40.f;
  while (player->Object().Position().z < 60.f) {
    // 40 m/s is about 0.67 m a frame, so reaching z 60 takes about 90 frames or 1.5 s. The shield
    // has to last that long, and the car passes both blocks at z 20 and 45.
    player->Object().SetPosition(player->Object().Position() + Vector3(0, 0, SPEED * AbilityTest::FRAME));
    Frame();
  }
  // Only true entries are counted, as further contacts with the same block may add false ones.
  EXPECT_EQ(std::count(hits.begin(), hits.end(), true), 2) << "one first hit for each block";
  EXPECT_TRUE(light->Ghost()->Ghosted());
  EXPECT_FALSE(concrete->Ghost()->colliders.front()->Enabled()) << "the concrete block is rubble";
  EXPECT_EQ(carContacts->contacts, 0) << "the car itself never touched a block";
}

// ---- magnet ----

void BuildValuable(SceneObject& root) { LaneTest::BuildPickup<ValuablePickup>(root); }

// Gives the magnet a pool of three valuables and a use time of 0.1 s (6 frames), so a test can
// soon look at what happens after the time is up.
class Magnets : public AbilityWorld {
 public:
  void SetUp() override {
    AbilityWorld::SetUp();
    const Template* tpl = TemplateRegistry::Find("AbilityTest.Valuable");
    if (!tpl) tpl = TemplateRegistry::Register("AbilityTest.Valuable", BuildValuable);
    pool = std::make_unique<Pool<ValuablePickup>>(nullptr, 3, tpl);
    magnet = Copy<Magnet>(*world, AbilityTemplates::MAGNET);
    // Pool, car and record are set before the first frame, so the magnet has them when it starts.
    magnet->valuablePool = pool.get();
    magnet->playerVehicle = player;
    shortUse.useType = UseType::Time;
    shortUse.time = 0.1f;
    // The magnet keeps a pointer to this member, so the record has to live as long as the fixture.
    magnet->pickupInfo = &shortUse;
    Frame();
  }
  void TearDown() override {
    // The pool is released while the world still exists.
    pool.reset();
    AbilityWorld::TearDown();
  }
  // Puts entry i of the pool into play; i must be 0 to 2, and using one index twice would move the
  // same valuable.
  ValuablePickup* At(int i, const Vector3& p) {
    ValuablePickup* v = (*pool)[i];
    v->Spawn(p, Quaternion(1, 0, 0, 0));
    return v;
  }

  std::unique_ptr<Pool<ValuablePickup>> pool;
  Magnet* magnet = nullptr;
  AbilityPickupInfo shortUse;
};

TEST_F(Magnets, PullsWhatIsInReachPastItsTimeAndLeavesCollectedAndParkedValuablesAlone) {
  // From here the near valuable is 15 m ahead, the one to be parked about 11 m and the far one 40
  // m.
  player->Object().SetPosition(Vector3(0, 0, -40));  // the pool's parking place is within reach
  ValuablePickup* near = At(0, Vector3(0, 1, -25));
  ValuablePickup* far = At(1, Vector3(4.5f, 1, 0));
  ValuablePickup* parked = At(2, Vector3(-4.5f, 1, -30));
  Frame();
  magnet->Ready(player->AbilitySpawnPointTop());
  magnet->StartRoutine(magnet->Run());
  // The far valuable is listed too: the list takes what is active, and reach is judged separately.
  ASSERT_EQ(magnet->ActiveValuables().size(), 3u);
  parked->Despawn();  // collected and put back since the list was made
  // Read after Despawn, so any later pull would show as a difference.
  const Vector3 parkedAt = parked->Object().Position();
  // 9 frames against a use time of 6: the time is used up, yet the magnet goes on for the valuable
  // still on its way.
  Seconds(0.15f);
  EXPECT_EQ(magnet->UseTime(), 0.f);
  EXPECT_TRUE(magnet->Running()) << "a valuable is still in reach";
  Seconds(0.6f);
  EXPECT_TRUE(near->PickedUp()) << "pulled into the car";
  EXPECT_FALSE(magnet->Running()) << "nothing left in reach";
  EXPECT_EQ(far->Object().Position(), Vector3(4.5f, 1, 0)) << "out of reach";
  EXPECT_EQ(parked->Object().Position(), parkedAt) << "a parked valuable stays parked";
  // No frame passes between the start and Despawn, so the second pull comes from the routine's
  // very first step.
  EXPECT_EQ(magnet->PullCount(), 2) << "the near one, and the other before it was collected";
}

}  // namespace
}  // namespace Korvane
