// The local advert stand-in's full-screen advert: shown while a placement plays, skipped by touch once
// allowed, never skippable for rewarded placements, gone when the show ends.
#include <string>
#include <vector>

#include "ui_raster.h"
#include "ui_test_world.h"
#include "engine/input/Input.h"
#include "engine/platform/Adverts.h"
#include "engine/ui/AdvertOverlay.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace Korvane::Test {
namespace {

struct Recorder : AdvertListener {
  std::vector<std::string> finished;
  std::vector<ShowResult> results;
  void OnAdvertFinish(const std::string& placement, ShowResult result) override {
    finished.push_back(placement);
    results.push_back(result);
  }
};

class AdvertScreen : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SetScreen(540, 960);
    world.AddSystem(&input);
    world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    // A game button under the advert: it must not get the advert's touches.
    under = UiKit::CreateButton(Root(), "Under", "UNDER");
    UiKit::RectOf(*under)->Stretch();
    under->OnClick.Add([this] { ++underClicks; });
    service = std::make_unique<LocalAdvertService>(world);
    AdvertService::SetCurrent(service.get());
    service->AddListener(&recorder);
    overlay = world.CreateObject("AdvertOverlay")->AddComponent<AdvertOverlay>();
    service->Initialize("test-game", true);
    Frames(40);  // placements load
  }
  void TearDown() override {
    service->RemoveListener(&recorder);
    AdvertService::SetCurrent(nullptr);
    service.reset();
    world.RemoveSystem(&input);
    UiTest::TearDown();
  }
  void TapAt(const Vector2& p) {
    input.InjectBegan(0, p);
    Frames(1);
    input.InjectEnded(0, p);
    Frames(1);
  }
  Vector2 SkipCentre() const { return UiKit::RectOf(*overlay->SkipButton())->ScreenBounds().Center(); }

  InputSystem input;
  std::unique_ptr<LocalAdvertService> service;
  Recorder recorder;
  AdvertOverlay* overlay = nullptr;
  Button* under = nullptr;
  int underClicks = 0;
};

TEST_F(AdvertScreen, SkippableVideoCountsDownThenSkipsByTouch) {
  ASSERT_TRUE(service->IsReady("video"));
  EXPECT_FALSE(overlay->IsShown());
  service->Show("video");
  Frames(2);
  ASSERT_TRUE(overlay->IsShown());
  EXPECT_EQ(overlay->CountdownText()->GetText(), "5");
  EXPECT_FALSE(overlay->SkipButton()->Interactable());
  TapAt(SkipCentre());  // too early: nothing happens, and the game's button underneath is not touched
  EXPECT_TRUE(service->IsShowing());
  EXPECT_EQ(underClicks, 0);

  Frames(120);  // past the two seconds before skipping is allowed
  EXPECT_TRUE(overlay->SkipButton()->Interactable());
  EXPECT_GT(overlay->ProgressFill()->FillAmount(), 0.3f);
  UiDrawList list;
  UiRenderer::BuildFrame(world, list);
  UiRaster raster(540, 960, Color::Black());
  raster.Draw(list);
  raster.SavePng(std::string(KORVANE_DATA_DIR) + "/../ui_advert.png");

  TapAt(SkipCentre());
  Frames(2);
  EXPECT_FALSE(service->IsShowing());
  ASSERT_EQ(recorder.results.size(), 1u);
  EXPECT_EQ(recorder.finished[0], "video");
  EXPECT_EQ(recorder.results[0], ShowResult::Skipped);
  EXPECT_FALSE(overlay->IsShown());
  EXPECT_EQ(underClicks, 0);
  TapAt(Vector2(270, 480));  // with the advert gone, the game's interface takes touches again
  EXPECT_EQ(underClicks, 1);
}

TEST_F(AdvertScreen, RewardedVideoHasNoSkipAndRunsToTheEnd) {
  service->Show("multiplyCollectionReward");
  Frames(2);
  ASSERT_TRUE(overlay->IsShown());
  EXPECT_FALSE(overlay->SkipButton()->Object().ActiveInHierarchy());
  Frames(6 * 60);
  EXPECT_FALSE(overlay->IsShown());
  ASSERT_EQ(recorder.results.size(), 1u);
  EXPECT_EQ(recorder.results[0], ShowResult::Finished);
}

}  // namespace
}  // namespace Korvane::Test
