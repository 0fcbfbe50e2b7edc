// Pickups: collected once per spawn by the player's car alone, spinning only on screen; valuable
// drops that choose gold one time in four.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "LaneTestKit.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/laneobjects/ValuableDrop.h"

namespace Korvane {
namespace {

using namespace LaneTest;

// Counts every trigger entry the pickup's object receives, collected or not.
class EntryCounter : public Component {
 public:
  int entries = 0;
  // Counts without looking at the collider, so a test can prove that a second entry really arrived
  // and was ignored, and did not merely fail to happen.
  void OnTriggerEnter(Collider&) override { ++entries; }
};

class Pickups : public LaneWorld {
 protected:
  void SetUp() override {
    LaneWorld::SetUp();
    // The event is class-wide and outlives this fixture, while the handler writes to the fixture's
    // own list. The token is kept so that TearDown can unsubscribe; a handler left behind would
    // write into a destroyed fixture when a later test collects something.
    valuableToken = ValuablePickup::OnValuablePickedUpEvent().Add([this](ValuablePickup* p) { collected.push_back(p); });
    abilityToken = AbilityPickup::OnAbilityPickedUpEvent().Add([this](AbilityPickup* p) { abilities.push_back(p); });
  }
  void TearDown() override {
    ValuablePickup::OnValuablePickedUpEvent().Remove(valuableToken);
    AbilityPickup::OnAbilityPickedUpEvent().Remove(abilityToken);
    LaneWorld::TearDown();
  }
  // Every coin points at the same cash record, so a test that changes cash changes all its coins.
  // The coin comes back already spawned; one taken from Make alone stays parked and cannot be
  // collected.
  ValuablePickup* Coin(const Vector3& position) {
    auto* p = Make<ValuablePickup>(valuable);
    p->info = &cash;
    p->Spawn(position, Quaternion(1, 0, 0, 0));
    return p;
  }
  // A car body of two boxes, front and rear, 2 m apart: through a pickup they pass one after the other.
  StrikerProbe* TwoPartCar(const Vector3& position, float speed, float gap) {
    StrikerProbe* car = Striker(position, "Player", speed, Vector3(1.8f, 1.f, 1.f));
    auto* rear = car->Object().AddComponent<BoxCollider>();
    rear->SetSize(Vector3(1.8f, 1.f, 1.f));
    // Each box is 1 m long, so gap is the free space between them. A gap of 2 puts the rear centre
    // at -3, leaving 2 m clear; a gap of -1 puts it at 0, level with the front box.
    rear->SetCenter(Vector3(0, 0.55f, -(1.f + gap)));
    return car;
  }

