// Process-wide game state that outlives scene changes: the pause and slow-motion state, the
// play/pause event and the two persistent managers. Initialised on first use, which comes after
// the persistent scene's objects exist.
#pragma once
#include "engine/core/Event.h"

namespace Korvane::Management {

class GlobalGameInfo;
class SceneLoadManager;

// Raised with true on every play and false on every pause.
using OnPlayPuase = Event<bool>;

class GameManager {
 public:
  static constexpr float BASE_FIXED_STEP = 0.02f;

  static OnPlayPuase& OnPlayPauseEvent();
  static GlobalGameInfo* GlobalInfo();
  static Management::SceneLoadManager* SceneLoadManager();
  static bool IsPaused();
  static bool AllowPause();
  static void SetAllowPause(bool allow);

  // Finds the persistent managers among the loaded scene objects.
  static void GetPersistantManagers();
  static void Play();
  static void Pause();
  // Time scale and physics step scale together, so physics keeps 50 steps per real second.
  static void BeginSlowMotion(float slowScale, float sfxPitch);
  static void EndSlowMotion();

  static bool SlowMotion();
  static float SlowMotionTimeScale();
  // Back to the state before first use, for a new world (tests and tools).
  static void Reset();

 private:
  static void EnsureInitialized();
};

}  // namespace Korvane::Management
