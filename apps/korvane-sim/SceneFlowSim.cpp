// korvane-sim's scene flow: a player's way through the menus by touches (the menu's play button, the
// garage's drive button, and after a crash the way back to the garage), --cycles N rounds of garage ->
// road -> crash -> garage, and the summary of scene changes with the counts that show nothing stays
// behind: live objects per scene and subscribers per class-wide event, taken in the frame after each
// return to the garage has finished loading.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "apps/korvane-sim/GarageTurn.h"
#include "apps/korvane-sim/SimRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/abilities/ForceField.h"
#include "game/abilities/RocketProjectile.h"
#include "game/damage/Damage.h"
#include "game/flow/LevelManager.h"
#include "game/laneobjects/LaneBlock.h"
#include "game/laneobjects/Obstacle.h"
#include "game/laneobjects/ValuableDrop.h"
#include "game/laneobjects/Pickup.h"
#include "game/fx/Rotator.h"
#include "game/fx/ScreenFade.h"
#include "game/savedata/GameData.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/GameManager.h"
#include "game/services/SceneLoadManager.h"
#include "game/ui/LevelMainUI.h"
#include "game/vehicles/PlayerControls.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/RoadVehicle.h"

namespace Korvane::Sim {

using Management::SceneLoadManager;

namespace {
// Taken while the program's globals are made, just before main: the start of the start-up figures.
const auto kProcessStart = std::chrono::steady_clock::now();
// Steady clock, so a change of the system time during the run cannot bend the figures.
double MsSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}
}  // namespace

// Works as a small state machine stepped once a frame in Render. A load's start and end are found
// by comparing Loading() with the frame before; between loads it presses the button of the scene
// that is up, a press in one frame and its release in the next. Rounds are counted only on a
// return to the garage from the game scene, and each one appends one sample to objects_ and
// subscribers_, which JsonFields prints as arrays.
class SceneFlowSim : public FrameSystem, public SimPart {
 public:
  explicit SceneFlowSim(SimRegistry& r) {
    r.AddUsage("[--start menu|garage|game] [--cycles N] [--startup]");
    // 30 frames is below the 45 that Render waits before a press, so without --startup the menu is
    // still up when the moment holds.
    r.AddShotMoment({"menu", [] {}, [this] { return Settled(SceneLoadManager::MAIN_MENU_SCENE, 30); }});
    r.AddShotMoment({"loading", [this] { holdPlay_ = false; }, [this] { return LoadingMidSpin(); }});
    r.AddShotMoment({"fade-half", [] {}, [this] { return FadeHalfway(); }});
  }
  // The world goes before the parts: the part leaves it when its host object is destroyed.
  class Host : public Component {
   public:
    SceneFlowSim* sim = nullptr;
    void OnDestroy() override {
      if (sim && sim->world_) sim->world_->RemoveSystem(sim);
      // Render and Settled test world_, so clearing it keeps them from touching a world that is
      // gone.
      if (sim) sim->world_ = nullptr;
    }
  };

  // Only looks at --start and leaves it in place: ParseArg below does not take it. Stopping at i +
  // 1 < argc means a --start with no value after it is passed over, and the values garage and game
  // leave fromMenu_ false.
  void Prescan(int argc, char** argv) override {
    for (int i = 1; i + 1 < argc; ++i)
      if (std::strcmp(argv[i], "--start") == 0 && std::strcmp(argv[i + 1], "menu") == 0) fromMenu_ = true;
  }

  bool ParseArg(int argc, char** argv, int& i) override {
    if (std::strcmp(argv[i], "--startup") == 0) {
      startup_ = true;  // press on at once, and stop once the road takes touches
      return true;
    }
    if (std::strcmp(argv[i], "--cycles") != 0) return false;
    char* end = nullptr;
    const long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
    // A missing value leaves end null. An empty one gives 0 and fails n < 1, "3x" stops at the x,
    // and a number too big for long is clamped by strtol and fails the upper limit, which also
    // makes the cast to int fit.
    if (!end || *end != '\0' || n < 1 || n > 100000) {
      std::fprintf(stderr, "--cycles: a whole number from 1, not \"%s\"\n", i + 1 < argc ? argv[i + 1] : "");
      std::exit(2);
    }
    cycles_ = static_cast<int>(n);
    // Steps over the value, so the caller goes on with the option after it.
    ++i;
    return true;
  }

  bool Begin(World& world) override {
    world_ = &world;
    world.AddSystem(this);
    // The host lives in the world only to be told of its end; its OnDestroy takes this system out
    // again.
    world.CreateObject("SceneFlowSim")->AddComponent<Host>()->sim = this;
    return true;
  }

