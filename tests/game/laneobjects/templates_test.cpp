// The lane objects as the game builds them: every template has the parts its kind relies on, and
// with the player's real car they do what they are for: a barrier flies ahead, concrete stops the
// car, a stinger bursts a tyre, a note is collected once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/audio/LaneObjectSounds.h"
#include "content/laneobjects/LaneObjectTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/TemplateRegistry.h"
#include "game/laneobjects/Billboard.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/laneobjects/LaneBlock.h"
#include "game/laneobjects/LaneDecal.h"
#include "game/laneobjects/LaneObjectLayers.h"
#include "game/laneobjects/MeshSwap.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/savedata/VisualDamage.h"
#include "tests/game/vehicles/DriveTestKit.h"

namespace Korvane {
namespace {

using namespace LaneObjectTemplates;

// Checks the lane objects at two depths. A suite run once per listed template builds the object in
// a bare world and examines its components, with the Kind in each case choosing which checks
// apply. Two plain tests cover the pickup records and the generated sound clips. The last group
// places objects in front of a driven car and judges the outcome from the car's state and from the
// hit and pickup events, which its fixture collects into lists.
enum class Kind { LightBlock, StaticBlock, Stinger, Decal, Valuable, Ability };

struct TemplateCase {
  const char* name;
  Kind kind;
};

// Layer names and template registration are process-wide, so they are set up again before each
// case; the world is a member and gives every case a fresh scene.
class Templates : public ::testing::TestWithParam<TemplateCase> {
 protected:
  void SetUp() override {
    Physics::ResetLayerNames();
    Register();
  }
  static int Layer(const char* name) { return Physics::NameToLayer(name); }
  // An ASSERT here leaves only this helper: the calling test is marked as failed but goes on with
  // its next check. The null check comes first because the later lines dereference the group.
  static void ExpectSounds(const SoundGroup* group) {
    ASSERT_NE(group, nullptr);
    ASSERT_GT(group->Count(), 0);
    for (const auto& clip : group->sounds) ASSERT_NE(clip, nullptr);
  }
  World world;
};

TEST_P(Templates, HaveThePartsTheirKindReliesOn) {
  const TemplateCase& c = GetParam();
  const Template* tpl = TemplateRegistry::Find(c.name);
  ASSERT_NE(tpl, nullptr);
  SceneObject* o = world.Instantiate(*tpl);
  std::vector<Collider*> colliders;
  o->GetComponentsInChildren<Collider>(colliders);
  auto* lane = o->GetComponent<LaneObject>();
  ASSERT_NE(lane, nullptr);
  EXPECT_NE(lane->Renderer(), nullptr) << "its own renderer, for the spin and the look";
  switch (c.kind) {
    case Kind::LightBlock:
    case Kind::StaticBlock: {
      auto* block = o->GetComponent<LaneBlock>();
      ASSERT_NE(block, nullptr);
      const bool light = c.kind == Kind::LightBlock;
      EXPECT_EQ(block->CauseVehicleCrash(), !light);
      EXPECT_EQ(block->Rigidbody() != nullptr, light) << "only a light block moves";
      EXPECT_EQ(dynamic_cast<StaticLaneBlock*>(block) != nullptr, !light);
      ASSERT_NE(block->Ghost(), nullptr);
      ASSERT_NE(block->Swap(), nullptr);
      EXPECT_NE(block->Swap()->baseMesh, block->Swap()->otherMesh);
      EXPECT_NE(block->Swap()->otherMesh, nullptr) << "a broken look";
      ASSERT_NE(block->Audio(), nullptr);
      ExpectSounds(block->onHitSoundGroup);
      ASSERT_FALSE(colliders.empty());
      for (Collider* col : colliders) {
        EXPECT_FALSE(col->IsTrigger());
        EXPECT_EQ(col->Object().Layer(), Layer("Obstacle"));
        EXPECT_EQ(&col->Object(), o) << "a striking car finds the block on the collider's own object";
      }
      // Branches on the type that was built, not on the case's kind, so a mismatch reported above
      // still leads to checks that fit the object.
      if (auto* s = dynamic_cast<StaticLaneBlock*>(block)) {
        EXPECT_NE(s->blobShadowRenderer, nullptr);
        EXPECT_NE(s->destroyParticles, nullptr);
      } else {
        EXPECT_NE(block->groundedFollow, nullptr);
      }
      break;
    }
    case Kind::Stinger: {
      // dynamic_cast turns a null pointer into null, so the one ASSERT below covers both a missing
      // LaneBlock and one of another type.
      auto* s = dynamic_cast<Stinger*>(o->GetComponent<LaneBlock>());
      ASSERT_NE(s, nullptr);
      EXPECT_TRUE(o->CompareTag("TyreEffector"));
      ASSERT_EQ(colliders.size(), 1u);
      EXPECT_TRUE(colliders[0]->IsTrigger()) << "cars roll over it without a bump";
      EXPECT_EQ(colliders[0]->Object().Layer(), Layer("Obstacle"));
      EXPECT_LT(colliders[0]->WorldBounds().Max().y, 0.2f) << "flat on the road, under the wheels' test";
      break;
    }
    case Kind::Decal:
      EXPECT_NE(dynamic_cast<LaneDecal*>(lane), nullptr);
      EXPECT_TRUE(colliders.empty());
      break;
    case Kind::Valuable:
    case Kind::Ability: {
      auto* p = dynamic_cast<Pickup*>(lane);
      ASSERT_NE(p, nullptr);
      ASSERT_EQ(colliders.size(), 1u);
      EXPECT_TRUE(colliders[0]->IsTrigger());
      EXPECT_EQ(colliders[0]->Object().Layer(), Layer("Pickup"));
      EXPECT_NE(p->glowBillboard, nullptr);
      ExpectSounds(p->PickupSounds());
      if (c.kind == Kind::Valuable) {
        auto* v = dynamic_cast<ValuablePickup*>(p);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->Info(), nullptr);
        EXPECT_GT(v->Info()->Value(), 0);
        EXPECT_TRUE(v->Info()->AllowSpin());
      } else {
        auto* a = dynamic_cast<AbilityPickup*>(p);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->Info(), nullptr);
        ASSERT_NE(a->Info()->AbilityIcon(), nullptr);
        EXPECT_GT(a->Info()->AbilityIcon()->size.x, 0.f);
        // An ability is limited either by time or by count, and only the figure its UseType
        // selects has to be positive; the cast gives both branches one type.
        EXPECT_GT(a->Info()->UseType() == UseType::Time ? a->Info()->Time() : static_cast<float>(a->Info()->Count()), 0.f);
      }
      break;
    }
  }
}

