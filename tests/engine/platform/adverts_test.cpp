// The advert service: every show of the local stand-in ends in exactly one finish or error,
// delivered at a frame boundary; readiness; listeners; the double that answers as told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/platform/Adverts.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

// Turns callbacks into short strings in the order they arrive, so a test can compare a whole
// sequence at once.
class Recorder : public AdvertListener {
 public:
  std::vector<std::string> log;
  std::function<void()> onFinish;
  void OnAdvertReady(const std::string& p) override { log.push_back("ready " + p); }
  // The text is left out, so the tests check that an error came and not how it was worded.
  void OnAdvertError(const std::string&) override { log.push_back("error"); }
  void OnAdvertStart(const std::string& p) override { log.push_back("start " + p); }
  void OnAdvertFinish(const std::string& p, ShowResult r) override {
    // Indexed by the numeric value of ShowResult, so the order here must match the enum's.
    const char* names[] = {"failed", "skipped", "finished"};
    log.push_back(std::string(names[static_cast<int>(r)]) + " " + p);
    // Runs after the entry is logged, so whatever the hook does, this finish is already recorded.
    if (onFinish) onFinish();
  }
  // Empties the log as it returns it, so each call covers only what came since the last one. With
  // withReady false, entries that begin with "ready" are dropped, for tests where reloading
  // placements would add them at times of no interest.
  std::vector<std::string> Take(bool withReady = true) {
    std::vector<std::string> out;
    for (auto& e : log)
      if (withReady || e.rfind("ready", 0) != 0) out.push_back(e);
    log.clear();
    return out;
  }
};

using V = std::vector<std::string>;

class AdvertFixture : public ::testing::Test {
 protected:
  // Also called by hand in the table test below to start each case afresh. That replaces the
  // service and resets the clock but keeps the same world and recorder.
  void SetUp() override {
    Time::Clock::Reset();
    Log::SetSink([](Log::Level, std::string_view) {});
    LocalAdvertSettings s;
    s.loadSeconds = 0.5f;
    // Each entry is a name, the length of the show in seconds, and how many seconds must pass
    // before it can be skipped. A negative last value means it can never be skipped.
    s.placements = {{"video", 3.f, 1.f}, {"repairKitReward", 2.f, -1.f}};
    ads = std::make_unique<LocalAdvertService>(world, s);
    ads->AddListener(&rec);
  }
  // The log sink is shared by the whole program, so it is put back for the tests that follow.
  void TearDown() override { Log::SetSink(nullptr); }
  void Seconds(float s, float frame = 0.1f) {
    // Adding 0.5 rounds to the nearest frame count, so a quotient that lands just under a whole
    // number does not lose a frame.
    for (int i = 0; i < static_cast<int>(s / frame + 0.5f); ++i) world.Frame(frame);
  }
  // One second is past the 0.5 s load time, so both placements are ready on return. Their ready
  // entries are thrown away so that tests start with an empty log.
  void Ready() {
    ads->Initialize("1234567", true);
    Seconds(1.f);
    rec.Take();
  }
  // Declared before the service that is built on it, so it is destroyed after it.
  World world;
  std::unique_ptr<LocalAdvertService> ads;
  Recorder rec;
};

TEST_F(AdvertFixture, PlacementsBecomeReadyAfterLoadingAndAgainAfterAShow) {
  EXPECT_FALSE(ads->IsInitialized());
  EXPECT_FALSE(ads->IsReady("video"));
  ads->Initialize("1234567", true);
  ads->Initialize("other", false);  // a second start changes nothing
  EXPECT_TRUE(ads->IsInitialized());
  EXPECT_EQ(ads->GameId(), "1234567");
  EXPECT_TRUE(ads->TestMode());
  // The two waits lie on either side of the 0.5 s load time: 0.3 s is too short, 0.7 s in total is
  // enough.
  Seconds(0.3f);
  EXPECT_FALSE(ads->IsReady("video"));
  Seconds(0.4f);
  EXPECT_TRUE(ads->IsReady("video"));
  EXPECT_TRUE(ads->IsReady("repairKitReward"));
  EXPECT_FALSE(ads->IsReady("multiplyCollectionReward"));  // not configured here
  EXPECT_EQ(rec.Take(), (V{"ready video", "ready repairKitReward"}));
  ads->Show("repairKitReward");
  EXPECT_FALSE(ads->IsReady("video"));  // nothing is ready while one shows
  Seconds(2.1f);
  EXPECT_EQ(rec.Take(), (V{"start repairKitReward", "finished repairKitReward"}));
  // The other placement is available again as soon as the show ends, with no second ready
  // callback, while the one just shown has to load for another 0.5 s.
  EXPECT_TRUE(ads->IsReady("video"));
  EXPECT_FALSE(ads->IsReady("repairKitReward"));
  Seconds(0.7f);
  EXPECT_TRUE(ads->IsReady("repairKitReward"));
  EXPECT_EQ(rec.Take(), (V{"ready repairKitReward"}));
}