  ValuablePickupInfo cash;
  std::vector<ValuablePickup*> collected;
  std::vector<AbilityPickup*> abilities;
  int valuableToken = 0, abilityToken = 0;
};

TEST_F(Pickups, ACarWhoseTwoPartsPassInTurnCollectsOnce) {
  ValuablePickup* coin = Coin(Vector3(LaneX(3), 0.6f, 20));
  auto* counter = coin->Object().AddComponent<EntryCounter>();
  TwoPartCar(Vector3(LaneX(3), 0, 10), 12.f, 2.f);
  // The front box has 10 m to go and the rear one 13 m, about 1.1 s at 12 m/s, so the run has to
  // last longer than that for both to pass.
  Frame(150);
  EXPECT_GE(counter->entries, 2) << "both parts went through in separate steps";
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected[0], coin);
  EXPECT_TRUE(coin->PickedUp());
}

TEST_F(Pickups, TwoCollidersEnteringInOneStepCollectOnce) {
  ValuablePickup* coin = Coin(Vector3(LaneX(2), 0.6f, 20));
  auto* counter = coin->Object().AddComponent<EntryCounter>();
  TwoPartCar(Vector3(LaneX(2), 0, 10), 20.f, -1.f);  // the rear box lies inside the front one
  Frame(120);
  // Without this check the single collection below could pass simply because one box never touched
  // the coin.
  EXPECT_GE(counter->entries, 2);
  EXPECT_EQ(collected.size(), 1u);
}

// Only the player's car reaches a pickup: traffic and obstacles pass through it.
TEST_F(Pickups, TrafficDrivingThroughAPickupDoesNotCollectIt) {
  Coin(Vector3(LaneX(4), 0.6f, 20));
  Striker(Vector3(LaneX(4), 0, 10), "Vehicle", 20.f);
  // Same lane and speed but 10 m further back, so the two strikers cross the coin one after the
  // other and each layer gets its own try.
  Striker(Vector3(LaneX(4), 0, 0), "Obstacle", 20.f);
  Frame(120);
  EXPECT_TRUE(collected.empty());
}

// What enters decides: a trigger volume never collects, a parked pickup never collects, and a pickup
// collects once until it is spawned again.
TEST_F(Pickups, CollectionCountsTheFirstSolidEntryAfterASpawn) {
  SceneObject* solidObj = world->CreateObject("solid");
  auto* solid = solidObj->AddComponent<BoxCollider>();
  SceneObject* volumeObj = world->CreateObject("volume");
  auto* volume = volumeObj->AddComponent<BoxCollider>();
  volume->SetIsTrigger(true);

  auto* parked = Make<ValuablePickup>(valuable);
  // The handler is called directly here, so no layer or physics step filters the entry: only the
  // pickup's own conditions decide.
  parked->OnTriggerEnter(*solid);
  EXPECT_TRUE(collected.empty()) << "parked";

  ValuablePickup* coin = Coin(Vector3(0, 0.6f, 20));
  // The volume comes first to show that a refused entry does not use the coin up; the first solid
  // entry after it still collects.
  coin->OnTriggerEnter(*volume);
  EXPECT_TRUE(collected.empty()) << "trigger volume";
  coin->OnTriggerEnter(*solid);
  coin->OnTriggerEnter(*solid);
  EXPECT_EQ(collected.size(), 1u);
  coin->Despawn();
  coin->Spawn(Vector3(0, 0.6f, 60), Quaternion(1, 0, 0, 0));
  EXPECT_FALSE(coin->PickedUp());
  coin->OnTriggerEnter(*solid);
  EXPECT_EQ(collected.size(), 2u);

  auto* ab = Make<AbilityPickup>(ability);
  ab->Spawn(Vector3(0, 3.5f, 40), Quaternion(1, 0, 0, 0));
  ab->OnTriggerEnter(*solid);
  ASSERT_EQ(abilities.size(), 1u);
  EXPECT_EQ(abilities[0], ab);
  EXPECT_EQ(collected.size(), 2u) << "each kind raises its own event";
}

// Spin: only with the info's permission and while a camera draws it.
struct SpinCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  bool allowSpin;
  float z;  // of the pickup; the camera looks along +z from z = 0
  bool turns;
};

class PickupSpin : public Pickups, public ::testing::WithParamInterface<SpinCase> {
 protected:
  void SetUp() override {
    Pickups::SetUp();
    Screen::SetSize(540, 960);
    // The null device lets the render system run without a real graphics device; the camera below
    // supplies the view that spinning depends on.
    render = std::make_unique<RenderSystem>(std::make_unique<NullDevice>());
    world->AddSystem(render.get());
    SceneObject* cam = world->CreateObject("camera");
    cam->SetPosition(Vector3(0, 2, 0));
    cam->AddComponent<Camera>()->farClip = 200.f;
  }
  void TearDown() override {
    // The world was given only a raw pointer, so the system is taken out before it is destroyed,
    // and both happen before the base fixture tears down.
    world->RemoveSystem(render.get());
    render.reset();
    Pickups::TearDown();
  }
  std::unique_ptr<RenderSystem> render;
};

