// The run loop's handlers of the road's events: what each is worth to the attempt's score, money
// and tasks, with the crashed and indestructible variants, the effects they play, the drop
// request, and the slow motion of a nudge.
#include <functional>
#include <limits>

#include "content/fx/FxTemplates.h"
#include "engine/audio/AudioSystem.h"
#include "game/abilities/ForceField.h"
#include "game/abilities/RocketProjectile.h"
#include "game/damage/Damage.h"
#include "game/fx/ScreenFade.h"
#include "game/fx/SoundManager.h"
#include "game/laneobjects/LaneBlock.h"
#include "game/laneobjects/Obstacle.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/laneobjects/ValuableDrop.h"
#include "game/level/SpawnInfo.h"
#include "game/progression/Task.h"
#include "game/services/SceneLoadManager.h"
#include "game/vehicles/Wheel.h"
#include "tests/game/flow/RunLoopKit.h"

namespace Korvane::RunLoopKit {
namespace {

// A task that counts whatever it is given while it is active and not complete.
class CountingTask : public Task {
 public:
  int count = 0;
  bool active = true;
  bool complete = false;
  bool IsActive() const override { return active; }
  bool Complete() const override { return complete; }
  // Adds without looking at the two flags, so a handler that does not ask IsActive() and
  // Complete() first shows up as a count above 0.
  void IncrementAmount(int increment) override { count += increment; }
};

// Brings a probe level to the driving state, so a test can raise one event and look at the attempt
// it changes. The helpers are public because the raise functions of the case table are free
// functions.
class Rewards : public RunLoop {
 protected:
  void SetUp() override {
    RunLoop::SetUp();
    Configure();
    // Must be set before StartGame, to be in place when the world is built. The two tasks the
    // manager is pointed at live in the fixture.
    buildExtras = [this](World& w) {
      effects = w.FindObjectOfType<ParticlesManager>();
      FxTemplates::Assign(*effects);
      manager->destroyWithRocketTask = &rocketTask;
      manager->destroyWithBarrierTask = &barrierTask;
    };
    StartGame(t.level);
    ASSERT_TRUE(RunUntilDriving());
    cash.value = 10;
    cash.payType = PayType::Cash;
    gold.value = 3;
    gold.payType = PayType::Gold;
  }
  // Before the level starts.
  virtual void Configure() {}

 public:
  PlayerVehicle* Car() const { return Player(); }
  // The pickup keeps the address of info, so info must live as long as the pickup; the tests pass
  // members of the fixture.
  ValuablePickup* Valuable(ValuablePickupInfo& info) {
    auto* v = world->CreateObject("valuable")->AddComponent<ValuablePickup>();
    v->info = &info;
    v->Spawn(Vector3(0, 1, 30), Quaternion(1, 0, 0, 0));
    return v;
  }
  LaneBlock* Block(bool causeCrash) {
    auto* b = world->CreateObject("block")->AddComponent<LaneBlock>();
    b->causeVehicleCrash = causeCrash;
    return b;
  }
  Obstacle* Box() {
    SceneObject* o = world->CreateObject("box");
    o->SetPosition(Vector3(4.5f, 0.5f, 40));
    return o->AddComponent<Obstacle>();
  }