  // The order of the steps matters. Load edges need wasLoading_ from the frame before, so it is
  // updated only after both tests. The counts come before any press, and the release of a held
  // finger comes before the early returns for loading, so a press that started a load is still let
  // go.
  void Render() override {
    SceneLoadManager* loader = world_ ? Management::GameManager::SceneLoadManager() : nullptr;
    if (!loader) return;
    const bool loading = loader->Loading();
    if (loading && !wasLoading_) loadBegan_ = std::chrono::steady_clock::now();
    if (!loading && wasLoading_) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadBegan_).count();
      if (ms > loadMsMax_) loadMsMax_ = ms;
      // leftGame_ is set only while the game scene is up in a --cycles run, so the first garage,
      // reached from the menu, is not taken for a finished round.
      if (world_->IsSceneLoaded(SceneLoadManager::GARAGE_SCENE) && leftGame_) {
        leftGame_ = false;
        takeCountsNextFrame_ = true;
      }
    } else if (takeCountsNextFrame_) {
      // Reached one frame after the load's end at the soonest, because the branch that sets the
      // flag and this one exclude each other within a frame.
      takeCountsNextFrame_ = false;
      TakeCounts();
      // With --cycles 2 the first return makes cyclesDone_ 1 and the run goes on; the second makes
      // it 2 and asks for the stop. The samples are already taken by then.
      if (cycles_ > 0 && ++cyclesDone_ >= cycles_) HeadlessRunner::RequestStop();
    }
    wasLoading_ = loading;
    TrackStartup(*loader, loading);
    // Counted up first and then cleared while loading, so the first frame after a load reads 1.
    // That is enough for --startup to press at once, while the usual wait ends on frame 45.
    ++framesInScene_;
    if (loading) framesInScene_ = 0;
    if (tapDown_) {
      // Let go at the stored point, not at the button's present place, since the button may have
      // moved or gone since the press. The return leaves a frame without a new press; if no load
      // follows, the next frame presses again.
      if (InputSystem* input = InputSystem::Current()) input->InjectEnded(TAP_FINGER, tapAt_);
      tapDown_ = false;
      return;
    }
    if (!(fromMenu_ || cycles_ > 0) || loading || holdPlay_) return;
    // A person waits a moment on each screen before pressing on.
    if (framesInScene_ < (startup_ ? 1 : 45)) return;
    if (world_->IsSceneLoaded(SceneLoadManager::MAIN_MENU_SCENE)) {
      Tap(SceneLoadManager::MAIN_MENU_SCENE, "MainMenu", "Play");
    } else if (world_->IsSceneLoaded(SceneLoadManager::GARAGE_SCENE)) {
      // Another bot may want the garage's screens before the drive.
      if (const auto& hold = GarageBotHold(); hold && hold()) return;
      // After the last round is counted the garage is not left again, so no extra drive begins
      // while the run stops.
      if (cycles_ == 0 || cyclesDone_ < cycles_) Tap(SceneLoadManager::GARAGE_SCENE, "GarageMainUI", "Drive");
    } else if (world_->IsSceneLoaded(SceneLoadManager::GAME_SCENE) && cycles_ > 0) {
      LeaveAfterCrash();
    }
  }

  // Gives fields with a leading comma, to be appended to an open JSON object. The startup times
  // stay at -1.0 when the run ended before that screen was reached.
  std::string JsonFields() const override {
    std::string s;
    if (startup_) {
      char buf[128];
      std::snprintf(buf, sizeof buf, ",\"startupMsToMenu\":%.1f,\"startupMsToRoad\":%.1f", msToMenu_, msToRoad_);
      s += buf;
    }
    s += ",\"sceneLoads\":{";
    SceneLoadManager* loader = Management::GameManager::SceneLoadManager();
    // Starts at 1 to leave out the persistent scene, which has index 0 in SceneName; the live
    // object lists below do include it.
    for (int i = 1; i < SceneLoadManager::SCENE_COUNT; ++i)
      s += std::string(i > 1 ? "," : "") + "\"" + SceneName(i) + "\":" + std::to_string(loader ? loader->LoadCount(i) : 0);
    char ms[64];
    // The text begins with the brace that closes sceneLoads.
    std::snprintf(ms, sizeof ms, "},\"sceneLoadMsMax\":%.1f", loadMsMax_);
    s += ms;
    s += ",\"liveObjectsAfterCycles\":{";
    for (int i = 0; i < SceneLoadManager::SCENE_COUNT; ++i) s += (i ? ",\"" : "\"") + std::string(SceneName(i)) + "\":" + List(objects_[i]);
    s += "},\"subscribersAfterCycles\":{";
    // Pairs names and counts by position alone. Without a finished round subscribers_ is empty and
    // the object prints as {}.
    for (size_t e = 0; e < subscribers_.size(); ++e)
      s += (e ? ",\"" : "\"") + std::string(EventNames()[e]) + "\":" + List(subscribers_[e]);
    return s + "}";
  }

  std::string TextSummary() const override {
    SceneLoadManager* loader = Management::GameManager::SceneLoadManager();
    char buf[200];
    std::snprintf(buf, sizeof buf, "scene loads: menu %d, garage %d, game %d (longest %.1f ms); cycles %d\n",
                  loader ? loader->LoadCount(1) : 0, loader ? loader->LoadCount(2) : 0, loader ? loader->LoadCount(3) : 0,
                  loadMsMax_, cyclesDone_);
    return buf;
  }

 private:
  static constexpr int TAP_FINGER = 6;

  // The index is not checked, so the table needs a name for each index below SCENE_COUNT, in build
  // order.
  static const char* SceneName(int i) {
    static const char* names[] = {"persistent", "menu", "garage", "game"};
    return names[i];
  }
  static const std::vector<const char*>& EventNames() {
    // Must keep the order of the counts: the first 12 names belong to SubscriberCounts, the last 6
    // to AddPersistentCounts. A new event needs its name and its count at the same position.
    static const std::vector<const char*> names{
        "OnRoadVehicleCrashedEvent", "OnBodyCollisionEvent", "OnTyreBustEvent", "RequestWheelSparksEvent",
        "OnValuablePickedUpEvent", "OnAbilityPickedUpEvent", "OnRocketHitEvent", "OnBarrierHitEvent",
        "OnDropRequest", "OnHitByVehicleEvent", "OnDropObstacleHitVehicle", "OnPlayPauseEvent",
        "OnMoneyChangedEvent", "OnGoldChangedEvent", "OnBeginFadeOutEvent", "OnCompleteFadeOutEvent",
        "OnBeginFadeInEvent", "OnCompleteFadeInEvent"};
    return names;
  }
  static std::vector<int> SubscriberCounts() {
    return {RoadVehicle::OnRoadVehicleCrashedEvent().Count(), RoadVehicle::OnBodyCollisionEvent().Count(),
            Damage::OnTyreBustEvent().Count(), Damage::RequestWheelSparksEvent().Count(),
            ValuablePickup::OnValuablePickedUpEvent().Count(), AbilityPickup::OnAbilityPickedUpEvent().Count(),
            RocketProjectile::OnRocketHitEvent().Count(), ForceField::OnBarrierHitEvent().Count(),
            ValuableDrop::OnDropRequest().Count(), LaneBlock::OnHitByVehicleEvent().Count(),
            Obstacle::OnDropObstacleHitVehicle().Count(), Management::GameManager::OnPlayPauseEvent().Count()};
  }
  // The persistent objects' own events: the saved game's money and the fade.
  static void AddPersistentCounts(std::vector<int>& counts) {
    // Each missing object adds zeros instead of being skipped, so the list keeps its length and
    // later counts stay under their own names.
    Management::GlobalGameInfo* info = Management::GameManager::GlobalInfo();
    const Data::GameData* data = info ? info->GameData() : nullptr;
    counts.push_back(data ? data->OnMoneyChangedEvent.Count() : 0);
    counts.push_back(data ? data->OnGoldChangedEvent.Count() : 0);
    SceneLoadManager* loader = Management::GameManager::SceneLoadManager();
    ScreenFade* fade = loader ? loader->ScreenFade() : nullptr;
    for (FadeAction* e : {fade ? &fade->OnBeginFadeOutEvent : nullptr, fade ? &fade->OnCompleteFadeOutEvent : nullptr,
                          fade ? &fade->OnBeginFadeInEvent : nullptr, fade ? &fade->OnCompleteFadeInEvent : nullptr})
      counts.push_back(e ? e->Count() : 0);
  }
  static std::string List(const std::vector<int>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s + "]";
  }

  // Takes one sample for each scene and each event. Objects are counted by walking each root's
  // tree with an explicit stack: a root with two childless children adds 3.
  void TakeCounts() {
    std::vector<SceneObject*> roots;
    for (int i = 0; i < SceneLoadManager::SCENE_COUNT; ++i) {
      int live = 0;
      if (Scene* scene = world_->GetSceneByBuildIndex(i)) {
        roots.clear();
        world_->RootObjectsOf(scene, roots);
        std::vector<SceneObject*> stack(roots.begin(), roots.end());
        while (!stack.empty()) {
          SceneObject* o = stack.back();
          stack.pop_back();
          ++live;
          for (SceneObject* c : o->Children()) stack.push_back(c);
        }
      }
      // Pushed even for a scene that is not loaded, as 0, so the same position in each scene's
      // list means the same round.
      objects_[i].push_back(live);
    }
    std::vector<int> counts = SubscriberCounts();
    AddPersistentCounts(counts);
    // Sized on the first sample only; later samples append to the same lists.
    if (subscribers_.empty()) subscribers_.resize(counts.size());
    for (size_t e = 0; e < counts.size(); ++e) subscribers_[e].push_back(counts[e]);
  }

  // Sends only the press, at the middle of the button; Render sends the release. When the button
  // cannot be pressed yet or there is no input system, nothing is sent and tapDown_ stays false,
  // so Render tries again on the next frame.
  bool Tap(int sceneIndex, const char* canvas, const char* path) {
    RectTransform* rect = PressableButton(*world_, sceneIndex, canvas, path);
    if (!rect) return false;
    InputSystem* input = InputSystem::Current();
    if (!input) return false;
    const UiRect r = rect->ScreenBounds();
    // Bounds with x 100 and width 40 give 120.
    tapAt_ = Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    input->InjectBegan(TAP_FINGER, tapAt_);
    tapDown_ = true;
    return true;
  }

  // The results' garage button is pressed by the interface part's bot (told by --cycles); here the
  // run only notes that the game scene was reached, so the next garage counts as a return.
  void LeaveAfterCrash() { leftGame_ = true; }

  bool Settled(int scene, int frames) const {
    SceneLoadManager* loader = Management::GameManager::SceneLoadManager();
    return world_ && loader && !loader->Loading() && world_->IsSceneLoaded(scene) && framesInScene_ >= frames;
  }
  bool LoadingMidSpin() const {
    SceneLoadManager* loader = Management::GameManager::SceneLoadManager();
    // For a unit quaternion w is the cosine of half the angle, so below 0.8 means the icon has
    // turned by more than about 74 degrees and is plainly seen in mid-turn.
    return loader && loader->sceneLoadCanvas && loader->sceneLoadCanvas->IsShown() && loader->loadingIcon &&
           loader->loadingIcon->Object().LocalRotation().w < 0.8f;
  }
  bool FadeHalfway() const;

  // The first frame the menu takes touches, and the first frame the player's car takes swipes.
  void TrackStartup(SceneLoadManager& loader, bool loading) {
    if (!startup_ || loading) return;
    // A negative time means not yet recorded, so only the first matching frame is kept.
    if (msToMenu_ < 0 && world_->IsSceneLoaded(SceneLoadManager::MAIN_MENU_SCENE)) msToMenu_ = MsSinceStart();
    if (msToRoad_ < 0 && world_->IsSceneLoaded(SceneLoadManager::GAME_SCENE)) {
      auto* manager = world_->FindObjectOfType<Management::LevelManager>();
      PlayerControls* controls = manager ? manager->Object().GetComponent<PlayerControls>() : nullptr;
      // A loaded scene is not enough: the player must exist and be active, and the controls
      // enabled, before the road counts as ready.
      if (manager && manager->Player() && manager->Player()->IsActive() && controls && controls->IsActiveAndEnabled()) {
        msToRoad_ = MsSinceStart();
        HeadlessRunner::RequestStop();
      }
    }
    (void)loader;
  }
  bool startup_ = false;
  double msToMenu_ = -1, msToRoad_ = -1;

  World* world_ = nullptr;
  bool fromMenu_ = false;
  bool holdPlay_ = false;
  // 0 means --cycles was not given: no rounds are counted and the run is not stopped by them.
  int cycles_ = 0;
  int cyclesDone_ = 0;
  bool wasLoading_ = false;
  bool leftGame_ = false;
  bool takeCountsNextFrame_ = false;
  bool tapDown_ = false;
  Vector2 tapAt_{0};
  // Frames since the last load ended; 0 while one is running.
  int64_t framesInScene_ = 0;
  std::chrono::steady_clock::time_point loadBegan_{};
  double loadMsMax_ = 0;
  // Indexed by scene, then by round.
  std::vector<int> objects_[SceneLoadManager::SCENE_COUNT];
  // Indexed by event in the order of EventNames, then by round.
  std::vector<std::vector<int>> subscribers_;
};

bool SceneFlowSim::FadeHalfway() const {
  SceneLoadManager* loader = Management::GameManager::SceneLoadManager();
  const ScreenFade* fade = loader ? loader->ScreenFade() : nullptr;
  // A range, since progress moves in steps from frame to frame and would seldom equal one half:
  // steps of 0.08 from 0.40 give 0.48, which is inside. A single step of more than 0.15 could jump
  // over it.
  return fade && fade->Fading() && fade->Progress() >= 0.45f && fade->Progress() <= 0.6f &&
         world_->IsSceneLoaded(SceneLoadManager::GARAGE_SCENE);
}

// Order 100 puts its Begin and its summary fields after those of parts with a lower order, such as
// RoadDrive at 40.
KORVANE_SIM_PART(SceneFlowSim, 100);

}  // namespace Korvane::Sim
