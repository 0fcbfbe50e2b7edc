/*
 * Keeps pause and slow motion in one static state and applies them to the engine's clock and
 * audio. Every public accessor and control first calls EnsureInitialized, so no start-up call is
 * needed. Play and Pause switch the clock and then raise the event; slow motion survives a pause
 * because its flag and scale stay in the state. The manager pointers are a cache filled by
 * searching the current world.
 */
#include "game/services/GameManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/fx/SoundManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/SceneLoadManager.h"

namespace Korvane::Management {
namespace {
struct State {
  bool initialized = false;
  GlobalGameInfo* globalInfo = nullptr;
  Management::SceneLoadManager* sceneLoadManager = nullptr;
  bool isPaused = false;
  bool allowPause = true;
  float slowMotionTimeScale = 1;
  bool slowMotion = false;
};
// Built on the first call, so it does not depend on the order in which static objects of other
// files are set up.
State& S() {
  static State s;
  return s;
}
}  // namespace

void GameManager::EnsureInitialized() {
  State& s = S();
  if (s.initialized) return;
  s.initialized = true;
  s.isPaused = false;
  s.allowPause = true;
  s.slowMotionTimeScale = 1;
  Screen::SetSleepTimeout(Screen::NEVER_SLEEP);
  GetPersistantManagers();
}

OnPlayPuase& GameManager::OnPlayPauseEvent() {
  static OnPlayPuase event;
  EnsureInitialized();
  return event;
}

// The first use may come before the persistent scene exists: look again while nothing was found.
GlobalGameInfo* GameManager::GlobalInfo() {
  EnsureInitialized();
  if (!S().globalInfo) GetPersistantManagers();
  return S().globalInfo;
}

Management::SceneLoadManager* GameManager::SceneLoadManager() {
  EnsureInitialized();
  if (!S().sceneLoadManager) GetPersistantManagers();
  return S().sceneLoadManager;
}

bool GameManager::IsPaused() {
  EnsureInitialized();
  return S().isPaused;
}

bool GameManager::AllowPause() {
  EnsureInitialized();
  return S().allowPause;
}

// Only stores the flag: Pause() does not look at it, so callers ask AllowPause() first.
void GameManager::SetAllowPause(bool allow) {
  EnsureInitialized();
  S().allowPause = allow;
}

bool GameManager::SlowMotion() {
  EnsureInitialized();
  return S().slowMotion;
}

// Keeps the last scale after slow motion ends, so read it together with SlowMotion().
float GameManager::SlowMotionTimeScale() {
  EnsureInitialized();
  return S().slowMotionTimeScale;
}

void GameManager::GetPersistantManagers() {
  State& s = S();
  World* world = World::Current();
  // Without a world both pointers become null, which makes the accessors search again on their
  // next call.
  s.globalInfo = world ? world->FindObjectOfType<GlobalGameInfo>(true) : nullptr;
  s.sceneLoadManager = world ? world->FindObjectOfType<Management::SceneLoadManager>(true) : nullptr;
}

void GameManager::Play() {
  EnsureInitialized();
  State& s = S();
  s.isPaused = false;
  // A pause set the time scale to 0, so the running value is rebuilt from the state: at a slow
  // scale of 0.5 the step becomes 0.01.
  if (s.slowMotion) {
    Time::SetTimeScale(s.slowMotionTimeScale);
    Time::SetFixedDeltaTime(s.slowMotionTimeScale * BASE_FIXED_STEP);
  } else {
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(BASE_FIXED_STEP);
  }
  AudioListener::SetPause(false);
  // Raised last, so listeners already see the new state and clock.
  OnPlayPauseEvent().Raise(true);
}

void GameManager::Pause() {
  EnsureInitialized();
  S().isPaused = true;
  Time::SetTimeScale(0);
  AudioListener::SetPause(true);
  OnPlayPauseEvent().Raise(false);
}

void GameManager::BeginSlowMotion(float slowScale, float sfxPitch) {
  EnsureInitialized();
  State& s = S();
  s.slowMotionTimeScale = slowScale;
  s.slowMotion = true;
  Time::SetTimeScale(slowScale);
  Time::SetFixedDeltaTime(slowScale * BASE_FIXED_STEP);
  // Sound is optional here: without the managers only time slows down.
  if (s.globalInfo && s.globalInfo->SoundManager()) s.globalInfo->SoundManager()->SetSFXPitch(sfxPitch);
}

void GameManager::EndSlowMotion() {
  EnsureInitialized();
  State& s = S();
  s.slowMotion = false;
  Time::SetTimeScale(1);
  Time::SetFixedDeltaTime(BASE_FIXED_STEP);
  if (s.globalInfo && s.globalInfo->SoundManager()) s.globalInfo->SoundManager()->SetSFXPitch(1);
}

void GameManager::Reset() {
  // The event comes first because reaching it runs EnsureInitialized; after the line below, that
  // would mark the fresh state as initialised again.
  OnPlayPauseEvent().Clear();
  S() = State{};
}

}  // namespace Korvane::Management