TEST_P(PickupSpin, TurnsOnlyWhenAllowedAndOnScreen) {
  const SpinCase& c = GetParam();
  Template shown("Shown", [](SceneObject& root) {
    BuildPickup<ValuablePickup>(root);
    // The mesh and renderer give the camera something to draw; with nothing drawn, the allowed
    // case would not turn either.
    root.AddComponent<MeshFilter>()->SetSharedMesh(Meshes::Get().base);
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Unlit/Color"));
  });
  cash.allowSpin = c.allowSpin;
  cash.spinAxis = Vector3(0, 1, 0);
  cash.spinSpeed = 90;
  auto* coin = Make<ValuablePickup>(shown);
  coin->info = &cash;
  coin->Spawn(Vector3(0, 1, c.z), Quaternion(1, 0, 0, 0));
  Frame(31);  // drawn from the first frame on, so it turns in the next thirty
  const float yaw = Math::EulerAngles(coin->Object().Rotation()).y;
  if (c.turns) EXPECT_NEAR(yaw, 90.f * 30 * FRAME, 0.5f);
  else EXPECT_NEAR(yaw, 0.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickupSpin,
                         ::testing::Values(SpinCase{"allowed_in_view", true, 20, true},
                                           SpinCase{"not_allowed", false, 20, false},
                                           SpinCase{"behind_the_camera", true, -20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pickups, SpinTurnsAboutTheWorldAxesByTheFrameStep) {
  ValuablePickup* coin = Coin(Vector3(0, 1, 10));
  // The coin is first rolled a quarter turn about z, so that a turn about the world's y axis and
  // one about the coin's own y axis give different results.
  coin->Object().SetRotation(Math::Euler(0, 0, 90));
  Frame();
  coin->Spin(Vector3(0, 1, 0), 90);
  // The step stands on the left of the product, which applies it in world axes after the roll; on
  // the right it would turn about the coin's own axis.
  const Quaternion expected = Math::Euler(0, 90 * Time::DeltaTime(), 0) * Math::Euler(0, 0, 90);
  const Quaternion got = coin->Object().Rotation();
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::fabs(glm::dot(got, expected)), 1.f, 1e-5f);
}

TEST_F(Pickups, ADropIsGoldOneTimeInFourAndComesFromTheVehicle) {
  Template cashTpl("CashDrop", BuildPickup<ValuablePickup>);
  Template goldTpl("GoldDrop", BuildPickup<ValuablePickup>);
  SceneObject* car = world->CreateObject("car");
  car->SetPosition(Vector3(4.5f, 0, 80));
  auto* drop = car->AddComponent<ValuableDrop>();
  drop->cashTemplate = &cashTpl;
  drop->goldTemplate = &goldTpl;
  // The two counts differ on purpose: a gold template sent with the cash count matches neither
  // branch of the handler and lands in wrong.
  drop->cashDropCount = 3;
  drop->goldDropCount = 2;
  int gold = 0, cashDrops = 0, wrong = 0;
  const int token = ValuableDrop::OnDropRequest().Add([&](Vector3 p, int count, const Template* t) {
    if (p != Vector3(4.5f, 0, 80)) ++wrong;
    if (t == &goldTpl && count == 2) ++gold;
    else if (t == &cashTpl && count == 3) ++cashDrops;
    else ++wrong;
  });
  constexpr int N = 4000;
  for (int i = 0; i < N; ++i) drop->DropRequest();
  // The handler holds references to locals of this test, so it has to go before they do.
  ValuableDrop::OnDropRequest().Remove(token);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(gold + cashDrops, N);
  // With a chance of 0.25 over 4000 draws the standard deviation is about 0.007, so a margin of
  // 0.03 is more than four deviations wide and chance alone will hardly ever fail it.
  EXPECT_NEAR(static_cast<double>(gold) / N, 0.25, 0.03);
}

}  // namespace
}  // namespace Korvane