// Each case's name becomes the end of its test name, so the template names must be unique here and
// hold only letters, digits and underscores, as GoogleTest demands. A template missing from this
// list is not checked by the suite.
INSTANTIATE_TEST_SUITE_P(
    All, Templates,
    ::testing::Values(TemplateCase{ROAD_BARRIER, Kind::LightBlock}, TemplateCase{HAZARD_DRUM, Kind::LightBlock},
                      TemplateCase{CONCRETE_BLOCK, Kind::StaticBlock}, TemplateCase{STINGER, Kind::Stinger},
                      TemplateCase{DECAL_ARROW, Kind::Decal}, TemplateCase{DECAL_CRACK, Kind::Decal},
                      TemplateCase{DECAL_OIL, Kind::Decal}, TemplateCase{CASH_NOTE, Kind::Valuable},
                      TemplateCase{GOLD_COIN, Kind::Valuable}, TemplateCase{FORCE_FIELD_PICKUP, Kind::Ability},
                      TemplateCase{MAGNET_PICKUP, Kind::Ability}, TemplateCase{ROCKET_PICKUP, Kind::Ability}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PickupRecords, CashAndGoldPayInTheirCurrencyAndEveryAbilityHasItsOwnRecord) {
  EXPECT_EQ(CashInfo().PayType(), PayType::Cash);
  EXPECT_EQ(GoldInfo().PayType(), PayType::Gold);
  EXPECT_EQ(RocketInfo().UseType(), UseType::Count);
  EXPECT_EQ(ForceFieldInfo().UseType(), UseType::Time);
  EXPECT_EQ(MagnetInfo().UseType(), UseType::Time);
  EXPECT_NE(ForceFieldInfo().AbilityIcon(), MagnetInfo().AbilityIcon());
  EXPECT_NE(MagnetInfo().AbilityIcon(), RocketInfo().AbilityIcon());
}

// Nothing clips, nothing is silent, and no clip ends on a step.
TEST(LaneObjectSoundClips, AreAudibleUnclippedAndEndQuietly) {
  const std::vector<std::pair<const char*, std::vector<float>>> clips = {
      {"hit0", LaneObjectSounds::BlockHit(0)},
      {"hit2", LaneObjectSounds::BlockHit(2)},
      {"concrete", LaneObjectSounds::ConcreteBreak()},
      {"chime", LaneObjectSounds::Chime({783.99f, 1046.5f}, 0.06f, 0.12f)},
      {"sparkle", LaneObjectSounds::AbilitySparkle()}};
  for (const auto& [name, s] : clips) {
    // ASSERT, because s.back() below needs a clip that is not empty.
    ASSERT_GT(s.size(), 2000u) << name;
    float peak = 0;
    // Takes the magnitude, so a clip that swings furthest below zero is measured too.
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f) << name;
    EXPECT_LE(peak, 0.8f) << name;
    EXPECT_LT(std::fabs(s.back()), 0.01f) << name;
  }
  for (const char* group : {LaneObjectSounds::BLOCK_HIT, LaneObjectSounds::CONCRETE_BREAK, LaneObjectSounds::CASH_PICKUP,
                            LaneObjectSounds::GOLD_PICKUP, LaneObjectSounds::ABILITY_PICKUP}) {
    const SoundGroup* g = LaneObjectSounds::Find(group);
    ASSERT_NE(g, nullptr) << group;
    EXPECT_GT(g->Count(), 0) << group;
  }
  EXPECT_EQ(LaneObjectSounds::Find("NoSuchSound"), nullptr);
}

