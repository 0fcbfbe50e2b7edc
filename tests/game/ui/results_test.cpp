// The level end results over a run loop: what they show, the doubling advert and the video between
// level ends with every answer an advert service can give, and buttons that wait for an advert.
#include <gtest/gtest.h>

#include "content/records/LevelContent.h"
#include "content/tasks/TaskContent.h"
#include "engine/input/Input.h"
#include "engine/platform/Adverts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdvertManager.h"
#include "game/services/GameManager.h"
#include "game/ui/CollectHud.h"
#include "game/ui/HintPulse.h"
#include "game/ui/LevelEndPopupUI.h"
#include "game/ui/RankBadgeView.h"
#include "game/ui/TextInterpolate.h"
#include "tests/game/flow/RunLoopKit.h"

namespace Korvane {
namespace {

using Management::AdvertManager;
using Management::GameManager;
constexpr const char* MULTIPLY = AdvertManager::MULTIPLY_COLLECTION_REWARD_ID;
constexpr const char* VIDEO = AdvertManager::VIDEO_ID;

// Runs a test against a scripted advert service in which both adverts are ready. The service is a
// member of the fixture and is handed over by address, so TearDown has to withdraw it before the
// fixture goes.
class Results : public RunLoopKit::RunLoop {
 protected:
  void SetUp() override {
    std::string error;
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs with the ranks
    // missing.
    ASSERT_TRUE(Content::LoadGameContent(error)) << error;  // the game's ranks
    RunLoop::SetUp();
    AdvertService::SetCurrent(&ads);
    ads.Initialize("test", true);
    ads.SetReady(MULTIPLY, true);
    ads.SetReady(VIDEO, true);
  }
  void TearDown() override {
    // The run comes down first, with the service still in place, and after that the global pointer
    // to the ads member is cleared.
    RunLoop::TearDown();
    AdvertService::SetCurrent(nullptr);
  }
  LevelEndPopupUI& Popup() { return *ui->levelEndPopup; }
  // Drives to the results of an attempt that collected this much.
  void EndAttempt(int cash, int gold, int score = 500) {
    // The figures are written straight to the manager once the car drives, and the crash then ends
    // the run with them. A failed ASSERT in this helper leaves the helper alone, and the test body
    // that called it goes on.
    ASSERT_TRUE(RunUntilDriving());
    manager->attemptCash = cash;
    manager->attemptGold = gold;
    manager->attemptScore = score;
    Player()->Crash(false);
    ASSERT_TRUE(RunUntil([&] { return Popup().Shown(); }));
    Frame();
  }
  void Start() { StartGame(level.level); }

