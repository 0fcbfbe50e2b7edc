/*
 * Runs a level with coroutines beside the frame update. OnCreate collects the sibling components
 * and subscribes to events, OnStart launches StartLevel, which sets up the collaborators, starts
 * WorldBendRoutine and spawns the player, and the player's crash starts LevelEnd. They meet in
 * shared fields: initializingLevel_ holds OnUpdate back during setup, currentPhase_ feeds both
 * road generation and bending, and the static Lanes() carry the spawn points. CreateMainLanes has
 * to run before NextPhase, and NextPhase before the first use of currentPhase_.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/abilities/AbilityManager.h"
#include "game/fx/ParticlesManager.h"
#include "game/fx/RuntimeLightmapManager.h"
#include "game/fx/ScreenFade.h"
#include "game/fx/SoundGroup.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/level/Level.h"
#include "game/progression/Task.h"
#include "game/road/Junction.h"
#include "game/road/ModuleManager.h"
#include "game/road/Railway.h"
#include "game/savedata/GameData.h"
#include "game/savedata/LevelData.h"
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
#include "game/vehicles/PlayerControls.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleManager.h"

namespace Korvane::Management {
namespace {
int TurnAmountId() {
  // The static keeps the id, so the lookup by name happens once although the bend is set every
  // frame while it changes.
  static const int id = Shader::PropertyToID("_TurnAmount");
  return id;
}
}  // namespace

float LevelManager::TurnAmount() { return Shader::GetGlobalFloat(TurnAmountId()); }
void LevelManager::SetTurnAmount(float amount) { Shader::SetGlobalFloat(TurnAmountId(), amount); }

// Asked afresh on each call instead of being cached; callers have to cope with null.
PlayerVehicle* LevelManager::Player() const { return trafficManager_ ? trafficManager_->PlayerVehicle() : nullptr; }

// ---- life ----

void LevelManager::OnCreate() {
  // A collaborator may be missing from the object, so later code tests these pointers before using
  // them.
  SceneObject& self = Object();
  controls_ = self.GetComponent<PlayerControls>();
  trafficManager_ = self.GetComponent<VehicleManager>();
  moduleManager_ = self.GetComponent<ModuleManager>();
  abilityManager_ = self.GetComponent<AbilityManager>();
  particlesManager_ = self.GetComponent<ParticlesManager>();
  lightmapManager_ = self.GetComponent<RuntimeLightmapManager>();
  RoadVehicle::OnRoadVehicleCrashedEvent().Add(this, &LevelManager::OnRoadVehicleCrashed);
  SubscribeRewardEvents();
  GameManager::OnPlayPauseEvent().Add(this, &LevelManager::GameManager_OnPlayPauseEvent);
}

// The events are reached through static functions and outlive this object; a handler left behind
// would be called on a destroyed manager.
void LevelManager::OnDestroy() {
  RoadVehicle::OnRoadVehicleCrashedEvent().Remove(this, &LevelManager::OnRoadVehicleCrashed);
  UnsubscribeRewardEvents();
  GameManager::OnPlayPauseEvent().Remove(this, &LevelManager::GameManager_OnPlayPauseEvent);
}

void LevelManager::OnStart() {
  World& world = GetWorld();
  // Asked for even when it looks active already: during this hook the world shows its own scene as
  // active only for the hook's length.
  world.SetActiveScene(Object().GetScene());
  GlobalGameInfo* info = GameManager::GlobalInfo();
  // Stays null without global info or save data. The level still runs then, but LevelEnd keeps no
  // records.
  levelData_ = info && info->GameData() ? info->GameData()->GetCurrentLevelData() : nullptr;
  StartRoutine(StartLevel());
}

// ---- routines ----

Routine LevelManager::StartLevel() {
  GlobalGameInfo* info = GameManager::GlobalInfo();
  level_ = info ? info->GetSelectedLevel() : nullptr;
  // While this is true OnUpdate only moves the lane points. The early exit below leaves it true,
  // which keeps OnUpdate away from a null level_.
  initializingLevel_ = true;
  // Without a level, or one without phases, there is nothing to run; the scene stays still.
  if (!level_ || level_->PhaseCount() == 0) {
    Log::Error(level_ ? "The selected level has no phases." : "No level is selected.");
    co_return;
  }
  if (!levelData_) Log::Warning("The selected level has no saved record; its records are not kept.");
  level_->Initialize();
  // Has to come before NextPhase and UpdateMainLaneSpawnPositions, which write flows and positions
  // into these lanes.
  CreateMainLanes();
  if (moduleManager_) moduleManager_->Initialize(level_);
  if (trafficManager_) trafficManager_->Initialize(level_);
  if (abilityManager_) abilityManager_->Initialize(level_);
  if (particlesManager_) particlesManager_->Initialize();
  if (lightmapManager_) lightmapManager_->FindAndAssignLightmaps();
  // Follows the vehicle manager's Initialize, because it needs the player's vehicle to subscribe
  // to.
  SubscribeNudge();
  // The index starts at -1, so this first step lands on phase 0 and sets the currentPhase_ that
  // the next lines read.
  NextPhase(false);
  SetTurnAmount(currentPhase_->GetCurrentWorldTurn().BendAmount());
  StartRoutine(WorldBendRoutine());
  if (moduleManager_) {
    moduleManager_->BeginModuleGeneration(Object().Position(), currentPhase_);
    // The rig moves to the road's centre first, because the lane points below are measured from
    // the rig and the spawn check uses those points.
    if (helicopter) helicopter->SnapToPositionWithOffset(Vector3(0, 0, moduleManager_->GetActiveRoadCenterPosition().z));
  }
  UpdateMainLaneSpawnPositions();
  if (moduleManager_) moduleManager_->NextRoadLaneObjectSpawnCheck(Lanes(), level_);
  // Holds the player back until the loader has finished; without a loader there is nothing to wait
  // for.
  co_await WaitUntil([] {
    Management::SceneLoadManager* loader = GameManager::SceneLoadManager();
    return !loader || !loader->Loading();
  });
  // The same point SpawnPlayer uses, so the distance starts near 0. Retry does not set it again.
  startPosition_ = Lanes()[2].despawnPosition + Vector3(0, 0, PLAYER_SPAWN_AHEAD);
  SpawnPlayer();
  co_await WaitSeconds(BEGIN_LEVEL_DELAY);
  initializingLevel_ = false;
}

void LevelManager::SpawnPlayer() {
  PlayerVehicle* player = Player();
  if (!player) return;
  if (controls_) {
    controls_->SetPlayerVehicle(player);
    controls_->SetEnabled(true);
  }
  // Index 2 is lane 3, the middle one. With the rig at z 100 and a despawn offset of -15, the
  // despawn point is at 85 and the car appears at 86.5.
  player->Spawn(Lanes()[2].despawnPosition + Vector3(0, 0, PLAYER_SPAWN_AHEAD), Quaternion(1, 0, 0, 0));
  player->SetLane(&Lanes()[2], level_->PlayerStartSpeed(), Flow::Positive);
  if (helicopter) helicopter->SetTarget(player);
}

Routine LevelManager::LevelEnd() {
  PlayerVehicle* player = Player();
  float t = 0;
  // Waits for the wreck to slow below about 0.32 (the square root of 0.1), but no longer than 3 s.
  // Clamp returns the limit itself, so the exact comparison with MAX_SETTLE_WAIT does end the
  // loop.
  while (player && Math::SqrMagnitude(player->Velocity()) > SETTLED_SQR_SPEED && t != MAX_SETTLE_WAIT) {
    t = Math::Clamp(t + Time::DeltaTime(), 0.f, MAX_SETTLE_WAIT);
    co_await NextFrame();
  }
  t = 0;
  while (t != RESULTS_DELAY) {
    t = Math::Clamp(t + Time::DeltaTime(), 0.f, RESULTS_DELAY);
    co_await NextFrame();
  }
  // Metres to kilometres: 2500 becomes 2.5.
  const float distance = attemptDistanceTraveled_ / 1000.f;
  // The records are updated before the popup reads them, so a new best is shown as the best.
  // Without a record the attempt's own values take that place.
  if (levelData_) {
    levelData_->TrySetRecordDistance(distance);
    levelData_->TrySetRecordScore(attemptScore);
  }
  if (levelUI) {
    if (levelUI->collectHud) levelUI->collectHud->Hide();
    if (levelUI->settingsUI) levelUI->settingsUI->Hide();
    if (levelUI->scoreHud) levelUI->scoreHud->Hide();
    if (LevelEndPopupUI* popup = levelUI->levelEndPopup) {
      popup->ResetDistanceAndScoreTextInterpolateValues();
      popup->UpdateDistanceText(distance, levelData_ ? levelData_->FarthestDistance() : distance);
      popup->UpdateScoreText(attemptScore, levelData_ ? levelData_->HighestScore() : attemptScore);
      popup->Show();
    }
  }
}

// Started once per level run and never restarted by Retry: it idles while the player is crashed
// and picks up again after the respawn. Each round holds the current bend for its duration, then
// blends to the next one.
Routine LevelManager::WorldBendRoutine() {
  for (;;) {
    PlayerVehicle* player = Player();
    while (!player || player->Crashed() || !currentPhase_) {
      co_await NextFrame();
      player = Player();
    }
    // A copy, so the hold keeps its length even if NextPhase changes the phase meanwhile. The
    // target bend is read after the hold, from whichever phase is current by then.
    const WorldBend turn = currentPhase_->GetCurrentWorldTurn();
    // At least one frame passes even for a hold of 0 s, so an unchanged bend cannot spin forever.
    float held = 0;
    do {
      co_await NextFrame();
      held += Time::DeltaTime();
    } while (held < turn.BendDuration());
    if (!currentPhase_) continue;
    // Starts from the value the shader has now, so a bend cut short by a crash or reset by Retry
    // causes no jump here.
    const float from = TurnAmount();
    const float to = currentPhase_->GetNextWorldTurn().BendAmount();
    if (from == to) continue;
    // The bend completes over one far-clip distance of driving.
    const float reach = helicopter ? helicopter->CameraFarClip() : 0.f;
    const float z0 = player->Object().Position().z;
    float amount = from;
    while (amount != to && !player->Crashed()) {
      // Progress follows distance and not time, so a standing car stops the bend. From 0 to 2 with
      // a reach of 500, 125 m driven gives t 0.25 and a bend of 0.5. A reach of 0 finishes in one
      // step.
      const float t = reach > 0 ? (player->Object().Position().z - z0) / reach : 1.f;
      amount = Math::Lerp(from, to, t);
      SetTurnAmount(amount);
      co_await NextFrame();
    }
  }
}

// ---- per frame ----

void LevelManager::UpdateMainLaneSpawnPositions() {
  const float z = helicopter ? helicopter->Object().Position().z : Object().Position().z;
  auto& lanes = Lanes();
  for (int n = 1; n <= MAIN_LANE_COUNT; ++n) {
    const float x = MainLanes::X(n);
    Lane& lane = lanes[static_cast<size_t>(n - 1)];
    // With the rig at z 100 and offsets of 180 and -15, cars appear at 280 and are removed behind
    // 85.
    lane.spawnPosition = Vector3(x, 0, z + mainTrafficSpawnOffset);
    lane.despawnPosition = Vector3(x, 0, z + mainTrafficSpawnOffsetEnd);
  }
}

void LevelManager::OnUpdate() {
  // Ahead of the initializing check, so the points follow the rig during setup as well.
  UpdateMainLaneSpawnPositions();
  if (initializingLevel_) return;
  const int64_t frame = Time::FrameCount();
  // Lane 1 can speak for all five: their points differ only in x, and the checks below are about
  // what lies behind.
  const Vector3 spawn = Lanes()[0].spawnPosition;
  const Vector3 despawn = Lanes()[0].despawnPosition;
  const bool despawnFrame = frame % DESPAWN_FRAME_INTERVAL == 0;
  // Placed before the crash check, so vehicles left behind are still cleared after a crash; lane
  // objects and decals are not.
  if (despawnFrame && trafficManager_) {
    trafficManager_->DespawnTrafficCheck(spawn, despawn);
    trafficManager_->DespawnChaseCheck(despawn);
    trafficManager_->DespawnTrainsCheck(despawn);
  }
  PlayerVehicle* player = Player();
  if (!player || player->Crashed()) return;
  if (despawnFrame) {
    if (moduleManager_) moduleManager_->DespawnLaneObjectsCheck(despawn);
    if (particlesManager_) particlesManager_->DespawnFloorDecalsCheck(despawn);
  }
  const Vector3 p = player->Object().Position();
  attemptDistanceTraveled_ = p.z - startPosition_.z;
  if (driveTimeTask && driveTimeTask->IsActive() && !driveTimeTask->Complete()) driveTimeTask->IncrementAmount(1);
  // True is the signal to fill the road with lane objects. Ability targets are refreshed
  // afterwards, so that the new objects can be among them.
  if (moduleManager_ && moduleManager_->UpdateRoadModuleGeneration(despawn, roadGenerateOffset, currentPhase_)) {
    moduleManager_->NextRoadLaneObjectSpawnCheck(Lanes(), level_);
    if (abilityManager_) abilityManager_->TryUpdateAbilityTargets();
  }
  if (CheckCurrentPhaseTimeEnded()) {
    NextPhase(false);
    return;
  }
  if (frame % SPAWN_FRAME_INTERVAL != 0 || !trafficManager_) return;
  if (moduleManager_ && (level_->CanSpawnJunctionVehicles() || level_->CanSpawnChaseVehicles())) {
    if (Junction* j = moduleManager_->FindClosestJunction(p, CROSSING_MIN_DISTANCE, CROSSING_MAX_DISTANCE)) {
      // A junction with neither flag serves both kinds of traffic; one marked for chases or for
      // traffic serves only its own.
      if (level_->CanSpawnJunctionVehicles() && !j->IsChaseJunction) trafficManager_->SpawnJunctionVehiclesCheck(j, level_);
      if (level_->CanSpawnChaseVehicles() && !j->IsTrafficJunction) trafficManager_->SpawnChaseVehiclesCheck(j, level_);
    }
  }
  if (moduleManager_ && level_->CanSpawnRailwayVehicles()) {
    if (Railway* r = moduleManager_->FindClosestRailway(p, CROSSING_MIN_DISTANCE, CROSSING_MAX_DISTANCE))
      trafficManager_->SpawnRailwayVehiclesCheck(r, level_);
  }
  if (level_->CanSpawnMainVehicles()) trafficManager_->SpawnTrafficMainsCheck(level_);
}

bool LevelManager::CheckCurrentPhaseTimeEnded() {
  // The exact test works because max() below stops the timer at 0. A phase of 1 s at 0.25 s per
  // frame returns false four times and true on the fifth call.
  if (currentPhaseTimer_ == 0) return true;
  currentPhaseTimer_ = std::max(currentPhaseTimer_ - Time::DeltaTime(), 0.f);
  return false;
}

void LevelManager::NextPhase(bool random) {
  const int count = level_ ? level_->PhaseCount() : 0;
  if (count == 0) return;
  if (random) {
    currentPhaseIndex_ = Random::Range(0, count);
  } else {
    // With three phases the order is 0, 1, 2, 0.
    currentPhaseIndex_ += 1;
    if (currentPhaseIndex_ > count - 1) currentPhaseIndex_ = 0;
  }
  currentPhase_ = level_->GetPhase(currentPhaseIndex_);
  ++phaseChangeCount_;
  // The timer is not refilled here, so if it had run out, the next frame steps on to the following
  // phase.
  if (!currentPhase_) return;
  currentPhase_->ResetWorldBendSequence();
  currentPhaseTimer_ = currentPhase_->PhaseDuration();
  auto& lanes = Lanes();
  for (int n = 1; n <= MAIN_LANE_COUNT; ++n) lanes[static_cast<size_t>(n - 1)].SetFlow(currentPhase_->GetMainFlow(n));
  if (PlayerVehicle* player = Player()) {
    // Every phase change speeds the player up within the level's limits. With a start of 20, an
    // increment of 5 and a maximum of 30, the target goes 20, 25, 30, 30.
    player->SetTargetSpeed(Math::Clamp(player->TargetSpeed() + level_->PlayerSpeedIncrement(), level_->PlayerStartSpeed(),
                                       level_->PlayerMaxSpeed()));
    if (helicopter) helicopter->PlaySpeedLines(player->Speed(), level_->PlayerStartSpeed(), level_->PlayerMaxSpeed());
  }
}

void LevelManager::CreateMainLanes() {
  auto& lanes = Lanes();
  // Replaces each lane whole, dropping its old points and flow. Negative is only a placeholder
  // until NextPhase sets the phase's flows.
  for (int n = 1; n <= MAIN_LANE_COUNT; ++n) lanes[static_cast<size_t>(n - 1)] = Lane(n, false, Flow::Negative);
}

// ---- the attempt's end ----
// The reward handlers are in LevelRewards.cpp, the ways out (retry, back to garage) in LevelExits.cpp.

void LevelManager::OnRoadVehicleCrashed(RoadVehicle* vehicle) {
  PlayerVehicle* player = Player();
  // The event reports any road vehicle, so crashes of traffic are filtered out here.
  if (!player || vehicle != player) return;
  if (helicopter) {
    helicopter->ShakeCamera();
    helicopter->StopSpeedLineParticles();
  }
  // Stays off through the results; SpawnPlayer turns the controls on again.
  if (controls_) controls_->SetEnabled(false);
  if (levelUI) levelUI->DisableGraphicRaycastMainCanvases();
  if (abilityManager_) abilityManager_->StopAbility();
  StartRoutine(LevelEnd());
}

void LevelManager::GameManager_OnPlayPauseEvent(bool mode) { SetEnabled(mode); }

}  // namespace Korvane::Management
