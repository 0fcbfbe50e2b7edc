// The vehicle templates built in code and the first level's vehicle records: every traffic model has
// what its behaviour relies on, its rays see what stands in front of it, its lamps glow only towards
// the player, the police car and the parked police block have their siren, the train its length.
#include <gtest/gtest.h>

#include "content/laneobjects/LaneObjectTemplates.h"
#include "content/records/LevelContent.h"
#include "content/vehicles/TrafficCars.h"
#include "content/vehicles/TrafficColors.h"
#include "game/core/TemplateRegistry.h"
#include "game/laneobjects/ValuableDrop.h"
#include "game/laneobjects/VehicleBlock.h"
#include "game/vehicles/Headlights.h"
#include "game/vehicles/Wheel.h"
#include "tests/game/traffic/TrafficTestKit.h"

namespace Korvane::TrafficTest {
namespace {

// Instantiates registered vehicle templates in a small traffic world, drives or hits them for some
// frames and checks the state they end in. The fixture registers the templates first, because Make
// looks them up by name; Make then hands back a copy that has been despawned and has sat out a
// frame. A test puts that copy to work by giving a car its lane before spawning it, while a block
// is spawned without one. The record test at the end uses no fixture: it loads the game content
// itself and reads the first playable level.
class Templates : public TrafficWorld {
 protected:
  void SetUp() override {
    TrafficWorld::SetUp();
    LaneObjectTemplates::Register();
    TrafficCars::Register();
  }
  // A name that isn't registered, or a template without a T, is recorded as a failure and gives
  // null. EXPECT is used with plain returns because ASSERT can only leave a function that returns
  // void.
  template <class T>
  T* Make(const char* name) {
    const Template* tpl = TemplateRegistry::Find(name);
    EXPECT_NE(tpl, nullptr) << name;
    if (!tpl) return nullptr;
    T* v = world->Instantiate(*tpl)->GetComponent<T>();
    EXPECT_NE(v, nullptr) << name;
    if (v) v->Despawn();
    Frame();  // parked a frame, as a pool's copies are before their first trip out
    return v;
  }
};

// The parameter is the template's registry name: it goes to Make and also becomes the suffix of
// the test's name.
class TrafficModels : public Templates, public ::testing::WithParamInterface<const char*> {};

TEST_P(TrafficModels, HaveTheirPartsAndStopForWhatStandsInFrontOfThem) {
  TrafficVehicle* car = Make<TrafficVehicle>(GetParam());
  ASSERT_NE(car, nullptr);
  Damage* damage = car->GetDamage();
  ASSERT_NE(damage, nullptr);
  ASSERT_NE(damage->Info(), nullptr);
  // Body areas are counted in three places: the damage record's groups, the trigger colliders and
  // the visual damage bodies. A model that gains or loses an area has to change in all three.
  EXPECT_EQ(damage->bodytriggers.size(), damage->Info()->DamageGroups().size()) << "one collider per body area";
  EXPECT_EQ(car->GetVisualDamage()->BodyCount(), static_cast<int>(damage->Info()->DamageGroups().size()));
  int front = 0, back = 0;
  for (const Wheel* w : damage->Wheels()) {
    // The whole || expression is added as 0 or 1, so a wheel counts once for its axle and one with
    // another index counts for neither. Front left, front right, back left and back right give 2
    // and 2.
    front += w->WheelIndex() == WheelIndex::FrontLeft || w->WheelIndex() == WheelIndex::FrontRight;
    back += w->WheelIndex() == WheelIndex::BackLeft || w->WheelIndex() == WheelIndex::BackRight;
    EXPECT_TRUE(w->WheelCollider() && w->WheelCollider()->Object().CompareTag("WheelCollider"));
  }
  EXPECT_EQ(front, 2);
  EXPECT_EQ(back, 2);
  const int vehicleLayer = Physics::NameToLayer("Vehicle");
  ASSERT_NE(car->Ghost(), nullptr);
  ASSERT_FALSE(car->Ghost()->colliders.empty());
  // The check above that the list isn't empty keeps this loop from passing without looking at
  // anything.
  for (const Collider* c : car->Ghost()->colliders) EXPECT_EQ(c->Object().Layer(), vehicleLayer);
  ASSERT_NE(car->Swap(), nullptr);
  ASSERT_FALSE(car->Swap()->burnableRenderers.empty());
  // Order matters in this list: the painted body has to be its first entry, not just one of them.
  EXPECT_EQ(car->Swap()->burnableRenderers.front().renderer, car->Renderer()) << "the painted body burns";
  ASSERT_NE(car->bodyBone, nullptr);
  EXPECT_GE(car->frontRayOrigins.size(), 1u);
  EXPECT_TRUE(car->canNudge);

  // In a lane with something standing 12 m ahead of its bumper: it stops short of it.
  Lane& lane = MainLane(3);
  car->SetLane(&lane, 10.f, Flow::Positive);
  car->Spawn(Vector3(LaneX(3), 0, 40), Quaternion(1, 0, 0, 0));
  car->UpdateVisualSkinColors(nullptr);
  // Taken once, before the car moves, so the obstacle and the final check share one fixed mark.
  // With the front edge at z = 42 the obstacle is placed at 54, and the car's front must still be
  // below 54 at the end.
  const Bounds b = car->Renderer()->GetBounds();
  Obstacle(Vector3(LaneX(3), 0, b.Max().z + 12.f), Vector3(2.f, 1.2f, 1.f));
  ASSERT_TRUE(RunUntil([&] { return car->Speed() < 0.06f; }, 300));
  EXPECT_EQ(car->driveState, DriveState::Stop);
  // A collision could also have brought the speed down, so this tells braking from hitting.
  EXPECT_FALSE(car->Crashed());
  EXPECT_LT(car->Renderer()->GetBounds().Max().z, b.Max().z + 12.f) << "stopped short of it";
}

// GoogleTest accepts only letters, digits and underscores in these suffixes and needs them unique,
// so a model constant added here has to keep to that. The police car, the police block and the
// train have tests of their own below.
INSTANTIATE_TEST_SUITE_P(Models, TrafficModels,
                         ::testing::Values(TrafficCars::HATCHBACK, TrafficCars::SALOON, TrafficCars::VAN,
                                           TrafficCars::LORRY),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Templates, HeadLampsGlowOnlyInAMainLaneOfNegativeFlow) {
  struct LampCase {
    Flow flow;
    bool crossing;
    bool lit;
  };
  TrafficVehicle* car = Make<TrafficVehicle>(TrafficCars::SALOON);
  auto* lamps = car->Object().GetComponent<Headlights>();
  ASSERT_NE(lamps, nullptr);
  ASSERT_FALSE(lamps->glows.empty());
  for (const LampCase& c : {LampCase{Flow::Negative, false, true}, LampCase{Flow::Positive, false, false},
                            LampCase{Flow::Negative, true, false}}) {
    // Lane 2 gets the flow even when the junction lane is the one used. In the third case both are
    // therefore negative, and only the kind of lane differs from the first case.
    MainLane(2).SetFlow(c.flow);
    Lane& lane = c.crossing ? junction->Lanes().front() : MainLane(2);
    lane.SetFlow(c.flow);
    car->SetLane(&lane, 0.f, c.flow);
    // The position is the same in all three cases, so the lamps have to follow the lane and flow
    // given to SetLane, not the place where the car stands.
    car->Spawn(Vector3(LaneX(2), 0, 40), Quaternion(1, 0, 0, 0));
    Frame();
    EXPECT_EQ(lamps->Lit(), c.lit);
    // Checks the glow renderers as well as the flag, since Lit() alone doesn't show that each of
    // them was switched.
    for (const Renderer* r : lamps->glows) EXPECT_EQ(r->Enabled(), c.lit);
    car->Despawn();
    Frame();
    EXPECT_FALSE(lamps->Lit()) << "parked: dark";
  }
}

// Vans and lorries carry goods that scatter when a rocket or the force field destroys them; cars don't.
TEST_F(Templates, DestroyedVansAndLorriesScatterValuablesOnceAndCarsNone) {
  // The rocket flag picks which of the two hit handlers is called; requests is the number of drop
  // requests expected after both hits, not the number of notes or coins.
  struct DropCase {
    const char* model;
    bool rocket;
    int requests;
  };
  std::vector<std::pair<int, const Template*>> requests;
  // Listens for the request itself instead of searching the world for dropped goods. The position
  // is ignored; count and template are kept for the checks below.
  const int token = ValuableDrop::OnDropRequest().Add(
      [&](Vector3, int count, const Template* tpl) { requests.emplace_back(count, tpl); });
  for (const DropCase& c : {DropCase{TrafficCars::VAN, true, 1}, DropCase{TrafficCars::LORRY, false, 1},
                            DropCase{TrafficCars::HATCHBACK, true, 0}, DropCase{TrafficCars::SALOON, false, 0}}) {
    requests.clear();
    TrafficVehicle* car = Make<TrafficVehicle>(c.model);
    car->SetLane(&MainLane(2), 10.f, Flow::Positive);
    car->Spawn(Vector3(LaneX(2), 0, 40), Quaternion(1, 0, 0, 0));
    bool initialHit = false;
    // Two hits with no frame between them: the first destroys the vehicle and the second must add
    // nothing. A van therefore ends with 1 request, not 2, and a hatchback with 0.
    for (int hit = 0; hit < 2; ++hit) {
      if (c.rocket)
        car->OnRocketHit(car->Object().Position());
      else
        car->OnForceFieldHit(car->Object().Position(), initialHit);
    }
    ASSERT_EQ(static_cast<int>(requests.size()), c.requests) << c.model << ": once, at the hit that destroyed it";
    for (const auto& [count, tpl] : requests) {
      EXPECT_TRUE(tpl == TemplateRegistry::Find(LaneObjectTemplates::CASH_NOTE) ||
                  tpl == TemplateRegistry::Find(LaneObjectTemplates::GOLD_COIN));
      // Needed beside the comparison above: if a goods template weren't registered, its lookup
      // would give null, and a null request would compare equal to it.
      EXPECT_NE(tpl, nullptr);
      EXPECT_GT(count, 0);
    }
  }
  ValuableDrop::OnDropRequest().Remove(token);
}

TEST_F(Templates, ThePoliceCarCarriesALoopingSirenAndThePoliceColours) {
  auto* police = Make<PoliceVehicle>(TrafficCars::POLICE);
  ASSERT_NE(police, nullptr);
  ASSERT_NE(police->siren, nullptr);
  ASSERT_NE(police->siren->Audio(), nullptr);
  EXPECT_TRUE(police->siren->Audio()->Loop());
  EXPECT_NE(police->siren->Audio()->Clip(), nullptr);
  EXPECT_NE(police->siren->Renderer(), nullptr);
  EXPECT_EQ(police->colorPreset, TrafficColors::Find(TrafficColors::POLICE));
  // The car has only been made and parked, never given a lane or spawned by this test, so the
  // police paint has to come with the template.
  EXPECT_EQ(police->GetVisualSkin()->PaintJobColor1(), police->colorPreset->PaintJobColor1());
  EXPECT_FALSE(police->siren->Audio()->IsPlaying()) << "parked, silent";
}

TEST_F(Templates, AParkedPoliceBlockWailsWhileItStandsDentsAndBurns) {
  auto* block = Make<VehicleBlock>(TrafficCars::POLICE_BLOCK);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->siren, nullptr);
  EXPECT_TRUE(block->CauseVehicleCrash());
  // A quarter turn about the vertical axis stands the block across the lane; the second spawn
  // below leaves it unturned.
  block->Spawn(Vector3(LaneX(2), 0, 40), Math::Euler(0, 90, 0));
  Frame();
  EXPECT_TRUE(block->siren->Audio()->IsPlaying());
  block->OnRocketHit(block->Object().Position());
  EXPECT_TRUE(block->Ghost()->Ghosted());
  // Read straight after the hit with no frame in between: one rocket takes every body area to 100
  // at once.
  for (int i = 0; i < block->Record().BodyCount(); ++i) EXPECT_FLOAT_EQ(block->Record().GetBodyDamage(i), 100.f);
  const auto* swap = block->Object().GetComponent<MaterialSwap>();
  EXPECT_EQ(swap->burnableRenderers.front().renderer->SharedMaterial(),
            swap->burnableRenderers.front().alteredMaterial);
  block->Despawn();
  // No frame has run since Despawn, so the siren has to be stopped by Despawn itself and not by a
  // later update.
  EXPECT_FALSE(block->siren->Audio()->IsPlaying());
  // The same object is placed again, so damage and burnt material from its last use must be undone
  // by Spawn.
  block->Spawn(Vector3(LaneX(2), 0, 40), Quaternion(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(block->Record().GetBodyDamage(0), 0.f) << "whole again when placed";
  EXPECT_EQ(swap->burnableRenderers.front().renderer->SharedMaterial(), swap->burnableRenderers.front().baseMaterial);
  // A car running into it dents it; it never drives or crashes.
  TrafficVehicle* car = Make<TrafficVehicle>(TrafficCars::HATCHBACK);
  Lane& lane = MainLane(2);
  car->SetLane(&lane, 20.f, Flow::Positive);
  // Starts at z = 33.5, 6.5 short of the block's origin at 40, and drives towards it along the
  // same lane.
  car->Spawn(Vector3(LaneX(2), 0, 36.f - 2.5f), Quaternion(1, 0, 0, 0));
  ASSERT_TRUE(RunUntil([&] { return car->Crashed(); }, 120));
  // Two more frames, so the block need not have recorded the dent in the very frame in which the
  // car crashed.
  Frame(2);
  float dents = 0;
  // The dent may fall on any area, so the sum is tested: 0, 12 and 0 would pass as 12.
  for (int i = 0; i < block->Record().BodyCount(); ++i) dents += block->Record().GetBodyDamage(i);
  EXPECT_GT(dents, 0.f);
}

TEST_F(Templates, TheTrainIsALocomotiveAndTwoWagonsOnAKinematicBody) {
  Train* train = Make<Train>(TrafficCars::TRAIN);
  ASSERT_NE(train, nullptr);
  ASSERT_NE(train->Rigidbody(), nullptr);
  EXPECT_TRUE(train->Rigidbody()->IsKinematic());
  std::vector<BoxCollider*> boxes;
  train->Object().GetComponentsInChildren<BoxCollider>(boxes, true);
  ASSERT_EQ(boxes.size(), 3u);
  // Starting values far outside any train, so the first box replaces both.
  float front = -1e9f, back = 1e9f;
  for (const BoxCollider* b : boxes) {
    const float z = b->Object().LocalPosition().z;
    // Half a box's length either side of its local z gives its ends. Boxes 14 long at 15, 0 and
    // -15 would give 22 and -22: centred, 44 long, with a half length of 22.
    front = std::max(front, z + b->Size().z / 2);
    back = std::min(back, z - b->Size().z / 2);
    EXPECT_EQ(b->Object().Layer(), Physics::NameToLayer("Vehicle"));
  }
  EXPECT_NEAR(front, -back, 0.01f) << "its middle is its origin, so it clears the road at either end of its track";
  EXPECT_GT(front - back, 30.f);
  // The bound works out at 38.75, so with the check above the train must be longer than 30 and
  // shorter than 77.5.
  EXPECT_LT((front - back) / 2, 60.f - 11.25f - 10.f) << "out of the road when it enters and leaves its track";
}

TEST(VehicleRecords, TheFirstLevelListsTrafficPoliceAndTrainsWithTheirColours) {
  std::string error;
  ASSERT_TRUE(Content::LoadGameContent(error)) << error;
  const Level* level = Content::PlayableLevels().front();
  ASSERT_NE(level, nullptr);
  EXPECT_GE(level->traffic.size(), 4u);
  EXPECT_FALSE(level->chaseInfo.empty());
  EXPECT_FALSE(level->trains.empty());
  EXPECT_GT(level->trafficMainSpawnChance, 0.f);
  EXPECT_GT(level->trafficJunctionSpawnChance, 0.f);
  EXPECT_GT(level->chaseSpawnChance, 0.f);
  EXPECT_GT(level->trainSpawnChance, 0.f);
  bool blocks = false;
  // One entry that stops at the crossing is enough; the others may do either.
  for (const ChaseSpawnInfo* c : level->chaseInfo) blocks |= c->StopAtJunctionCrossing();
  EXPECT_TRUE(blocks) << "some police cars block the road";
  for (const TrafficSpawnInfo* t : level->traffic) {
    ASSERT_NE(t->Template(), nullptr);
    ASSERT_FALSE(t->vehicleColors.empty()) << t->name;
    for (const VehicleColorPreset* p : t->vehicleColors) {
      // Stops here on a null entry because the messages below read its name. The colours use
      // EXPECT, so one run names every preset that lacks something.
      ASSERT_NE(p, nullptr);
      EXPECT_NE(p->GlassColor(), nullptr) << p->name << ": the drawer needs glass and both lamps";
      EXPECT_NE(p->LightColor1(), nullptr) << p->name;
      EXPECT_NE(p->LightColor2(), nullptr) << p->name;
      EXPECT_NE(p->PaintJobColor1(), nullptr) << p->name;
    }
  }
}

}  // namespace
}  // namespace Korvane::TrafficTest
