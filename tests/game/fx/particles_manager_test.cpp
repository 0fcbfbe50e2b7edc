// The effect pools: sizes, exhausted pools skipping silently, effects returning by themselves,
// the clearing behind the road and on a retry, and wheel sparks that follow and let go.
#include <gtest/gtest.h>

#include "content/fx/FxTemplates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/fx/ParticlesManager.h"
#include "game/fx/SoundGroup.h"
#include "game/vehicles/Wheel.h"
#include "tests/game/fx/FxKit.h"

namespace Korvane::FxTest {
namespace {

// GoogleTest builds a new fixture for each test, so counts and active effects from one test cannot
// leak into the next.
class Pools : public FxWorld {
 protected:
  // The base set-up must run first because the next line already needs the world. The templates
  // are put on the manager before Initialize, so they are there when it runs.
  void SetUp() override {
    FxWorld::SetUp();
    manager = world->CreateObject("Level")->AddComponent<ParticlesManager>();
    FxTemplates::Assign(*manager);
    manager->Initialize();
  }
  // Points at a component on an object created through the world, so the fixture never deletes it.
  ParticlesManager* manager = nullptr;
};

TEST_F(Pools, EveryPoolHoldsItsCountAndAnExhaustedPoolSkipsSilently) {
  struct Case {
    FxPool pool;
    int size;
  };
  const Case cases[] = {{FxPool::OneShotAudio, 6},   {FxPool::VehicleCrash, 12}, {FxPool::ExplosionDebris, 6},
                        {FxPool::ExplosionSmoke, 6}, {FxPool::BrokenBox, 3},     {FxPool::WheelSparks, 4},
                        {FxPool::TyreBust, 4},       {FxPool::CashPickup, 8},    {FxPool::GoldPickup, 3},
                        {FxPool::ExplosionDecal, 6}};
  // Nothing is returned between the cases, so the pools fill up side by side. A pool that drew on
  // another's effects would show a wrong count at its turn.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FxPoolName(c.pool)));
    EXPECT_EQ(manager->ActiveCount(c.pool), 0) << "made parked";
    int spawned = 0;
    // Asks once more than the pool holds. With six sound players there are seven requests at z 10
    // to 16, and the seventh must come back empty.
    for (int i = 0; i < c.size + 1; ++i) {
      const Vector3 at(0, 0, 10.f + static_cast<float>(i));
      // The pools are asked in three ways: sound players come back as a pointer, decals and
      // particles as a bool. All are reduced to one success flag so the same count fits every
      // pool.
      bool ok = c.pool == FxPool::OneShotAudio     ? manager->TryTakeSoundPlayer(at) != nullptr
                : c.pool == FxPool::ExplosionDecal ? manager->TrySpawnDecal(at)
                                                   : manager->TryPlay(c.pool, at);
      spawned += ok ? 1 : 0;
    }
    EXPECT_EQ(spawned, c.size) << "one more than the pool holds is skipped";
    EXPECT_EQ(manager->ActiveCount(c.pool), c.size);
    EXPECT_EQ(manager->SpawnCount(c.pool), c.size);
  }
  // One call has to empty all ten pools, which are still full at this point.
  manager->DespawnAllParticles();
  for (const Case& c : cases) EXPECT_EQ(manager->ActiveCount(c.pool), 0) << FxPoolName(c.pool);
}

TEST_F(Pools, AnEffectGoesBackToItsPoolWhenItHasRunItsCourse) {
  ParticlePoolObject* crash = manager->TryTakeParticles(FxPool::VehicleCrash);
  ASSERT_NE(crash, nullptr);
  int spawned = 0, despawned = 0;
  // The effect is taken but not yet spawned, so the listeners are in place before the first spawn
  // event.
  crash->OnSpawnedEvent.Add([&] { ++spawned; });
  crash->OnDespawnedEvent.Add([&] { ++despawned; });
  crash->Spawn(Vector3(1, 0.5f, 30), Quaternion(1, 0, 0, 0));
  // The different position makes the ignored call visible: had it taken effect, the effect would
  // stand at z 90 and not at z 30.
  crash->Spawn(Vector3(5, 0.5f, 90), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(spawned, 1) << "a second spawn of an active effect changes nothing";
  EXPECT_EQ(crash->Object().Position(), Vector3(1, 0.5f, 30));
  Frame();
  EXPECT_GT(crash->ParticleSystem()->ParticleCount(), 0);
  // 180 frames are three seconds at 60 frames per second, enough for the effect to end without
  // anyone calling Despawn.
  Frame(60 * 3);
  EXPECT_FALSE(crash->IsActive());
  EXPECT_EQ(despawned, 1);
  // The effect has already gone back, so the count must stay at the one event raised when it
  // ended.
  crash->Despawn();
  EXPECT_EQ(despawned, 1) << "despawning an inactive effect raises nothing";
}

TEST_F(Pools, DecalsAndSoundPlayersStrictlyBehindTheLineAreCleared) {
  // The line is drawn at z 100 below. The decal at exactly 100 must stay and the one at 99.9 must
  // go, which pins the comparison as strictly less than.
  ASSERT_TRUE(manager->TrySpawnDecal(Vector3(0, 0.025f, 100.f)));
  ASSERT_TRUE(manager->TrySpawnDecal(Vector3(0, 0.025f, 99.9f)));
  ASSERT_NE(manager->TryTakeSoundPlayer(Vector3(0, 0, 100.f)), nullptr);
  ASSERT_NE(manager->TryTakeSoundPlayer(Vector3(0, 0, 50.f)), nullptr);
  ASSERT_TRUE(manager->TryPlay(FxPool::TyreBust, Vector3(0, 0, 10.f)));
  // The x of -9 matches none of the effects, so what is cleared can only depend on z.
  manager->DespawnFloorDecalsCheck(Vector3(-9, 0, 100.f));
  EXPECT_EQ(manager->ActiveCount(FxPool::ExplosionDecal), 1) << "one exactly at the line stays";
  EXPECT_EQ(manager->ActiveCount(FxPool::OneShotAudio), 1);
  EXPECT_EQ(manager->ActiveCount(FxPool::TyreBust), 1) << "particles return by themselves, not by the line";
}

TEST_F(Pools, SevenTyreBurstsBeforeTheRoadIsClearedFindSixSoundPlayers) {
  int played = 0;
  // The players are placed at z 0 to 6 and nothing clears them in between. The seventh request
  // therefore gets null and skips the body, leaving the count at six.
  for (int i = 0; i < 7; ++i)
    if (AudioOneShotPoolObject* p = manager->TryTakeSoundPlayer(Vector3(0, 0, static_cast<float>(i)))) {
      p->PlaySound(FxTemplates::TyreBurstSounds()->GetRandomSound());
      ++played;
      Frame(30);  // long after the sound ended, the player is still out
    }
  EXPECT_EQ(played, 6);
}

TEST_F(Pools, WheelSparksFollowTheWheelOnTheRoadAndLetGoWhenTheyEnd) {
  SceneObject* car = world->CreateObject("Car");
  SceneObject* w = world->CreateObject("Wheel", car);
  w->SetPosition(Vector3(1.2f, 0.4f, 20));
  auto* wheel = w->AddComponent<Wheel>();
  ParticlePoolObject* sparks = manager->TryTakeParticles(FxPool::WheelSparks);
  ASSERT_NE(sparks, nullptr);
  wheel->SetWheelSparks(sparks);
  wheel->SetWheelSparks(sparks);  // subscribed once all the same
  EXPECT_TRUE(wheel->HasSparks());
  // Only x and z come from the wheel. Its height of 0.4 is replaced by 0.025, which keeps the
  // sparks just above the road.
  EXPECT_EQ(sparks->Object().Position(), Vector3(1.2f, 0.025f, 20));
  w->SetPosition(Vector3(1.5f, 0.6f, 32));
  // The wheel has risen to 0.6 as well as moved on, so this also shows that the sparks do not rise
  // with it.
  wheel->UpdateWheelSparksPosition();
  EXPECT_EQ(sparks->Object().Position(), Vector3(1.5f, 0.025f, 32));
  Frame(60 * 3);  // the effect stops by itself
  EXPECT_FALSE(sparks->IsActive());
  EXPECT_FALSE(wheel->HasSparks());
  EXPECT_EQ(wheel->WheelSparks(), nullptr);
  // Zero listeners after setting the same sparks twice means that no second subscription was left
  // behind.
  EXPECT_EQ(sparks->OnDespawnedEvent.Count(), 0);
}

TEST_F(Pools, AWheelDestroyedWithSparksLetsGoOfThem) {
  auto* wheel = world->CreateObject("Wheel")->AddComponent<Wheel>();
  ParticlePoolObject* sparks = manager->TryTakeParticles(FxPool::WheelSparks);
  wheel->SetWheelSparks(sparks);
  // A frame follows the destruction so that the wheel has let go before the listeners are counted.
  world->Destroy(&wheel->Object());
  Frame();
  EXPECT_EQ(sparks->OnDespawnedEvent.Count(), 0);
  // The sparks belong to the pool and outlive the wheel. Despawning raises their event, so a
  // listener left behind would run on a wheel that no longer exists.
  sparks->Despawn();  // no call into the destroyed wheel
  EXPECT_FALSE(sparks->IsActive());
}

}  // namespace
}  // namespace Korvane::FxTest
