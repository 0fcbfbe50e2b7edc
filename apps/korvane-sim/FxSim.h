// korvane-sim's run events and effects: the run's score over all attempts and its best attempt,
// nudges, slow motions, tyre bursts, valuables scattered by wrecks and the effects spawned by pool;
// with --shot-when, tells the screenshot when the moment has come: "crash" (the player's crash, its
// debris and smoke out), "nudge" (a slow motion running), "explosion" (a rocket's blast), "cash"
// (glints of a cash pickup), "tyre-burst" (a burst tyre and its rubber) or "full-effects" (every
// member of every effect pool spawned in view at once, to count its draw calls); --sound-levels
// prints the peak and RMS of the crash, the tyre burst and the music as made; --audio-mix runs the
// game's sound through a loopback device limited as the sound device is and reports the mix's peak,
// RMS and clipped samples (--audio-mix-raw: before the limiter).
#pragma once
#include <memory>
#include <string>

#include "apps/korvane-sim/SimRegistry.h"
#include "engine/scene/World.h"

namespace Korvane {
class AudioSystem;
namespace Management {
class LevelManager;
}
}  // namespace Korvane

namespace Korvane::Sim {

class FxSim : public SimPart, public FrameSystem {
 public:
  enum class Shot { None, Crash, Nudge, Explosion, Cash, TyreBurst, FullEffects };

  explicit FxSim(SimRegistry& registry);
  ~FxSim() override;
  FxSim(const FxSim&) = delete;
  FxSim& operator=(const FxSim&) = delete;

  bool ParseArg(int argc, char** argv, int& i) override;
  bool Begin(World& world) override;
  void End();
  void Render() override;

  bool ShotReady() const { return shot_ != Shot::None && since_ >= delay_; }
  // The levels of the game's loudest sounds and its music, one line each.
  static std::string SoundLevels();

  std::string JsonFields() const override;
  std::string TextSummary() const override;

 private:
  int MomentCount() const;
  void MeasureMix();
  void SpawnEveryEffect();

  class Host;
  World* world_ = nullptr;
  Management::LevelManager* manager_ = nullptr;
  Shot shot_ = Shot::None;
  bool soundLevels_ = false;
  int lastCount_ = 0;
  int since_ = -1;  // frames since the moment last came; -1 before it first came
  int delay_ = 0;
  int drivingFrames_ = 0;
  bool spawnedAll_ = false;
  std::unique_ptr<AudioSystem> audio_;
  double mixPeak_ = 0, mixEnergy_ = 0;
  long long mixSamples_ = 0, mixClipped_ = 0;
  bool audioMix_ = false;
  bool rawMix_ = false;  // without the device's limiter
};

}  // namespace Korvane::Sim
