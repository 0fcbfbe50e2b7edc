#include "apps/korvane-drive/PageBridge.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/platform/WebPage.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/GameManager.h"
#include "game/services/SceneLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/road/Lane.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::Drive {

void PageBridge::OnCreate() {
  crashToken_ = RoadVehicle::OnRoadVehicleCrashedEvent().Add([this](RoadVehicle* v) { Crashed(v); });
}

void PageBridge::OnDestroy() {
  if (crashToken_ >= 0) RoadVehicle::OnRoadVehicleCrashedEvent().Remove(crashToken_);
  // The car is only still there while its scene's run loop is.
  if (watched_ && nudgeToken_ >= 0 && manager_ && GetWorld().FindObjectOfType<Management::LevelManager>() == manager_)
    watched_->OnPlayerNudgeEvent.Remove(nudgeToken_);
  crashToken_ = nudgeToken_ = -1;
  watched_ = nullptr;
}

void PageBridge::Crashed(RoadVehicle* vehicle) {
  if (vehicle && manager_ && vehicle == manager_->Player()) Platform::WebPage::Vibrate(CRASH_VIBRATION_MS);
}

void PageBridge::Nudged() { Platform::WebPage::Vibrate(NUDGE_VIBRATION_MS); }

namespace {

// The button that leads on from a menu screen, where a finger can press it now: its centre as a
// fraction of the screen, from the top left as the page measures.
bool WayOn(World& world, int sceneIndex, const char* canvas, const char* path, float& x, float& y) {
  RectTransform* rect = PressableButton(world, sceneIndex, canvas, path);
  if (!rect || Screen::Width() <= 0 || Screen::Height() <= 0) return false;
  const UiRect r = rect->ScreenBounds();
  x = (r.x + r.width * 0.5f) / static_cast<float>(Screen::Width());
  y = 1.f - (r.y + r.height * 0.5f) / static_cast<float>(Screen::Height());
  return true;
}

}  // namespace

void PageBridge::OnLateUpdate() {
  // The run loop lives in the game scene, which comes and goes, and the player's car with it: a run
  // loop that is not the one of the last frame means the old car is gone, handler and all.
  Management::LevelManager* manager = GetWorld().FindObjectOfType<Management::LevelManager>();
  if (manager != manager_) {
    manager_ = manager;
    watched_ = nullptr;
    nudgeToken_ = -1;
  }
  PlayerVehicle* car = manager_ ? manager_->Player() : nullptr;
  if (car != watched_) {
    if (watched_ && nudgeToken_ >= 0) watched_->OnPlayerNudgeEvent.Remove(nudgeToken_);
    watched_ = car;
    nudgeToken_ = car ? car->OnPlayerNudgeEvent.Add([this] { Nudged(); }) : -1;
  }
  char line[256];
  const long long frame = static_cast<long long>(Time::FrameCount());
  const char* paused = Management::GameManager::IsPaused() ? "true" : "false";
  if (!car) {
    // Off the road the page hears which screen shows and where its way on is (the menu's play button,
    // the garage's drive button), so a test can get to the road by touch as a player does.
    using Management::SceneLoadManager;
    World& world = GetWorld();
    SceneLoadManager* loader = Management::GameManager::SceneLoadManager();
    const char* scene = "other";
    float x = 0, y = 0;
    bool way = false;
    if (loader && loader->Loading()) {
      scene = "loading";
    } else if (world.IsSceneLoaded(SceneLoadManager::MAIN_MENU_SCENE)) {
      scene = "menu";
      way = WayOn(world, SceneLoadManager::MAIN_MENU_SCENE, "MainMenu", "Play", x, y);
    } else if (world.IsSceneLoaded(SceneLoadManager::GARAGE_SCENE)) {
      scene = "garage";
      way = WayOn(world, SceneLoadManager::GARAGE_SCENE, "GarageMainUI", "Drive", x, y);
    }
    if (way)
      std::snprintf(line, sizeof line, "{\"frame\":%lld,\"paused\":%s,\"scene\":\"%s\",\"wayOn\":[%.4f,%.4f]}", frame,
                    paused, scene, x, y);
    else
      std::snprintf(line, sizeof line, "{\"frame\":%lld,\"paused\":%s,\"scene\":\"%s\"}", frame, paused, scene);
  } else {
    const Vector3 p = car->Object().Position();
    std::snprintf(line, sizeof line,
                  "{\"frame\":%lld,\"scene\":\"road\",\"lane\":%d,\"x\":%.3f,\"z\":%.3f,\"speed\":%.3f,\"crashed\":%s,\"paused\":%s,"
                  "\"ready\":%s}",
                  frame, car->Lane() ? car->Lane()->Number() : 0, p.x, p.z, car->Speed(),
                  car->Crashed() ? "true" : "false", paused, manager_->InitializingLevel() ? "false" : "true");
  }
#ifdef __EMSCRIPTEN__
  EM_ASM(
      {
        if (Module['korvaneTrace']) Module['korvaneTrace'](UTF8ToString($0));
      },
      line);
#endif
}

}  // namespace Korvane::Drive
