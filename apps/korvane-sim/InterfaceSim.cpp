/*
 * Sets up the adverts for a run, taps through the results for the bot and tells screenshots when
 * an interface screen is ready. Begin installs an advert service and the safe area and joins the
 * world, after which Render does the work every frame: it counts tasks, carries a tap forward,
 * follows the results popup and the local advert, and judges the screenshot last. Touch only notes
 * a position that later Renders inject, so there is room for one tap at a time. End has to run
 * while the world still exists.
 */
#include "apps/korvane-sim/InterfaceSim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/tasks/TaskContent.h"
#include "engine/input/Input.h"
#include "engine/platform/Adverts.h"
#include "engine/time/Time.h"
#include "engine/ui/AdvertOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiScreen.h"
#include "game/services/SceneLoadManager.h"
#include "game/services/AdvertManager.h"
#include "game/flow/LevelManager.h"
#include "game/progression/ScoreRankGroup.h"
#include "game/ui/LevelEndPopupUI.h"
#include "game/ui/LevelMainUI.h"
#include "game/ui/PauseUI.h"
#include "game/ui/ScoreHud.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/TextInterpolate.h"
#include "engine/ui/Text.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::Sim {

using Management::AdvertManager;

// Ends the part while its world still exists.
class InterfaceSim::Host : public Component {
 public:
  InterfaceSim* sim = nullptr;
  void OnDestroy() override {
    if (sim) sim->End();
  }
};

KORVANE_SIM_PART(InterfaceSim, 60);

InterfaceSim::InterfaceSim(SimRegistry& registry) {
  registry.AddUsage("[--adverts finish|skip|fail|none|local] [--safe-area L,B,R,T]");
  // The moments share one shot_ and one shotReady_, so a single moment can be waited for in a run;
  // selecting another replaces it.
  auto moment = [&](const char* name, Shot shot) {
    registry.AddShotMoment({name, [this, shot] { shot_ = shot; }, [this] { return shotReady_; }});
  };
  moment("hud", Shot::Hud);
  moment("results", Shot::Results);
  moment("settings", Shot::Settings);
  moment("pause", Shot::Pause);
  moment("advert", Shot::Advert);
}

void InterfaceSim::Prescan(int argc, char** argv) {
  // The bot plays the results too; a benchmark is a bot's drive.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--bot") == 0 || std::strcmp(argv[i], "--bench") == 0) bot_ = true;
    if (std::strcmp(argv[i], "--cycles") == 0) toGarage_ = true;  // the scene cycles leave for the garage
  }
}

InterfaceSim::~InterfaceSim() { End(); }

bool InterfaceSim::ParseArg(int argc, char** argv, int& i) {
  const std::string a = argv[i];
  // Both options take a value, so the check for a missing one is shared below.
  if (a != "--adverts" && a != "--safe-area") return false;
  if (i + 1 >= argc) {
    std::fprintf(stderr, "%s needs a value\n", a.c_str());
    std::exit(2);
  }
  const std::string v = argv[++i];
  if (a == "--adverts") {
    if (v == "finish")
      answer_ = Answer::Finish;
    else if (v == "skip")
      answer_ = Answer::Skip;
    else if (v == "fail")
      answer_ = Answer::Fail;
    else if (v == "none")
      answer_ = Answer::None;
    else if (v == "local")
      answer_ = Answer::Local;
    else {
      std::fprintf(stderr, "--adverts: finish, skip, fail, none or local, not \"%s\"\n", v.c_str());
      std::exit(2);
    }
    return true;
  }
  // Order is left, bottom, right, top: "0,60,0,120" puts 60 in safe_[1] for the home bar and 120
  // in safe_[3] for the notch.
  if (std::sscanf(v.c_str(), "%f,%f,%f,%f", &safe_[0], &safe_[1], &safe_[2], &safe_[3]) != 4) {
    std::fprintf(stderr, "--safe-area: four pixel insets L,B,R,T, not \"%s\"\n", v.c_str());
    std::exit(2);
  }
  // A flag of its own, so that four zeros still count as given.
  safeGiven_ = true;
  return true;
}