TEST_F(AdvertFixture, EveryShowEndsInOneFinishOrError) {
  struct Case {
    const char* what;
    bool initialise;
    const char* placement;
    float skipAt;  // seconds into the show to press skip; negative: never
    // What Skip is expected to return when pressed at skipAt.
    bool skipTaken;
    float failAt;  // seconds into the show when it fails; negative: never
    V expected;
  };
  const Case cases[] = {
      {"watched", true, "repairKitReward", -1, false, -1, {"start repairKitReward", "finished repairKitReward"}},
      {"skipped", true, "video", 1.5f, true, -1, {"start video", "skipped video"}},
      {"skip too early", true, "video", 0.5f, false, -1, {"start video", "finished video"}},
      {"rewarded never skips", true, "repairKitReward", 1.f, false, -1,
       {"start repairKitReward", "finished repairKitReward"}},
      {"failed", true, "video", -1, false, 0.5f, {"start video", "failed video"}},
      {"unknown placement", true, "banner", -1, false, -1, {"error"}},
      {"not initialised", false, "video", -1, false, -1, {"error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.initialise) Ready();
    ads->Show(c.placement);
    EXPECT_TRUE(rec.log.empty());  // nothing arrives inside the call
    float t = 0;
    bool skipped = false, failed = false;
    // Six seconds is twice the longest show, so a second, late ending would turn up in the log.
    for (int i = 0; i < 60; ++i) {
      world.Frame(0.1f);
      t += 0.1f;
      // The sum of many 0.1f can fall slightly short of the wanted time, and the small tolerance
      // keeps the press on the intended frame. The flag makes sure it is pressed once.
      if (c.skipAt >= 0 && !skipped && t >= c.skipAt - 1e-4f) {
        skipped = true;
        EXPECT_EQ(ads->Skip(), c.skipTaken);
      }
      if (c.failAt >= 0 && !failed && t >= c.failAt - 1e-4f) {
        failed = true;
        ads->Fail();
      }
    }
    // Ready entries are left out, because a placement loads again within the six seconds.
    EXPECT_EQ(rec.Take(false), c.expected);
    EXPECT_FALSE(ads->IsShowing());
  }
}

TEST_F(AdvertFixture, TheCountdownRunsInRealTimeAndShowsItsState) {
  Ready();
  Time::SetTimeScale(0.f);  // the game is paused behind the advert
  ads->Show("video");
  EXPECT_TRUE(ads->IsShowing());
  EXPECT_EQ(ads->ShowingPlacement(), "video");
  EXPECT_EQ(ads->SecondsLeft(), 3.f);
  EXPECT_FALSE(ads->SkipAllowed());
  EXPECT_FALSE(ads->Skip());
  Seconds(0.5f);
  // With the time scale at 0, half a second of frames still takes the show from 3 to 2.5 and the
  // wait for the skip from 1 to 0.5.
  EXPECT_NEAR(ads->SecondsLeft(), 2.5f, 1e-4f);
  EXPECT_NEAR(ads->SecondsUntilSkip(), 0.5f, 1e-4f);
  Seconds(0.5f);
  EXPECT_TRUE(ads->SkipAllowed());
  ads->Show("repairKitReward");  // one at a time
  Seconds(2.3f);
  // The refused second show reports its error between the start and finish of the first, which
  // carries on undisturbed: 1.0 + 2.3 s is past its 3 s.
  EXPECT_EQ(rec.Take(), (V{"start video", "error", "finished video"}));
  EXPECT_EQ(ads->SecondsLeft(), 0.f);
  Time::SetTimeScale(1.f);
}

TEST_F(AdvertFixture, ListenersComeAndGoSafely) {
  Ready();
  Recorder second;
  ads->AddListener(&second);
  ads->AddListener(&second);
  // Two means the recorder and second: adding the same listener again does not register it twice.
  EXPECT_EQ(ads->ListenerCount(), 2);
  rec.onFinish = [&] { ads->RemoveListener(&second); };  // the first one drops the second mid-callback
  ads->Show("repairKitReward");
  Seconds(2.1f);
  EXPECT_EQ(rec.Take(), (V{"start repairKitReward", "finished repairKitReward"}));
  // The recorder was added first and hears the finish first, so second is already gone when its
  // turn would come.
  EXPECT_EQ(second.Take(), (V{"start repairKitReward"}));
  ads->RemoveListener(&rec);
  ads->Show("video");
  Seconds(3.1f);
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(AdvertFixture, AServiceGoingAwayEndsItsShowAndDropsQueuedCallbacks) {
  Ready();
  ads->Show("video");
  ads.reset();  // the start was still queued: it is dropped, and the show ends as failed at once
  EXPECT_EQ(rec.Take(), (V{"failed video"}));
  // A further frame shows that the world, which outlives the service, delivers nothing more for
  // it.
  world.Frame(0.1f);
  EXPECT_TRUE(rec.log.empty());
}

TEST(AdvertAllocations, AShowAfterTheFirstAllocatesNothingInEitherService) {
  // A long placement name, past the short-string buffer: each step used to copy it to the heap.
  struct Counter : AdvertListener {
    int starts = 0, finishes = 0, errors = 0;
    void OnAdvertStart(const std::string&) override { ++starts; }
    void OnAdvertFinish(const std::string&, ShowResult) override { ++finishes; }
    void OnAdvertError(const std::string&) override { ++errors; }
  };
  Time::Clock::Reset();
  World world;
  LocalAdvertSettings s;
  s.loadSeconds = 0.2f;
  s.placements = {{"multiplyCollectionReward", 0.5f, -1.f}};
  LocalAdvertService local(world, s);
  TestAdvertService test;
  test.SetReady("multiplyCollectionReward", true);
  Counter counter;
  local.AddListener(&counter);
  test.AddListener(&counter);
  Log::SetSink([](Log::Level, std::string_view) {});
  local.Initialize("1", true);
  Log::SetSink(nullptr);
  auto showBoth = [&] {
    local.Show("multiplyCollectionReward");
    test.Show("multiplyCollectionReward");
    // One second is enough for the 0.5 s show and the 0.2 s reload, so the local placement is
    // ready for the next call.
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
  };
  // Lets the local service finish its first load before anything is shown.
  for (int i = 0; i < 10; ++i) world.Frame(0.1f);
  showBoth();  // the first two shows size the queues and their slots
  showBoth();
  const long long before = AllocationCounter::Count();
  showBoth();
  EXPECT_EQ(AllocationCounter::Count() - before, 0);
  // Three rounds with two services sharing the one counter make six.
  EXPECT_EQ(counter.starts, 6);
  EXPECT_EQ(counter.finishes, 6) << "every show of both services ended";
  EXPECT_EQ(counter.errors, 0);
}

TEST(TestAdvertService, AnswersAsToldAndRecordsWhatWasAsked) {
  Time::Clock::Reset();
  World world;
  TestAdvertService ads;
  Recorder rec;
  ads.AddListener(&rec);
  AdvertService::SetCurrent(&ads);
  EXPECT_EQ(AdvertService::Current(), &ads);
  ads.Initialize("game", false);
  EXPECT_EQ(ads.InitializeCalls(), 1);
  EXPECT_EQ(ads.GameId(), "game");
  EXPECT_FALSE(ads.IsReady("video"));

  ads.SetReady("video", true);
  ads.SetReady("multiplyCollectionReward", true);
  ads.SetShowResult("multiplyCollectionReward", ShowResult::Skipped);
  ads.SetReady("repairKitReward", true);
  // The placement is marked ready as well, so its error below comes from this setting and not from
  // a lack of readiness.
  ads.SetShowError("repairKitReward", "no fill");
  world.Frame(0.1f);
  EXPECT_EQ(rec.Take(), (V{"ready video", "ready multiplyCollectionReward", "ready repairKitReward"}));
  struct Case {
    const char* placement;
    V expected;
  };
  // The video has no result set, which shows that a ready placement finishes by default. The
  // banner was never made ready, so it ends in an error. Start and ending arrive in the same
  // frame, as this service runs no countdown.
  const Case cases[] = {{"video", {"start video", "finished video"}},
                        {"multiplyCollectionReward", {"start multiplyCollectionReward", "skipped multiplyCollectionReward"}},
                        {"repairKitReward", {"error"}},
                        {"banner", {"error"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    ads.Show(c.placement);
    EXPECT_TRUE(rec.log.empty());
    world.Frame(0.1f);
    EXPECT_EQ(rec.Take(), c.expected);
  }
  // Requests that ended in an error are recorded too.
  EXPECT_EQ(ads.Shows(), (V{"video", "multiplyCollectionReward", "repairKitReward", "banner"}));

  // While shows are held, the start is delivered but the ending waits for FinishHeldShow, and even
  // then arrives with the next frame.
  ads.SetHoldShows(true);
  ads.Show("video");
  world.Frame(0.1f);
  EXPECT_EQ(rec.Take(), (V{"start video"}));
  ads.FinishHeldShow(ShowResult::Failed);
  world.Frame(0.1f);
  EXPECT_EQ(rec.Take(), (V{"failed video"}));
  // The service is a local variable, so the global pointer must be cleared before it goes out of
  // scope.
  AdvertService::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Korvane