  TestLevel t;
  ParticlesManager* effects = nullptr;
  CountingTask rocketTask, barrierTask;
  ValuablePickupInfo cash, gold;
};

// One event and the state expected after it. Score and money are totals of the attempt, while the
// effects column is a difference. A row watches one pool, so an event that plays two effects, such
// as a rocket hit with its smoke and its decal, takes two rows.
struct RewardCase {
  const char* name;
  bool crashed;
  bool indestructible;
  int startScore;
  std::function<void(Rewards&)> raise;
  int score, cash, gold, rocketTask, barrierTask;  // after the event
  FxPool effect;
  int effects;  // of that pool, spawned by the event
};

class RewardTable : public Rewards, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTable, ChangesScoreMoneyAndTasksAndPlaysItsEffect) {
  const RewardCase& c = GetParam();
  ASSERT_NE(Player(), nullptr);
  if (c.indestructible) Player()->indestructable = true;
  // The crash comes before the start score is written and the pool is counted, so nothing the
  // crash itself does to either is taken for the event's work.
  if (c.crashed) Player()->Crash(false);
  manager->attemptScore = c.startScore;
  const int before = effects->SpawnCount(c.effect);
  c.raise(*this);
  EXPECT_EQ(manager->attemptScore, c.score);
  // The start score goes straight into the field without passing through a handler, so the HUD is
  // compared just when the event changed the score.
  if (c.score != c.startScore) {
    EXPECT_EQ(ui->scoreHud->Score(), c.score) << "the score HUD follows every change";
  }
  EXPECT_EQ(manager->attemptCash, c.cash);
  EXPECT_EQ(ui->collectHud->CollectedCashText().TargetInt(), c.cash);
  EXPECT_EQ(manager->attemptGold, c.gold);
  EXPECT_EQ(rocketTask.count, c.rocketTask);
  EXPECT_EQ(barrierTask.count, c.barrierTask);
  EXPECT_EQ(effects->SpawnCount(c.effect) - before, c.effects) << FxPoolName(c.effect);
}

void Cash(Rewards& r) { ValuablePickup::OnValuablePickedUpEvent().Raise(r.Valuable(r.cash)); }
void Gold(Rewards& r) { ValuablePickup::OnValuablePickedUpEvent().Raise(r.Valuable(r.gold)); }
void Rocket(Rewards&) { RocketProjectile::OnRocketHitEvent().Raise(Vector3(0, 1, 50)); }
void FieldFirstHit(Rewards&) { ForceField::OnBarrierHitEvent().Raise(true); }
void FieldOtherHit(Rewards&) { ForceField::OnBarrierHitEvent().Raise(false); }
void Nudge(Rewards& r) { r.Car()->OnPlayerNudgeEvent.Raise(); }
void PlayerHitsBlock(Rewards& r) { LaneBlock::OnHitByVehicleEvent().Raise(r.Block(false), true); }
void PlayerHitsCrashBlock(Rewards& r) { LaneBlock::OnHitByVehicleEvent().Raise(r.Block(true), true); }
void TrafficHitsBlock(Rewards& r) { LaneBlock::OnHitByVehicleEvent().Raise(r.Block(false), false); }
void PlayerHitsBox(Rewards& r) { r.Box()->OnHitByVehicle(Vector3(0, 0, 1), true); }
void TrafficHitsBox(Rewards& r) { r.Box()->OnHitByVehicle(Vector3(0, 0, 1), false); }
void BodyContact(Rewards&) { RoadVehicle::OnBodyCollisionEvent().Raise(Vector3(2, 1, 30)); }
void TyreBurst(Rewards&) { Korvane::Damage::OnTyreBustEvent().Raise(Vector3(1, 0.4f, 30)); }

// From 40 points, cash gives 50 and ends at 90; gold, a rocket hit and a first field hit give 250
// and end at 290; a nudge gives 150 and ends at 190. A block or box takes 100, so 500 becomes 400,
// but 40 becomes 0 and not -60. That penalty is dropped after a crash, for an indestructible
// player, for traffic, and for a block that crashes the car. Cash still counts after the crash. An
// expected effect count of 0 states that the event leaves that pool alone.
const RewardCase kCases[] = {
    {"cash", false, false, 40, Cash, 90, 10, 0, 0, 0, FxPool::CashPickup, 1},
    {"cashAfterTheCrash", true, false, 40, Cash, 90, 10, 0, 0, 0, FxPool::CashPickup, 1},
    {"gold", false, false, 40, Gold, 290, 0, 3, 0, 0, FxPool::GoldPickup, 1},
    {"rocket", false, false, 40, Rocket, 290, 0, 0, 1, 0, FxPool::ExplosionSmoke, 1},
    {"rocketDecal", false, false, 40, Rocket, 290, 0, 0, 1, 0, FxPool::ExplosionDecal, 1},
    {"forceFieldFirstHit", false, true, 40, FieldFirstHit, 290, 0, 0, 0, 1, FxPool::VehicleCrash, 0},
    {"forceFieldOtherHit", false, true, 40, FieldOtherHit, 40, 0, 0, 0, 0, FxPool::VehicleCrash, 0},
    {"nudge", false, false, 40, Nudge, 190, 0, 0, 0, 0, FxPool::VehicleCrash, 0},
    {"blockCostsAHundred", false, false, 500, PlayerHitsBlock, 400, 0, 0, 0, 0, FxPool::VehicleCrash, 0},
    {"blockNotBelowZero", false, false, 40, PlayerHitsBlock, 0, 0, 0, 0, 0, FxPool::VehicleCrash, 0},
    {"blockThatCrashes", false, false, 500, PlayerHitsCrashBlock, 500, 0, 0, 0, 0, FxPool::VehicleCrash, 0},
    {"blockIndestructible", false, true, 500, PlayerHitsBlock, 500, 0, 0, 0, 0, FxPool::VehicleCrash, 0},
    {"blockAfterTheCrash", true, false, 500, PlayerHitsBlock, 500, 0, 0, 0, 0, FxPool::VehicleCrash, 0},
    {"blockHitByTraffic", false, false, 500, TrafficHitsBlock, 500, 0, 0, 0, 0, FxPool::VehicleCrash, 0},
    {"boxCostsAHundred", false, false, 40, PlayerHitsBox, 0, 0, 0, 0, 0, FxPool::BrokenBox, 1},
    {"boxIndestructible", false, true, 500, PlayerHitsBox, 500, 0, 0, 0, 0, FxPool::BrokenBox, 1},
    {"boxAfterTheCrash", true, false, 500, PlayerHitsBox, 500, 0, 0, 0, 0, FxPool::BrokenBox, 0},
    {"boxHitByTraffic", false, false, 500, TrafficHitsBox, 500, 0, 0, 0, 0, FxPool::BrokenBox, 1},
    {"bodyContact", false, false, 40, BodyContact, 40, 0, 0, 0, 0, FxPool::VehicleCrash, 1},
    {"tyreBurst", false, false, 40, TyreBurst, 40, 0, 0, 0, 0, FxPool::TyreBust, 1},
    {"tyreBurstSound", false, false, 40, TyreBurst, 40, 0, 0, 0, 0, FxPool::OneShotAudio, 1},
};
// GoogleTest uses the row's name as the test's suffix, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Events, RewardTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One task is stopped by each flag, so both questions are covered. The score is 250 for the rocket
// and 250 for the field, from a start of 0.
TEST_F(Rewards, ATaskThatIsInactiveOrCompleteIsNotCounted) {
  rocketTask.active = false;
  barrierTask.complete = true;
  Rocket(*this);
  FieldFirstHit(*this);
  EXPECT_EQ(rocketTask.count, 0);
  EXPECT_EQ(barrierTask.count, 0);
  EXPECT_EQ(manager->attemptScore, 500) << "the score counts all the same";
}

// No frame runs between the raises, so no effect has time to finish and go back to its pool.
// Further raises find nothing free and must neither grow the pool nor log an error, while the
// statistics still count all eight bursts.
TEST_F(Rewards, ExhaustedPoolsSkipTheirEffectsSilently) {
  for (int i = 0; i < 20; ++i) BodyContact(*this);
  EXPECT_EQ(effects->ActiveCount(FxPool::VehicleCrash), ParticlesManager::VEHICLE_CRASH_POOL_SIZE);
  for (int i = 0; i < 8; ++i) TyreBurst(*this);
  EXPECT_EQ(effects->ActiveCount(FxPool::OneShotAudio), ParticlesManager::AUDIO_POOL_SIZE);
  EXPECT_EQ(manager->Stats().tyreBursts, 8);
  EXPECT_EQ(Log::ErrorCount(), 0);
}

class Drops : public Rewards {
 protected:
  void Configure() override {
    dropInfo.templateObject = &DropTemplate();
    dropInfo.overridePoolSize = true;
    dropInfo.poolSize = 3;
    t.level.valuables = {&dropInfo};
    t.level.valuableSpawnChance = 1;  // the probe road places none itself
  }
  // Function statics give one template with a fixed address, shared by the level's spawn entry and
  // the drop request, so the request names the template the pool was built from. The info is
  // static too, because the pickups keep a pointer to it.
  static const Template& DropTemplate() {
    static ValuablePickupInfo info;
    static const Template tpl("DroppedCash",
                              [](SceneObject& root) { root.AddComponent<ValuablePickup>()->info = &info; });
    return tpl;
  }
  ValuablePickupSpawnInfo dropInfo;
};

TEST_F(Drops, FiveAskedForWithThreeFreeSpawnThreeScatteredAroundTheWreck) {
  Pool<ValuablePickup>* pool = modules->ValuablePickupPool();
  ASSERT_NE(pool, nullptr);
  const Vector3 wreck(4.5f, 0.3f, 60);
  ValuableDrop::OnDropRequest().Raise(wreck, 5, &DropTemplate());
  EXPECT_EQ(manager->Stats().dropsSpawned, 3);
  int out = 0;
  for (int i = 0; i < pool->PoolObjectCount; ++i) {
    ValuablePickup* v = (*pool)[i];
    if (!v || !v->IsActive()) continue;
    ++out;
    const Vector3 p = v->Object().Position();
    // The height above the wreck is fixed and the scatter is horizontal, so y is checked alone and
    // left out of the distance.
    EXPECT_FLOAT_EQ(p.y, wreck.y + Management::LevelManager::DROP_HEIGHT);
    EXPECT_LE(Math::Magnitude(Vector3(p.x - wreck.x, 0, p.z - wreck.z)),
              Management::LevelManager::DROP_SCATTER_RADIUS + 1e-4f);
  }
  EXPECT_EQ(out, 3);
  ValuableDrop::OnDropRequest().Raise(wreck, 2, nullptr);  // a template the pool does not hold
  EXPECT_EQ(manager->Stats().dropsSpawned, 3);
}

// Sparks on other wheels drain the pool first, so the request for this wheel finds none. After 180
// frames, three seconds, some are free again and a repeated request reaches the wheel.
TEST_F(Rewards, WheelSparksRequestedByTheDamageModelGoToThatWheel) {
  auto* wheel = world->CreateObject("wheel")->AddComponent<Wheel>();
  for (int i = 0; i < ParticlesManager::WHEEL_SPARKS_POOL_SIZE; ++i)
    Korvane::Damage::RequestWheelSparksEvent().Raise(world->CreateObject("w")->AddComponent<Wheel>());
  Korvane::Damage::RequestWheelSparksEvent().Raise(wheel);
  EXPECT_FALSE(wheel->HasSparks()) << "all four are out";
  Frame(60 * 3);
  Korvane::Damage::RequestWheelSparksEvent().Raise(wheel);
  EXPECT_TRUE(wheel->HasSparks());
}

class SlowMotion : public Rewards {
 protected:
  void SetUp() override {
    AudioSystemOptions options;
    options.backend = AudioBackendKind::Null;
    // The audio system is built on the world, so the world must be there first; TearDown goes the
    // other way round.
    Rewards::SetUp();
    audio = std::make_unique<AudioSystem>(*world, options);
  }
  void TearDown() override {
    audio.reset();
    Rewards::TearDown();
  }
  std::unique_ptr<AudioSystem> audio;
};

// Slow motion lasts 1.5 real seconds, 90 frames at 60 a second, whatever the time scale is. The
// fixed step shrinks with the scale: 0.02 times 0.25 is 0.005. After 45 and 44 frames, 89 in all,
// it still runs; three more pass the end. The nudge in the middle adds its 150 points, making 300,
// but does not restart the timer.
TEST_F(SlowMotion, ANudgeSlowsTimeAndEffectsForOneAndAHalfRealSecondsOnce) {
  Nudge(*this);
  EXPECT_EQ(Time::TimeScale(), 0.25f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.005f);
  EXPECT_EQ(audio->Mixer().GroupPitch(AudioGroup::SFX), 0.25f);
  Frame(45);
  Nudge(*this);  // no second slow motion, no extension, but the score
  EXPECT_EQ(manager->attemptScore, 300);
  EXPECT_EQ(manager->Stats().slowMotions, 1);
  Frame(44);
  EXPECT_EQ(Time::TimeScale(), 0.25f);
  Frame(3);  // 1.5 s in sixtieths, and the frame that sees it
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_EQ(audio->Mixer().GroupPitch(AudioGroup::SFX), 1.f);
  EXPECT_FALSE(manager->SlowMotionRunning());
}

// The 300 paused frames must not count towards the 90. With 45 before the pause and 43 after it,
// 88 have run and time is still slow; four more make 92 and pass the end.
TEST_F(SlowMotion, APauseInTheMiddleFreezesItsTimerAndResumesSlow) {
  Nudge(*this);
  Frame(45);
  Management::GameManager::Pause();
  Frame(300);
  EXPECT_TRUE(manager->SlowMotionRunning());
  Management::GameManager::Play();
  EXPECT_EQ(Time::TimeScale(), 0.25f) << "back to the slow scale, not to 1";
  Frame(43);
  EXPECT_TRUE(manager->SlowMotionRunning());
  Frame(4);
  EXPECT_FALSE(manager->SlowMotionRunning());
  EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(SlowMotion, ACrashEndsItAtOnce) {
  Nudge(*this);
  Frame(5);
  Player()->Crash(false);
  Frame();
  EXPECT_FALSE(manager->SlowMotionRunning());
  EXPECT_EQ(Time::TimeScale(), 1.f);
}

// The time scale, the slow motion flag and the mixer all outlive the manager, so destroying it in
// the middle must undo what the nudge set.
TEST_F(SlowMotion, LeavingTheSceneEndsIt) {
  Nudge(*this);
  Frame(5);
  world->Destroy(&manager->Object());
  Frame();
  EXPECT_EQ(Time::TimeScale(), 1.f) << "the next scene must not run at a quarter speed";
  EXPECT_FALSE(Management::GameManager::SlowMotion());
  EXPECT_EQ(audio->Mixer().GroupPitch(AudioGroup::SFX), 1.f);
}

// A retry waits on the fade out; a scene load's fade cuts it short. The retry must go on.
TEST_F(Rewards, ARetryWhoseFadeIsCutShortStillStartsTheNextAttempt) {
  Player()->Crash(false);
  Frame(300);
  ASSERT_TRUE(ui->levelEndPopup->Shown());
  manager->RetryLevel();
  ScreenFade* fade = Management::GameManager::SceneLoadManager()->ScreenFade();
  ASSERT_NE(fade, nullptr);
  Frame(20);
  ASSERT_TRUE(fade->Fading());
  // Plays the part of a scene load: it awaits a fade on the same ScreenFade and notes when that
  // fade has let it go.
  struct Loader : Component {
    ScreenFade* fade = nullptr;
    bool released = false;
    Routine Load() {
      co_await fade->Fade(FadeMode::Out, 0.5f, false);
      released = true;
    }
  };
  auto* loader = world->CreateObject("loader")->AddComponent<Loader>();
  loader->fade = fade;
  loader->StartRoutine(loader->Load());
  // Both waits must end, the loader's own fade and the retry that lost its fade. A retry left
  // hanging would use up the 600 frames.
  ASSERT_TRUE(RunUntil([&] { return loader->released && !manager->InitializingLevel(); }, 600));
  EXPECT_FALSE(Player()->Crashed()) << "the next attempt is driving";
}

// Asked before the persistent scene exists, the game manager finds nothing; it looks again later.
TEST(PersistentManagers, AreLookedForAgainWhileNotFound) {
  const auto dir = std::filesystem::temp_directory_path() / "korvane-persistent-lookup";
  Platform::SetPersistentDataPathForTests(dir.string());
  Management::GameManager::Reset();
  {
    World world;
    // A failed lookup must not be remembered, or the query after the scene is loaded would still
    // give null.
    EXPECT_EQ(Management::GameManager::GlobalInfo(), nullptr);
    world.RegisterScene(0, "Persistent", Content::BuildPersistentScene);
    world.LoadSceneNow(0);
    EXPECT_NE(Management::GameManager::GlobalInfo(), nullptr);
    EXPECT_NE(Management::GameManager::SceneLoadManager(), nullptr);
  }
  // The world and its managers are gone at the closing brace, so cached pointers are dropped
  // before another test can use them.
  Management::GameManager::Reset();
  Platform::SetPersistentDataPathForTests("");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Korvane::RunLoopKit