 public:
  RunLoopKit::TestLevel level;
  TestAdvertService ads;
};

// Traces one doubling to the end: 120 cash and 3 gold become 240 and 6 on the attempt, the HUD and
// the total, and 240 is what the retry records as the last level's cash.
TEST_F(Results, AFinishedDoublingDoublesTheRunOnceAndTheNextStepHasNoVideo) {
  Start();
  // At a count of 6 the next step would show a video, as the test of the six level ends has it.
  // The finished doubling sets the count to 1, and that is why the retry below goes ahead without
  // one.
  Info()->backToGarageAdCounter = 6;
  EndAttempt(120, 3);
  EXPECT_EQ(Popup().cashMultiplierText->GetText(), "x2");
  EXPECT_EQ(Popup().mulitipliedAttemptCashText->GetText(), "240");
  EXPECT_EQ(Popup().mulitipliedAttemptGoldText->GetText(), "6");
  EXPECT_TRUE(Popup().adButton->Interactable());
  EXPECT_TRUE(Popup().adIconHintAnimator->Enabled()) << "the offer draws the eye";
  Popup().ShowRewardAd();
  // The show is still open when ShowRewardAd returns. Its answer arrives in the next frame, so
  // pausing is barred until then and the amounts are checked after it.
  EXPECT_FALSE(GameManager::AllowPause()) << "an advert plays";
  Frame();
  EXPECT_EQ(manager->attemptCash, 240);
  EXPECT_EQ(manager->attemptGold, 6);
  EXPECT_TRUE(GameManager::AllowPause());
  EXPECT_EQ(Info()->backToGarageAdCounter, 1);
  EXPECT_EQ(ui->collectHud->CollectedCashText().TargetInt(), 240);
  EXPECT_EQ(Popup().totalCashText->TargetInt(), 240);
  EXPECT_EQ(Popup().attemptCashText->GetText(), "120") << "the run's texts keep what they showed";
  Frame();
  EXPECT_FALSE(Popup().adButton->Interactable()) << "once per run";
  EXPECT_FALSE(Popup().adIconHintAnimator->Enabled());
  // A second press after the doubling must be ignored, or the 240 would become 480.
  Popup().ShowRewardAd();
  Frame();
  EXPECT_EQ(manager->attemptCash, 240);
  Popup().PlayAdOrPlayAgain();
  ASSERT_TRUE(RunUntilDriving());
  // The list holds each advert shown since the start, so one entry proves both that the second
  // press showed nothing and that the retry had no video.
  EXPECT_EQ(ads.Shows(), std::vector<std::string>({MULTIPLY}));
  EXPECT_EQ(Info()->lastLevelCollectedCash, 240);
  EXPECT_FALSE(Popup().UsedMultiplyAdvertOnAttempt()) << "a retry resets it";
}

// Covers the two ways a doubling can end without a reward. In both the cash stays at 120, and the
// button comes back a frame later because the one use per run was not spent.
TEST_F(Results, ASkippedOrFailedDoublingChangesNothingButThePausePermission) {
  for (const bool fail : {false, true}) {
    // The second pass needs a fresh world, so the fixture is taken down and set up by hand. The
    // SetUp and TearDown that gtest calls itself pair with the first and the last pass.
    if (fail) TearDown(), SetUp();
    if (fail)
      ads.SetShowError(MULTIPLY, "no fill");
    else
      ads.SetShowResult(MULTIPLY, ShowResult::Skipped);
    Start();
    EndAttempt(120, 3);
    Popup().ShowRewardAd();
    Frame();
    EXPECT_EQ(manager->attemptCash, 120);
    EXPECT_TRUE(GameManager::AllowPause());
    EXPECT_FALSE(Popup().AdvertShowing());
    Frame();
    EXPECT_TRUE(Popup().adButton->Interactable()) << "it may be tried again";
  }
}

// Follows the counter across two level ends. The first finds 5, shows nothing and leaves 6; the
// second finds 6, shows the video and starts the count again at 1.
TEST_F(Results, AVideoComesEverySixLevelEndsWhenSomethingWasCollected) {
  Start();
  Info()->backToGarageAdCounter = 5;
  EndAttempt(10, 0);
  Popup().PlayAdOrPlayAgain();
  EXPECT_EQ(Info()->backToGarageAdCounter, 6);
  ASSERT_TRUE(RunUntilDriving());
  EXPECT_TRUE(ads.Shows().empty());
  EndAttempt(10, 0);
  Popup().PlayAdOrPlayAgain();
  EXPECT_EQ(ads.Shows(), std::vector<std::string>({VIDEO}));
  // The video's answer comes with the next frame, and the retry hangs on that answer. Starting the
  // level in the call itself would run it beneath the video.
  EXPECT_FALSE(manager->InitializingLevel()) << "the retry waits for the video";
  Frame();
  EXPECT_EQ(Info()->backToGarageAdCounter, 1);
  EXPECT_TRUE(manager->InitializingLevel()) << "then it goes on";
}

// The retry hangs on the video's answer, so an answer that is bad or absent must still let it go
// ahead. Each case has a count of 6 and something collected, which makes a video due.
TEST_F(Results, AVideoThatIsSkippedFailsOrIsMissingNeverKeepsThePlayerOnTheResults) {
  struct Case {
    const char* name;
    std::function<void(Results&)> arrange;
  };
  const Case cases[] = {
      {"skipped", [](Results& r) { r.ads.SetShowResult(VIDEO, ShowResult::Skipped); }},
      {"failed", [](Results& r) { r.ads.SetShowError(VIDEO, "the video could not play"); }},
      {"not ready", [](Results& r) { r.ads.SetReady(VIDEO, false); }},
      {"no service", [](Results&) { AdvertService::SetCurrent(nullptr); }},
  };
  bool first = true;
  for (const Case& c : cases) {
    // SetUp makes the service current and both adverts ready again, so it has to run before the
    // case arranges its own trouble.
    if (!first) TearDown(), SetUp();
    first = false;
    c.arrange(*this);
    Start();
    Info()->backToGarageAdCounter = 6;
    EndAttempt(10, 1);
    Popup().PlayAdOrPlayAgain();
    Frame();
    EXPECT_TRUE(manager->InitializingLevel()) << c.name;
    EXPECT_TRUE(GameManager::AllowPause()) << c.name;
  }
}

// With the show held open, neither button may move the game on. If the retry went through here,
// the run's 50 cash would be recorded and the doubling would come too late for it.
TEST_F(Results, WhileItsAdvertShowsTheButtonsAndTheRetryKeyDoNothing) {
  // A held show stays open over any number of frames until FinishHeldShow gives its answer, which
  // allows presses to be tried in between.
  ads.SetHoldShows(true);
  Start();
  EndAttempt(50, 0);
  Popup().ShowRewardAd();
  ASSERT_TRUE(Popup().AdvertShowing());
  Popup().PlayAdOrPlayAgain();
  Popup().PlayAdOrBackToGarage();
  Frame();
  EXPECT_FALSE(manager->InitializingLevel()) << "no retry under the advert";
  EXPECT_EQ(Info()->lastLevelCollectedCash, 0) << "the run's cash stays for the advert to double";
  ads.FinishHeldShow(ShowResult::Finished);
  Frame();
  EXPECT_EQ(manager->attemptCash, 100) << "the doubling lands on this run";
  Popup().PlayAdOrPlayAgain();
  EXPECT_TRUE(manager->InitializingLevel());
  // The run's cash is recorded some frames into the retry rather than in the press, so the test
  // waits for the value.
  EXPECT_TRUE(RunUntil([&] { return Info()->lastLevelCollectedCash == 100; }));
}

TEST_F(Results, ARunThatCollectedNothingOffersNoAdvert) {
  Start();
  // A count of 9 is past the six that bring a video, so the empty run is the one thing that holds
  // it back.
  Info()->backToGarageAdCounter = 9;
  EndAttempt(0, 0, 0);
  EXPECT_FALSE(Popup().adButton->Interactable());
  EXPECT_FALSE(Popup().adIconHintAnimator->Enabled());
  const ScoreRankGroup* ranks = Content::GameProgression().ScoreRanks();
  EXPECT_EQ(Popup().rankImage->Rank(), ranks->GetLowestRank()) << "a score of 0 shows the lowest rank";
  Popup().PlayAdOrPlayAgain();
  EXPECT_TRUE(ads.Shows().empty()) << "no video with nothing collected";
  EXPECT_TRUE(manager->InitializingLevel());
}

// The run collects nothing, so no video gets between the garage button and its result. The garage
// counts as present once its scene is registered with the world.
TEST_F(Results, ShowsTheRecordsAndOffersTheGarageOnlyWhenTheBuildHasOne) {
  Start();
  EndAttempt(0, 0, 1234);
  EXPECT_EQ(Popup().recordScoreText->GetText(), "1,234");
  EXPECT_FALSE(Popup().garageButton->Interactable()) << "no garage scene in this build";
  Popup().PlayAdOrBackToGarage();
  EXPECT_FALSE(manager->InitializingLevel());
  world->RegisterScene(2, "Garage", [](World&, Scene&) {});
  // The popup is shown again so that it takes the new scene into account for its button.
  Popup().Show();
  EXPECT_TRUE(Popup().garageButton->Interactable());
  // The record text takes the second distance and keeps one decimal, so 12.345 reads 12.3.
  Popup().UpdateDistanceText(2.f, 12.345f);
  EXPECT_EQ(Popup().recordDistanceText->GetText(), "12.3 km");
}

}  // namespace
}  // namespace Korvane
