// The run of one level in the game scene: builds the five main lanes, starts the road and the
// player vehicle, advances road, phases, spawning and despawning every frame, bends the world
// between phases, and ends an attempt when the player vehicle crashes by showing the results.
//
// Each frame, in order: move the main lanes' spawn and despawn points with the camera rig; every
// 4th frame despawn what fell behind; measure the attempt's distance and count the drive-time
// task; generate the next road when the current one has been passed; advance the phase timer
// (a frame that changes phase ends there); every 10th frame run the spawn checks.
#pragma once
#include <algorithm>
#include <array>

#include "engine/scene/Component.h"
#include "game/fx/ParticlesManager.h"
#include "game/road/Lane.h"
#include "game/road/MainLanes.h"

namespace Korvane {
class Level;
class Phase;
class Task;
class Helicopter;
class LevelMainUI;
class PlayerControls;
class ModuleManager;
class AbilityManager;
class ParticlesManager;
class RuntimeLightmapManager;
class RoadVehicle;
class PlayerVehicle;
class AudioSource;
class ValuablePickup;
class AbilityPickup;
class LaneBlock;
class Obstacle;
class Wheel;
namespace Data {
class LevelData;
}
}  // namespace Korvane

namespace Korvane::Management {

class VehicleManager;

class LevelManager : public Component {
 public:
  static constexpr int MAIN_LANE_COUNT = MainLanes::COUNT;
  static constexpr float LANE_SPACING = MainLanes::SPACING;
  static constexpr float FIRST_LANE_X = MainLanes::FIRST_X;
  static constexpr float BEGIN_LEVEL_DELAY = 2.5f;      // seconds of scaled time before control starts
  static constexpr float PLAYER_SPAWN_AHEAD = 1.5f;     // metres ahead of lane 3's despawn point
  static constexpr int DESPAWN_FRAME_INTERVAL = 4;
  static constexpr int SPAWN_FRAME_INTERVAL = 10;
  static constexpr float CROSSING_MIN_DISTANCE = 50.f;  // junctions and railways used for spawning
  static constexpr float CROSSING_MAX_DISTANCE = 150.f;
  static constexpr float SETTLED_SQR_SPEED = 0.1f;      // a crashed vehicle at rest
  static constexpr float MAX_SETTLE_WAIT = 3.f;
  static constexpr float RESULTS_DELAY = 1.f;
  static constexpr float RETRY_FADE_TIME = 1.f;
  static constexpr int CASH_PICKUP_SCORE = 50;   // score for each cash valuable collected
  static constexpr int GOLD_PICKUP_SCORE = 250;  // score for each gold valuable collected
  static constexpr int ROCKET_HIT_SCORE = 250;
  static constexpr int FORCE_FIELD_HIT_SCORE = 250;  // the first knock-out of each thing the field touches
  static constexpr int NUDGE_SCORE = 150;
  static constexpr int LANE_BLOCK_PENALTY = 100;     // never below 0
  static constexpr int DROP_OBSTACLE_PENALTY = 100;  // never below 0
  // A nudge slows the game to a quarter, the effects' pitch with it, for 1.5 s of real, unpaused time.
  static constexpr float SLOW_MOTION_TIME_SCALE = 0.25f;
  static constexpr float SLOW_MOTION_SFX_PITCH = 0.25f;
  static constexpr float SLOW_MOTION_DURATION = 1.5f;
  static constexpr float EXPLOSION_DECAL_HEIGHT = 0.025f;  // just above the asphalt
  static constexpr float DROP_SCATTER_RADIUS = 2.f;          // valuables scattered by a wreck
  static constexpr float DROP_HEIGHT = 1.f;

  // The main lanes, index 0..4 = lane numbers 1..5 (kept by the road's facts).
  static std::array<Lane, MAIN_LANE_COUNT>& Lanes() { return MainLanes::Lanes(); }

  // Scene settings, set by the level's author.
  Task* driveTimeTask = nullptr;
  Task* destroyWithRocketTask = nullptr;
  Task* destroyWithBarrierTask = nullptr;
  Helicopter* helicopter = nullptr;
  LevelMainUI* levelUI = nullptr;
  AudioSource* sfxSource = nullptr;     // pickup sounds play on it; none, no sound
  float mainTrafficSpawnOffset = 0;     // z from the camera rig to the main lanes' spawn points (ahead)
  float mainTrafficSpawnOffsetEnd = 0;  // z from the camera rig to their despawn points (behind: negative)
  float roadGenerateOffset = 0;         // look-ahead margin handed to road generation

  // Collected in this attempt; read by the level end results.
  int attemptCash = 0;
  int attemptGold = 0;
  int attemptScore = 0;

  // The ways out (LevelExits.cpp). From the level end results: a fresh attempt in the same scene, from a randomly chosen phase.
  void RetryLevel();
  // Carries the attempt's cash and gold to the garage and leaves the scene. False, carrying nothing,
  // when refused: already leaving, a retry running, or the scene loader dropped the request.
  bool BackToGarage();