bool InterfaceSim::Begin(World& world) {
  world_ = &world;
  // The advert screenshot needs the local service and its overlay, whatever --adverts asked for.
  if (shot_ == Shot::Advert) answer_ = Answer::Local;
  if (answer_ == Answer::Local) {
    // Short, so a run sees the whole show.
    LocalAdvertSettings settings;
    for (auto& p : settings.placements) p.seconds = 3.f;
    local_ = std::make_unique<LocalAdvertService>(world, settings);
    // The service is reached through a global pointer while this object owns it, so End must take
    // the pointer back before it frees the service.
    AdvertService::SetCurrent(local_.get());
    world.CreateObject("AdvertOverlay")->AddComponent<AdvertOverlay>();
  } else if (answer_ != Answer::None) {
    test_ = std::make_unique<TestAdvertService>();
    // Every placement used is made ready. Skip and fail then set their outcome per placement;
    // finish sets nothing more.
    for (const char* p : {AdvertManager::VIDEO_ID, AdvertManager::MULTIPLY_COLLECTION_REWARD_ID,
                          AdvertManager::FREE_REPAIR_REWARD_ID}) {
      test_->SetReady(p, true);
      if (answer_ == Answer::Skip) test_->SetShowResult(p, ShowResult::Skipped);
      if (answer_ == Answer::Fail) test_->SetShowError(p, std::string("no fill for ") + p);
    }
    AdvertService::SetCurrent(test_.get());
  }
  if (safeGiven_) {
    UiScreen::SetSafeAreaInsets(safe_[0], safe_[1], safe_[2], safe_[3]);
    // What a phone covers: the notch at the top and the home bar at the bottom, drawn over everything.
    Canvas* mask = UiKit::CreateCanvas(world, "DeviceMask", 32760, false);
    // The mask draws in the very area that the insets keep free, so it must not be moved inside
    // them.
    mask->SetUseSafeArea(false);
    if (safe_[3] > 0) {
      Image* notch = UiKit::CreatePanel(mask->Object(), "Notch", Color::Black(), 1e6f);
      // Pixel sizes are divided by the scale factor to get canvas units: an inset of 120 px at
      // scale 2 gives a pill 45 high, 13.2 below the edge.
      const float s = UiScreen::ScaleFactor();
      // A camera pill like a current phone's: a third of the width, most of the inset, just below the edge.
      UiKit::RectOf(*notch)->Place({0.5f, 1}, {0, -safe_[3] * 0.22f / s},
                                   {static_cast<float>(UiScreen::Width()) * 0.32f / s, safe_[3] * 0.75f / s});
    }
    if (safe_[1] > 0) {
      Image* bar = UiKit::CreatePanel(mask->Object(), "HomeBar", Color(1, 1, 1, 0.85f), 1e6f);
      const float s = UiScreen::ScaleFactor();
      UiKit::RectOf(*bar)->Place({0.5f, 0}, {0, safe_[1] * 0.4f / s}, {380, 14});
    }
  }
  world.AddSystem(this);
  // The Host is destroyed with the world and calls End then, while RemoveSystem still has a world
  // to work on.
  world.CreateObject("InterfaceSim")->AddComponent<Host>()->sim = this;
  return true;
}

// Called by Host and again by the destructor; the second call finds world_ null and returns.
void InterfaceSim::End() {
  if (!world_) return;
  world_->RemoveSystem(this);
  // Taken back only if the current service is one of ours, so a service set by someone else stays.
  if (AdvertService::Current() == test_.get() || AdvertService::Current() == local_.get())
    AdvertService::SetCurrent(nullptr);
  // The local service was built on the world and must go before it. The test service was not, and
  // it is kept because JsonFields still reads its list of shows.
  local_.reset();
  world_ = nullptr;
}

// Overwrites a tap that is still under way, so callers first check that touchStep_ is negative.
// The button needs a RectTransform.
void InterfaceSim::Touch(const Button& button) {
  const UiRect r = button.Object().GetComponent<RectTransform>()->ScreenBounds();
  touchX_ = r.x + r.width * 0.5f;
  touchY_ = r.y + r.height * 0.5f;
  touchStep_ = 0;
}

