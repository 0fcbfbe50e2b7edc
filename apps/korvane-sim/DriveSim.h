// korvane-sim's driving: the physics and input the game scene needs, a bot that plays through the
// touch stream as a person would (injected swipes; after a crash it retries once the level-end
// routine has finished), replay of a touch script (--input), recording of a run's touches
// (--record), a per-frame trace (--trace), and the driving fields of the summary.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/korvane-sim/SimRegistry.h"
#include "engine/scene/World.h"

namespace Korvane {
class InputSystem;
class PhysicsWorld;
class PlayerVehicle;
class TouchPlayer;
class TouchRecorder;
namespace Management {
class LevelManager;
}
}  // namespace Korvane

namespace Korvane::Sim {

class DriveSim : public FrameSystem, public SimPart {
 public:
  static constexpr int DEFAULT_WIDTH = 540, DEFAULT_HEIGHT = 960;

  explicit DriveSim(SimRegistry& registry);
  ~DriveSim() override;
  // Reads --width/--height without taking them (the screenshot takes them too) and --seed.
  void Prescan(int argc, char** argv) override;
  // Takes the option at argv[i] (and its value) if it is one of ours.
  bool ParseArg(int argc, char** argv, int& i) override;
  // After the game scene was asked for; false (printed) when a file cannot be used.
  bool Begin(World& world) override;
  // Writes the record and closes the trace; runs by itself as the world ends.
  void End();
  void Render() override;
  std::string JsonFields() const override;
  std::string TextSummary() const override;
  // Nothing in the sim moves the car: one that stood still while it should have driven fails the run.
  bool Failed() const override { return stalls_ > 0; }
  static constexpr int STALL_FRAMES = 30;

 private:
  struct Bot;
  class Host;
  void Track();
  void BeginAttempt();
  void WriteTrace();
  float SwipeThresholdPixels() const;

  World* world_ = nullptr;
  int width_ = DEFAULT_WIDTH, height_ = DEFAULT_HEIGHT;
  uint64_t seed_ = 1;
  bool bot_ = false;
  std::string inputPath_, recordPath_, tracePath_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<TouchPlayer> player_;
  std::unique_ptr<TouchRecorder> recorder_;
  std::unique_ptr<Bot> botState_;
  std::FILE* trace_ = nullptr;
  Management::LevelManager* manager_ = nullptr;

  // What the run did.
  int attempts_ = 0;
  int crashes_ = 0;
  double distance_ = 0;  // finished attempts
  float attemptDistance_ = 0;
  float bestAttemptDistance_ = 0;
  float attemptStartZ_ = 0;
  float maxSpeed_ = 0;
  PlayerVehicle* watched_ = nullptr;
  bool inAttempt_ = false;
  bool wasCrashed_ = false;
  float threshold_ = 0;
  float lastZ_ = 0;
  int stillFrames_ = 0;
  int stalls_ = 0;  // times the car stood still for STALL_FRAMES frames while driving
};

}  // namespace Korvane::Sim