  Korvane::Level* Level() const { return level_; }
  Phase* CurrentPhase() const { return currentPhase_; }
  int CurrentPhaseIndex() const { return currentPhaseIndex_; }
  float CurrentPhaseTimer() const { return currentPhaseTimer_; }
  float AttemptDistanceTraveled() const { return attemptDistanceTraveled_; }
  bool InitializingLevel() const { return initializingLevel_; }
  const Vector3& StartPosition() const { return startPosition_; }
  // Phase changes since the level run began, the first phase included.
  int PhaseChangeCount() const { return phaseChangeCount_; }
  Korvane::PlayerVehicle* Player() const;

  void OnCreate() override;
  void OnDestroy() override;
  void OnStart() override;
  void OnUpdate() override;

  void OnRoadVehicleCrashed(RoadVehicle* vehicle);
  void GameManager_OnPlayPauseEvent(bool mode);

  // The reward handlers (LevelRewards.cpp): the road's events turned into score, cash, gold,
  // tasks and effects.
  void OnVehicleBodyCollsion(Vector3 worldPosition);
  void OnValuablePickedUp(ValuablePickup* valuable);
  void OnAbilityPickedUp(AbilityPickup* abilityPickup);
  void OnRocketHit(Vector3 position);
  void OnForceFieldHit(bool initialHit);
  void OnPlayerNudgeEffect();
  void ValuableDrop_OnDropRequest(Vector3 position, int count, const Korvane::Template* tpl);
  void SpawnWheelSparks(Wheel* wheel);
  void SpawnTyreBustParticles(Vector3 position);
  void OnLaneBlockHitByVehicle(LaneBlock* laneBlock, bool isPlayer);
  void OnDropObstacleHitVehicle(bool hitPlayerVehicle, Obstacle* obstacle);
  // Starts the slow-time routine unless one runs; a nudge during it adds score but no time.
  void SlowMotionEffect(bool shakeCamera);
  bool SlowMotionRunning() const { return slowMotionRunning_; }

  // Over the whole level run: the score of every finished attempt, the best of them, and what the
  // road's events did.
  struct RunStats {
    int finishedAttemptsScore = 0;
    int bestFinishedAttemptScore = 0;
    int nudges = 0;
    int slowMotions = 0;
    int tyreBursts = 0;
    int dropsSpawned = 0;
  };
  const RunStats& Stats() const { return stats_; }
  int RunScore() const { return stats_.finishedAttemptsScore + attemptScore; }
  int BestAttemptScore() const { return std::max(stats_.bestFinishedAttemptScore, attemptScore); }

  // The next phase in order (wrapping to the first), or a random one.
  void NextPhase(bool random);
  // True once the timer has stood at 0 for a frame: a phase lasts its duration plus one frame.
  bool CheckCurrentPhaseTimeEnded();
  void UpdateMainLaneSpawnPositions();

  // The world's sideways bend: the renderer's global shader float "_TurnAmount".
  static float TurnAmount();
  static void SetTurnAmount(float amount);

 private:
  // LevelRewards.cpp: every reward event the level listens to, added and removed together.
  void SubscribeRewardEvents();
  void UnsubscribeRewardEvents();
  // Once the player's vehicle exists: its nudges slow the game down.
  void SubscribeNudge();
  Routine SlowTime();
  void EndSlowMotion();
  // attemptScore changed by delta, never below 0, and the score HUD shows it.
  void ChangeScore(int delta);
  void PlayEffect(FxPool pool, const Vector3& position);
  Routine StartLevel();
  Routine Retry();
  Routine LevelEnd();
  Routine WorldBendRoutine();
  void CreateMainLanes();
  void SpawnPlayer();

  PlayerControls* controls_ = nullptr;
  ModuleManager* moduleManager_ = nullptr;
  VehicleManager* trafficManager_ = nullptr;
  AbilityManager* abilityManager_ = nullptr;
  ParticlesManager* particlesManager_ = nullptr;
  RuntimeLightmapManager* lightmapManager_ = nullptr;
  Vector3 startPosition_{0, 0, 0};
  Data::LevelData* levelData_ = nullptr;
  bool initializingLevel_ = true;
  int currentPhaseIndex_ = -1;
  float currentPhaseTimer_ = 0;
  float attemptDistanceTraveled_ = 0;
  Korvane::Level* level_ = nullptr;
  Phase* currentPhase_ = nullptr;
  bool retrying_ = false;
  bool leaving_ = false;
  int phaseChangeCount_ = 0;
  RoutineHandle slowEffect_;
  bool slowMotionRunning_ = false;
  Korvane::PlayerVehicle* nudgeSource_ = nullptr;  // whose nudge event OnPlayerNudgeEffect listens to
  RunStats stats_;
};

}  // namespace Korvane::Management