// Called every frame while the popup is shown. A negative popupSince_ marks the first of them, so
// each showing is counted once and gets a new try at the advert.
void InterfaceSim::PlayResults(LevelEndPopupUI& popup) {
  if (popupSince_ < 0) {
    popupSince_ = Time::FrameCount();
    adTried_ = false;
    ++resultsShown_;
    const int score = manager_->attemptScore;
    // The rank kept is the one shown with the best score, not the latest: scores of 500 and then
    // 300 leave the rank of the 500.
    if (score > bestScore_) {
      bestScore_ = score;
      if (const ScoreRank* rank = popup.ShownRank()) bestRank_ = rank->name;
    }
  }
  if (!bot_ || popup.AdvertShowing() || touchStep_ >= 0) return;
  // Time is counted in frames at 60 a second, not by the clock, so 90 frames are 1.5 s however
  // fast the run goes.
  if (static_cast<double>(Time::FrameCount() - popupSince_) * (1.0 / 60.0) < READ_SECONDS) return;
  // The doubling when it is offered (once per results), else on to the next attempt.
  if (!adTried_ && popup.adButton && popup.adButton->Interactable()) {
    // Set before the tap, so an advert that is skipped or fails is not tried again in the same
    // results.
    adTried_ = true;
    Touch(*popup.adButton);
    return;
  }
  Button* next = toGarage_ ? popup.garageButton : popup.playAgainButton;
  // If the button is not interactable yet, nothing is noted and the next frame tries again.
  if (next && next->Interactable()) Touch(*next);
}

// Counts the step from incomplete to complete in each slot. It has to run every frame, as a task
// that is completed and replaced between two calls would be missed.
void InterfaceSim::CountTasks() {
  TaskManager& tasks = Content::GameProgression().Tasks();
  for (int i = 0; i < TaskManager::kActiveTaskCount; ++i) {
    const Task* t = tasks.GetActiveTask(i);
    // A new task in the slot brings its own starting state, so one that arrives already complete
    // is not counted. Task A completing gives 1, and a complete B taking its place leaves it at 1.
    if (t != slotTask_[i]) {
      slotTask_[i] = t;
      wasComplete_[i] = t && t->Complete();
    }
    const bool complete = t && t->Complete();
    if (complete && !wasComplete_[i]) ++tasksCompleted_;
    wasComplete_[i] = complete;
  }
}

void InterfaceSim::Render() {
  // The game scene goes with a scene change, and its run loop with it.
  if (manager_ && !world_->IsSceneLoaded(Management::SceneLoadManager::GAME_SCENE)) manager_ = nullptr, popupSince_ = -1;
  if (!manager_) manager_ = world_->FindObjectOfType<Management::LevelManager>();
  // Before any check of the level manager, so tasks completed outside the game scene count too.
  CountTasks();
  InputSystem* input = InputSystem::Current();
  // Runs before the code that calls Touch, so a tap noted in frame N goes down in N+1 and up in
  // N+2. Without an input system it stays pending.
  if (touchStep_ >= 0 && input) {
    // A tap: down this frame, up the next, as a finger would (finger 5 is free of the bot's swipes).
    const Vector2 at(touchX_, touchY_);
    if (touchStep_ == 0)
      input->InjectBegan(5, at);
    else
      input->InjectEnded(5, at);
    touchStep_ = touchStep_ == 0 ? 1 : -1;
  }
  // Null when there is no level or it has no UI, which is treated like a hidden popup and makes
  // the next showing count as a new one.
  LevelEndPopupUI* popup = manager_ && manager_->levelUI ? manager_->levelUI->levelEndPopup : nullptr;
  if (popup && popup->Shown())
    PlayResults(*popup);
  else
    popupSince_ = -1;
  if (local_ && local_->IsShowing()) {
    // Counts a show once, on the first frame it is seen. JsonFields adds index 0 to its multiply
    // count and index 1 to its video count.
    if (advertSince_ < 0) {
      advertSince_ = Time::FrameCount();
      ++localShows_[local_->ShowingPlacement() == AdvertManager::VIDEO_ID ? 1 : 0];
    }
  } else {
    advertSince_ = -1;
  }
  // Last, so that it judges by this frame's popupSince_ and advertSince_.
  CheckShot();
}

