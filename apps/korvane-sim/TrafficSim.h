// korvane-sim's traffic: counts the vehicles the run spawned by kind (main-lane traffic, junction
// traffic, chase vehicles, trains) and the crashes among them, checks every frame that the vehicle
// manager's counters match the vehicles actually out and that a retry brings them back to zero,
// keeps the mean number of traffic vehicles out per phase and the mean number in the road ahead of
// the car by how many phases into its attempt the car is, and, with --shot-when, tells the
// screenshot when the asked-for scene is in view: "traffic" (dense two-way traffic ahead),
// "police" (a police car standing across a lane ahead) or "train" (a train on the crossing ahead);
// "showcase" sets out one of each vehicle model ahead of the car as it starts and shoots them.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "apps/korvane-sim/SimRegistry.h"
#include "engine/scene/World.h"

namespace Korvane {
class RoadVehicle;
class Vehicle;
namespace Management {
class LevelManager;
class VehicleManager;
}  // namespace Management
}  // namespace Korvane

namespace Korvane::Sim {

class TrafficSim : public FrameSystem, public SimPart {
 public:
  enum class Shot { None, Traffic, Police, Train, Showcase };
  static constexpr int MAX_PHASES = 16;

  // Registers the moments "traffic", "police", "train" and "showcase".
  explicit TrafficSim(SimRegistry& registry);
  ~TrafficSim() override;
  TrafficSim(const TrafficSim&) = delete;
  TrafficSim& operator=(const TrafficSim&) = delete;

  bool Begin(World& world) override;
  // Before the world goes.
  void End();
  void Render() override;

  bool ShotRequested() const { return shot_ != Shot::None; }
  // The asked-for scene has been in view for a few frames.
  bool ShotReady() const { return ShotRequested() && readyFrames_ >= READY_FRAMES; }

  std::string JsonFields() const override;
  std::string TextSummary() const override;

  int MainSpawned() const { return spawned_[0]; }
  int JunctionSpawned() const { return spawned_[1]; }
  int ChaseSpawned() const { return spawned_[2]; }
  int TrainsSpawned() const { return spawned_[3]; }

 private:
  static constexpr int READY_FRAMES = 3;
  void Attach();
  void OnCrash(RoadVehicle* vehicle);
  // The player's car goes back to its pool last in a retry: right then nothing else may be out.
  void OnPlayerDespawn();
  void OnPlayerSpawn();
  int spawnToken_ = 0;
  void CheckCounters();
  bool InView() const;
  void Showcase();

  class Host;
  World* world_ = nullptr;
  Management::LevelManager* manager_ = nullptr;
  Management::VehicleManager* vehicles_ = nullptr;
  bool attached_ = false;
  int crashToken_ = 0;
  struct Subscription {
    Vehicle* vehicle;
    int token;
  };
  std::vector<Subscription> subscriptions_;

  Shot shot_ = Shot::None;
  int readyFrames_ = 0;
  bool shown_ = false;

  std::array<int, 4> spawned_{};  // main, junction, chase, train
  int trafficCrashes_ = 0;        // traffic and chase vehicles that crashed
  int playerCrashesWithVehicles_ = 0;
  int maxActiveTraffic_ = 0, maxActiveChase_ = 0, maxActiveTrains_ = 0;
  int counterMismatchFrames_ = 0;  // frames where a counter differed from the vehicles out
  int retries_ = 0;
  int leftAfterRetry_ = 0;  // vehicles still counted right after a retry's clean-up
  Vehicle* player_ = nullptr;
  int playerToken_ = 0;
  std::array<double, MAX_PHASES> phaseActiveSum_{};
  std::array<int, MAX_PHASES> phaseFrames_{};
  // By phases into the attempt (0: the phase it began in).
  std::array<double, MAX_PHASES> stageAheadSum_{};
  std::array<int, MAX_PHASES> stageFrames_{};
  int stage_ = 0;
  int seenPhaseChanges_ = 0;
};

}  // namespace Korvane::Sim
