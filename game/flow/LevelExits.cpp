// The level's ways out from the results: a fresh attempt in the same scene, or back to the garage.
#include "engine/scene/SceneObject.h"
#include "game/flow/LevelManager.h"
#include "game/fx/ParticlesManager.h"
#include "game/fx/ScreenFade.h"
#include "game/level/Phase.h"
#include "game/road/ModuleManager.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/SceneLoadManager.h"
#include "game/ui/CollectHud.h"
#include "game/ui/LevelEndPopupUI.h"
#include "game/ui/LevelMainUI.h"
#include "game/ui/ScoreHud.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/TextInterpolate.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleManager.h"

namespace Korvane::Management {

void LevelManager::RetryLevel() {
  // A second press while a retry runs would carry the same attempt's cash twice.
  if (retrying_ || leaving_) return;
  retrying_ = true;
  StartRoutine(Retry());
}

bool LevelManager::BackToGarage() {
  // A retry in progress has carried or will carry this attempt's money itself; the loader may drop the
  // request (a fade still running), and then nothing may be carried or latched, so a later press works.
  if (leaving_ || retrying_) return false;
  Management::SceneLoadManager* loader = GameManager::SceneLoadManager();
  if (!loader || !loader->LoadGarageScene()) return false;
  leaving_ = true;
  if (GlobalGameInfo* info = GameManager::GlobalInfo()) {
    info->lastLevelCollectedCash += attemptCash;
    info->lastLevelCollectedGold += attemptGold;
  }
  return true;
}

Routine LevelManager::Retry() {
  initializingLevel_ = true;
  Management::SceneLoadManager* loader = GameManager::SceneLoadManager();
  ScreenFade* fade = loader ? loader->ScreenFade() : nullptr;
  if (fade) co_await fade->Fade(FadeMode::Out, RETRY_FADE_TIME, false);
  if (levelUI && levelUI->levelEndPopup) {
    levelUI->levelEndPopup->ResetMultiplyAdvertUse();
    levelUI->levelEndPopup->Hide();
  }
  if (moduleManager_) moduleManager_->DespawnAllLaneObjects();
  if (particlesManager_) particlesManager_->DespawnAllParticles();
  if (trafficManager_) trafficManager_->DespawnAllVehicles();
  if (PlayerVehicle* player = Player()) player->Despawn();
  if (GlobalGameInfo* info = GameManager::GlobalInfo()) {
    info->lastLevelCollectedCash += attemptCash;
    info->lastLevelCollectedGold += attemptGold;
  }
  stats_.finishedAttemptsScore += attemptScore;
  stats_.bestFinishedAttemptScore = std::max(stats_.bestFinishedAttemptScore, attemptScore);
  attemptGold = 0;
  attemptScore = 0;
  attemptDistanceTraveled_ = 0;
  attemptCash = 0;
  if (levelUI) {
    if (levelUI->settingsUI) levelUI->settingsUI->Show();
    if (levelUI->collectHud) {
      levelUI->collectHud->Show();
      levelUI->collectHud->CollectedCashText().UpdateText(0);
      levelUI->collectHud->CollectedGoldText().UpdateText(0);
    }
    if (levelUI->scoreHud) {
      levelUI->scoreHud->Show();
      levelUI->scoreHud->UpdateRankNow(0, false);
    }
  }
  NextPhase(true);
  SetTurnAmount(currentPhase_->GetCurrentWorldTurn().BendAmount());
  if (moduleManager_) {
    moduleManager_->BeginModuleGeneration(Object().Position(), currentPhase_);
    if (helicopter) helicopter->SnapToPositionWithOffset(Vector3(0, 0, moduleManager_->GetActiveRoadCenterPosition().z));
  }
  UpdateMainLaneSpawnPositions();
  if (moduleManager_) moduleManager_->NextRoadLaneObjectSpawnCheck(Lanes(), level_);
  if (fade) co_await fade->Fade(FadeMode::In, RETRY_FADE_TIME, true);
  // The attempt distance stays measured from the first attempt's start.
  SpawnPlayer();
  co_await WaitSeconds(BEGIN_LEVEL_DELAY);
  initializingLevel_ = false;
  retrying_ = false;
}

}  // namespace Korvane::Management