void InterfaceSim::CheckShot() {
  // Outside the game scene the last verdict stands, as shotReady_ is left alone.
  if (shot_ == Shot::None || !manager_ || !manager_->levelUI) return;
  LevelMainUI& ui = *manager_->levelUI;
  const PlayerVehicle* car = manager_->Player();
  const bool driving = car && !car->Crashed() && !manager_->InitializingLevel();
  switch (shot_) {
    case Shot::Hud: {
      // Driving, with a fresh "+250" floating up (any fresh increment after a minute without one).
      bool fresh = false;
      if (ui.scoreHud)
        for (const Text* t : ui.scoreHud->scoreTextPool)
          if (t->Object().ActiveSelf() && t->GetColor().a > 0.79f &&
              (t->GetText() == "+250" || Time::GameTime() > 60))
            fresh = true;
      // Assigned anew each frame, so the moment passes again when the increment fades or the car
      // crashes.
      shotReady_ = driving && fresh && manager_->attemptScore > 300;
      break;
    }
    case Shot::Results:
      // More than 70 frames after the popup came, and only while the doubling can still be tapped.
      shotReady_ = ui.levelEndPopup && ui.levelEndPopup->Shown() && popupSince_ >= 0 &&
                   Time::FrameCount() - popupSince_ > 70 && ui.levelEndPopup->adButton->Interactable();
      break;
    case Shot::Settings:
      // Taps once, after 8 s of game time and only when no other tap is under way. The shot then
      // waits for the settings to show, not for the tap.
      if (!settingsOpened_ && driving && Time::GameTime() > 8 && ui.settingsUI && ui.settingsUI->settingsButton &&
          touchStep_ < 0) {
        settingsOpened_ = true;
        Touch(*ui.settingsUI->settingsButton);
      }
      shotReady_ = ui.settingsUI && ui.settingsUI->DisplayingSettings();
      break;
    case Shot::Pause:
      if (!paused_ && driving && Time::GameTime() > 8) {
        paused_ = true;
        // Goes through the application's own pause event instead of a button, and only once, so
        // the game is not paused again after it resumes.
        world_->PostApplicationPause(true);
      }
      if (const PauseUI* pause = world_->FindObjectOfType<PauseUI>()) shotReady_ = pause->IsShown();
      break;
    case Shot::Advert:
      // Over 40 frames into the advert, which at 60 frames a second is well within the 3 s that
      // Begin gives it.
      shotReady_ = advertSince_ >= 0 && Time::FrameCount() - advertSince_ > 40;
      break;
    case Shot::None:
      break;
  }
}

std::string InterfaceSim::JsonFields() const {
  char buf[512];
  int multiply = 0, video = 0, repair = 0;
  // Begin makes either the test service or the local one, so adding localShows_ below never counts
  // a show twice.
  if (test_)
    for (const std::string& s : test_->Shows()) {
      if (s == AdvertManager::MULTIPLY_COLLECTION_REWARD_ID) ++multiply;
      else if (s == AdvertManager::VIDEO_ID) ++video;
      else if (s == AdvertManager::FREE_REPAIR_REWARD_ID) ++repair;
    }
  multiply += localShows_[0];
  video += localShows_[1];
  std::snprintf(buf, sizeof buf,
                ",\"rank\":\"%s\",\"tasksCompleted\":%d,\"resultsShown\":%d,"
                "\"advertsShown\":{\"multiplyCollectionReward\":%d,\"video\":%d,\"repairKitReward\":%d}",
                bestRank_.c_str(), tasksCompleted_, resultsShown_, multiply, video, repair);
  return buf;
}

std::string InterfaceSim::TextSummary() const {
  char buf[256];
  // A dash stands for the rank when no results with a rank have been recorded.
  std::snprintf(buf, sizeof buf, "rank %s, %d tasks completed, results shown %d times\n",
                bestRank_.empty() ? "-" : bestRank_.c_str(), tasksCompleted_, resultsShown_);
  return buf;
}

}  // namespace Korvane::Sim