// ---- with the player's car ----

class WithTheCar : public DriveTestKit::DriveWorld {
 protected:
  // The base fixture goes first and the handlers are added last. Both events are reached through
  // static functions and outlive the test, so the tokens are kept for TearDown to remove handlers
  // that capture this fixture.
  void SetUp() override {
    DriveWorld::SetUp();
    LaneObjectLayers::Apply();
    Register();
    hitToken = LaneBlock::OnHitByVehicleEvent().Add([this](LaneBlock* b, bool player) {
      if (player) hits.push_back(b);
    });
    pickToken = ValuablePickup::OnValuablePickedUpEvent().Add([this](ValuablePickup* p) { picked.push_back(p); });
  }
  void TearDown() override {
    LaneBlock::OnHitByVehicleEvent().Remove(hitToken);
    ValuablePickup::OnValuablePickedUpEvent().Remove(pickToken);
    // The collision matrix is shared by the whole process, so rules set for these tests must not
    // carry over to the next.
    Physics::ResetLayerCollisionMatrix();
    DriveWorld::TearDown();
  }
  // Builds a named template and brings it into play in a lane at distance z. The template is set
  // and the object despawned before Spawn gives it its place, so that Spawn starts from the
  // despawned state. T must name a component on the template's root object, because the result is
  // used at once.
  template <class T>
  T* Place(const char* name, int lane, float z, float y = 0) {
    const Template* tpl = TemplateRegistry::Find(name);
    T* t = world->Instantiate(*tpl)->GetComponent<T>();
    t->SetTemplate(tpl);
    t->Despawn();
    t->Spawn(Vector3(DriveTestKit::LaneX(lane), y, z), Quaternion(1, 0, 0, 0));
    return t;
  }
  std::vector<LaneBlock*> hits;
  std::vector<ValuablePickup*> picked;
  int hitToken = 0, pickToken = 0;
};

TEST_F(WithTheCar, ABarrierFliesAheadOfTheCarWhichDrivesOn) {
  LaneBlock* barrier = Place<LaneBlock>(ROAD_BARRIER, 3, 40);
  ASSERT_TRUE(RunUntil([&] { return !hits.empty(); }, 180));
  EXPECT_EQ(hits[0], barrier);
  Frame(20);
  EXPECT_FALSE(car->Crashed());
  EXPECT_GT(barrier->Object().Position().z, Position().z + 3.f) << "thrown on ahead of the car";
  EXPECT_GT(barrier->Object().Position().y, 1.f);
  // Runs on long enough for a second contact to show: the barrier must count as hit once, and must
  // not crash the car later.
  Frame(120);
  EXPECT_EQ(hits.size(), 1u);
  EXPECT_FALSE(car->Crashed());
}

TEST_F(WithTheCar, AConcreteBlockCrashesTheCar) {
  LaneBlock* concrete = Place<LaneBlock>(CONCRETE_BLOCK, 3, 40);
  EXPECT_TRUE(RunUntil([&] { return car->Crashed(); }, 180));
  // The block stands at z 40, so the car must be less than 2 past that point when the crash is
  // seen.
  EXPECT_LT(Position().z, 40.f + 2.f) << "stopped at the block, not driven through it";
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(concrete->Object().Position(), Vector3(DriveTestKit::LaneX(3), 0, 40)) << "immovable";
}

TEST_F(WithTheCar, AStingerBurstsATyreAndCrashesTheCar) {
  Place<LaneBlock>(STINGER, 3, 40);
  ASSERT_TRUE(RunUntil([&] { return car->Crashed(); }, 180));
  bool burst = false;
  for (int w = 0; w < 4; ++w) burst = burst || status->VisualDamage().GetWheelDamaged(static_cast<WheelIndex>(w));
  EXPECT_TRUE(burst);
  EXPECT_TRUE(hits.empty()) << "a stinger is no knocked-over block";
}

// Three pickups separate the reasons for a miss: the first note is in the lane and within reach,
// the second differs only in its lane, and the coin is in the lane but at height 3.5 instead of
// 0.9.
TEST_F(WithTheCar, ANoteInTheLaneIsCollectedOnceAndTrafficLanesAreLeftAlone) {
  ValuablePickup* note = Place<ValuablePickup>(CASH_NOTE, 3, 30, 0.9f);
  ValuablePickup* aside = Place<ValuablePickup>(CASH_NOTE, 4, 30, 0.9f);
  ValuablePickup* high = Place<ValuablePickup>(GOLD_COIN, 3, 45, 3.5f);
  // The car has to pass z 45, not just the note at 30, for the coin's check to mean anything.
  Frame(150);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0], note);
  EXPECT_FALSE(aside->PickedUp());
  EXPECT_FALSE(high->PickedUp()) << "up in the air, out of reach without a jump";
}

}  // namespace
}  // namespace Korvane
