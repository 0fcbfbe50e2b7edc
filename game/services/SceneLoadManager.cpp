/*
 * Changes scenes behind a fade and a loading screen while the persistent scene stays loaded. Each
 * public load asks TryStart and then starts one routine, Change, which does the work over many
 * frames: fade out, unload the old scenes, load the new one, set the shaders up, fade in. The old
 * scenes go before the new one comes, so the two are not held in memory together. The loading_
 * flag covers the whole run and keeps a second change from starting.
 */
#include "game/services/SceneLoadManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Memory.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/fx/Rotator.h"
#include "game/fx/ScreenFade.h"

namespace Korvane::Management {

void SceneLoadManager::OnCreate() { screenFade_ = Object().GetComponent<Korvane::ScreenFade>(); }

void SceneLoadManager::OnStart() {
  ShowLoadingScreen(false);
  if (loadMainMenuAtStart) LoadMainMenuScene();
}

int SceneLoadManager::LoadCount(int buildIndex) const {
  return buildIndex >= 0 && buildIndex < SCENE_COUNT ? loads_[static_cast<size_t>(buildIndex)] : 0;
}

// Only checks and reserves nothing; loading_ is set by the routine itself. A missing fade
// component does not block a load.
bool SceneLoadManager::TryStart(int sceneBuildIndex) {
  if (GetWorld().IsSceneLoaded(sceneBuildIndex)) {
    Log::Warning(ALREADY_LOADED);
    return false;
  }
  return !loading_ && !(screenFade_ && screenFade_->Fading());
}

bool SceneLoadManager::LoadMainMenuScene() {
  if (!TryStart(MAIN_MENU_SCENE)) return false;
  StartRoutine(LoadSceneRoutine(MAIN_MENU_SCENE, false, 0.f, FADE_TIME));
  return true;
}

bool SceneLoadManager::LoadGarageScene() {
  if (!TryStart(GARAGE_SCENE)) return false;
  StartRoutine(LoadSceneRoutine(GARAGE_SCENE, false, garageSceneVariants, FADE_TIME, FADE_TIME));
  return true;
}

bool SceneLoadManager::LoadGameScene() {
  if (!TryStart(GAME_SCENE)) return false;
  StartRoutine(LoadSceneRoutine(GAME_SCENE, true, gameSceneVariants, FADE_TIME, FADE_TIME));
  return true;
}

Routine SceneLoadManager::LoadSceneRoutine(int sceneBuildIndex, bool worldBend, ShaderVariantCollection& collection,
                                           float fadeOutTime, float fadeInTime) {
  // The routine keeps this address across frames, so the collection must live until the change
  // ends.
  return Change(sceneBuildIndex, worldBend, &collection, fadeOutTime, fadeInTime);
}

Routine SceneLoadManager::LoadSceneRoutine(int sceneBuildIndex, bool worldBend, float fadeOutTime, float fadeInTime) {
  return Change(sceneBuildIndex, worldBend, nullptr, fadeOutTime, fadeInTime);
}

void SceneLoadManager::ShowLoadingScreen(bool show) {
  if (sceneLoadCanvas) show ? sceneLoadCanvas->Show() : sceneLoadCanvas->Hide();
  if (!loadingIcon) return;
  loadingIcon->SetEnabled(show);
  // Turned back on hiding, so the icon starts from the same angle next time.
  if (!show) loadingIcon->Object().SetLocalRotation(Math::Identity());
}

Routine SceneLoadManager::Change(int sceneBuildIndex, bool worldBend, ShaderVariantCollection* collection,
                                 float fadeOutTime, float fadeInTime) {
  // Set before the first wait, so a request in the same frame is refused.
  loading_ = true;
  const int64_t firstFrame = Time::FrameCount();
  World& world = GetWorld();
  if (screenFade_) co_await screenFade_->Fade(FadeMode::Out, fadeOutTime, false);

  // The active scene may be one of those about to be unloaded, so the persistent scene takes over
  // first.
  world.SetActiveScene(world.GetSceneByBuildIndex(PERSISTENT_SCENE));
  ShowLoadingScreen(true);
  co_await NextFrame();

  // Starting one past the persistent scene keeps it out of the unloading. Scenes go one at a time,
  // each finished before the next begins.
  for (int index = PERSISTENT_SCENE + 1; index < world.SceneCountInBuild(); ++index) {
    if (index == sceneBuildIndex || !world.IsSceneLoaded(index)) continue;
    AsyncOperationPtr unload = world.UnloadSceneAsync(index);
    while (!unload->IsDone()) co_await NextFrame();
  }

  AsyncOperationPtr load = world.LoadSceneAsync(sceneBuildIndex);
  while (!load->IsDone()) co_await NextFrame();

  world.SetActiveScene(world.GetSceneByBuildIndex(sceneBuildIndex));
  // Runs after the new scene is loaded, so assets it shares with the old one are in use by now and
  // are kept.
  AsyncOperationPtr release = world.UnloadUnusedAssetsAsync();
  while (!release->IsDone()) co_await NextFrame();

  // The pair is switched together so that exactly one of the two keywords stays on.
  Shader::EnableKeyword(worldBend ? "WORLD_BEND_ON" : "WORLD_BEND_OFF");
  Shader::DisableKeyword(worldBend ? "WORLD_BEND_OFF" : "WORLD_BEND_ON");
  co_await NextFrame();

  if (collection) {
    // Done under the loading screen, so the cost of preparing shaders does not fall into play.
    collection->WarmUp();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) co_await NextFrame();
  }
  // The old scene, the new one's builders and the shader compiler have freed far more than play asks
  // for again: give it back while the loading screen is up.
  Platform::ReleaseFreeHeap();

  ShowLoadingScreen(false);
  if (screenFade_) co_await screenFade_->Fade(FadeMode::In, fadeInTime, true);
  // The first frames of the new scene build what drawing it needs; what they freed goes back too.
  Platform::ReleaseFreeHeap();
  // Counted at the very end, so LoadCount() does not include a change still running.
  if (sceneBuildIndex >= 0 && sceneBuildIndex < SCENE_COUNT) ++loads_[static_cast<size_t>(sceneBuildIndex)];
  // Fades and waits are included: a change begun at frame 100 and ended at 340 counts as 240.
  longestLoadFrames_ = std::max<int64_t>(longestLoadFrames_, Time::FrameCount() - firstFrame);
  // Cleared after the fade-in, so requests are refused until the new scene is fully shown.
  loading_ = false;
}

}  // namespace Korvane::Management
