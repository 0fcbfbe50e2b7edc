/*
 * Watches the running game for a chosen moment, such as a crash or an explosion, and counts the
 * frames since it so a screenshot can be timed. It can also mix the game's audio into a loopback
 * device and total the level of the output. The constructor registers the moments, ParseArg sets
 * the audio switches, and Begin joins the world. Render then does the work each frame: it measures
 * the mix, finds the level manager and updates the moment's counter. End leaves the world but
 * keeps the totals, which JsonFields and TextSummary report along with the game's own statistics.
 */
#include "apps/korvane-sim/FxSim.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/abilities/AbilitySounds.h"
#include "content/audio/GarageSynth.h"
#include "content/audio/Synth.h"
#include "content/fx/Music.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/services/SceneLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/fx/ParticlesManager.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::Sim {
namespace {

// Frames to wait after the moment, so its effect has spread out when the picture is taken.
constexpr int CRASH_DELAY = 10, NUDGE_DELAY = 12, EXPLOSION_DELAY = 8, CASH_DELAY = 8, TYRE_DELAY = 6;
constexpr int FULL_EFFECTS_AFTER = 120;  // frames of driving before every effect is set out
constexpr int FULL_EFFECTS_DELAY = 3;

// Linear amplitudes, where 1.0 is 0 dBFS.
struct Level {
  double peak = 0, rms = 0;
};

// Samples 0.6 and -0.8 give a peak of 0.8 and an RMS of sqrt((0.36 + 0.64) / 2), about 0.707. The
// sum is held in double so long sounds do not lose small values; an empty sound measures 0.
Level Measure(const std::vector<float>& s) {
  Level l;
  double energy = 0;
  for (float v : s) {
    l.peak = std::max(l.peak, static_cast<double>(std::fabs(v)));
    energy += static_cast<double>(v) * v;
  }
  l.rms = s.empty() ? 0 : std::sqrt(energy / static_cast<double>(s.size()));
  return l;
}

// 0.5 gives about -6.0 dBFS. Silence has no logarithm, so it becomes minus infinity, which printf
// writes as "-inf".
double Dbfs(double v) { return v > 0 ? 20 * std::log10(v) : -INFINITY; }

}  // namespace

// Ties the sim's end to the world's: when the world destroys this component, End runs while the
// world can still be used.
class FxSim::Host : public Component {
 public:
  FxSim* sim = nullptr;
  void OnDestroy() override {
    if (sim) sim->End();
  }
};

KORVANE_SIM_PART(FxSim, 70);

FxSim::FxSim(SimRegistry& registry) {
  registry.AddUsage("[--sound-levels] [--audio-mix|--audio-mix-raw]");
  struct Moment {
    const char* name;
    Shot shot;
    int delay;
  };
  static const Moment moments[] = {{"crash", Shot::Crash, CRASH_DELAY},
                                   {"nudge", Shot::Nudge, NUDGE_DELAY},
                                   {"explosion", Shot::Explosion, EXPLOSION_DELAY},
                                   {"cash", Shot::Cash, CASH_DELAY},
                                   {"tyre-burst", Shot::TyreBurst, TYRE_DELAY},
                                   {"full-effects", Shot::FullEffects, FULL_EFFECTS_DELAY}};
  // Each moment gets two callbacks: the first stores which moment is wanted and its delay, the
  // second asks whether the picture is due. The lambdas hold this, so the object must stay at its
  // address for as long as the registry may call them.
  for (const Moment& m : moments)
    registry.AddShotMoment({m.name,
                            [this, m] {
                              shot_ = m.shot;
                              delay_ = m.delay;
                            },
                            [this] { return ShotReady(); }});
}

// Covers a sim that goes before its world; after the host has ended it, world_ is null and End
// returns at once.
FxSim::~FxSim() { End(); }

bool FxSim::ParseArg(int /*argc*/, char** argv, int& i) {
  if (std::strcmp(argv[i], "--sound-levels") == 0) {
    soundLevels_ = true;
    return true;
  }
  if (std::strcmp(argv[i], "--audio-mix") == 0 || std::strcmp(argv[i], "--audio-mix-raw") == 0) {
    audioMix_ = true;
    // Set on both spellings, so when both are given the last one decides.
    rawMix_ = std::strcmp(argv[i], "--audio-mix-raw") == 0;
    return true;
  }
  return false;
}

// Returns false only when the loopback device was asked for and could not be had. The host is
// attached before that test, so a failed start is still ended with the world.
bool FxSim::Begin(World& world) {
  world_ = &world;
  // Must come before the audio system is made: MeasureMix relies on that order to read the current
  // frame's output.
  world.AddSystem(this);
  world.CreateObject("FxSim")->AddComponent<Host>()->sim = this;
  if (!audioMix_) return true;
  AudioSystemOptions options;
  options.backend = AudioBackendKind::Loopback;
  // The raw mix leaves the limiter out, so the measured peak shows what the sources add up to by
  // themselves.
  options.loopbackLimiter = !rawMix_;
  audio_ = std::make_unique<AudioSystem>(world, options);
  // The backend in use may differ from the one requested, so it is checked after construction.
  if (audio_->Backend() != AudioBackendKind::Loopback) {
    std::fprintf(stderr, "korvane-sim: no OpenAL loopback device for --audio-mix\n");
    return false;
  }
  // Sound that began before there was a device (the music) begins again now.
  std::vector<AudioSource*> sources;
  world.FindObjectsOfType(sources);
  // Restarts only sources meant to play by themselves. One that waits for an explicit call, is
  // inactive or has no clip is left alone.
  for (AudioSource* s : sources)
    if (s->PlayOnEnable() && s->IsActiveAndEnabled() && s->Clip()) s->Play();
  return true;
}

// world_ doubles as the "still running" flag, which lets both the host and the destructor call
// this. The audio system is released here, before the world it was built on goes away; the mix
// totals are plain numbers and stay for the summary.
void FxSim::End() {
  if (!world_) return;
  world_->RemoveSystem(this);
  world_ = nullptr;
  audio_.reset();
}

// After the audio system has mixed this frame (it renders before us: it was made after us).
void FxSim::MeasureMix() {
  if (!audio_) return;
  // Peak, energy and clipped count run over the whole drive, not per frame. The RMS is worked out
  // only when reported: an energy of 4 over 100 samples gives sqrt(0.04) = 0.2.
  for (float v : audio_->LastOutput()) {
    const double a = std::fabs(static_cast<double>(v));
    mixPeak_ = std::max(mixPeak_, a);
    mixEnergy_ += a * a;
    mixClipped_ += a >= 0.999 ? 1 : 0;
  }
  mixSamples_ += static_cast<long long>(audio_->LastOutput().size());
}

// How often the chosen moment has happened so far. Render looks only for a rise in this number, so
// a state such as "crashed" is given as 0 or 1 and events as their running total. Without a level
// manager or a particles manager the answer falls back to 0.
int FxSim::MomentCount() const {
  if (!manager_) return 0;
  const auto* fx = manager_->Object().GetComponent<ParticlesManager>();
  switch (shot_) {
    case Shot::Crash:
      return manager_->Player() && manager_->Player()->Crashed() ? 1 : 0;
    case Shot::Nudge:
      // Counts slow motions, not the separate nudges statistic, so a nudge without slow motion
      // does not trigger the picture.
      return manager_->Stats().slowMotions;
    case Shot::Explosion:
      return fx ? fx->SpawnCount(FxPool::ExplosionSmoke) : 0;
    case Shot::Cash:
      return fx ? fx->SpawnCount(FxPool::CashPickup) : 0;
    case Shot::TyreBurst:
      return manager_->Stats().tyreBursts;
    case Shot::FullEffects:
      return spawnedAll_ ? 1 : 0;
    case Shot::None:
      break;
  }
  return 0;
}

// Every member of every pool at once, on the road ahead of the car where the camera sees them.
void FxSim::SpawnEveryEffect() {
  auto* fx = manager_->Object().GetComponent<ParticlesManager>();
  PlayerVehicle* player = manager_->Player();
  // Returning here leaves spawnedAll_ false, so Render tries again on the next driving frame.
  if (!fx || !player) return;
  const float z0 = player->Object().Position().z + 8.f;
  int k = 0;
  // Hands out places on a grid five wide: x runs from -9 to 9 in steps of 4.5, and each full row
  // moves 3 further ahead. Number 7 is column 2 of row 1, so x is 0 and z is z0 + 3. The failed
  // call that ends each loop below also uses up a number, which leaves one gap between pools.
  auto at = [&] {
    const int n = k++;
    return Vector3(-9.f + 4.5f * static_cast<float>(n % 5), 0.5f, z0 + 3.f * static_cast<float>(n / 5));
  };
  // Each pool is drained by asking until it refuses. The loops end only because a Try call returns
  // false once the pool has nothing left to give.
  for (int p = 0; p < FX_POOL_COUNT; ++p) {
    const auto pool = static_cast<FxPool>(p);
    if (pool == FxPool::OneShotAudio) {
      while (fx->TryTakeSoundPlayer(at())) {
      }
    } else if (pool == FxPool::ExplosionDecal) {
      // Multiplying by (1, 0, 1) removes the grid's height of 0.5, and the decal is then placed at
      // 0.025, just above the zero level.
      while (fx->TrySpawnDecal(at() * Vector3(1, 0, 1) + Vector3(0, 0.025f, 0))) {
      }
    } else {
      while (fx->TryPlay(pool, at())) {
      }
    }
  }
  spawnedAll_ = true;
}

// The mix is measured before the early returns, so sound from scenes without a level manager
// counts too.
void FxSim::Render() {
  if (!world_) return;
  MeasureMix();
  if (manager_ && !world_->IsSceneLoaded(Management::SceneLoadManager::GAME_SCENE)) manager_ = nullptr;  // gone with a scene change
  if (!manager_) manager_ = world_->FindObjectOfType<Management::LevelManager>();
  if (!manager_ || shot_ == Shot::None) return;
  // The counter is the last condition, so it advances only on frames where the level is ready and
  // the effects are still to come. The effects are set out on the 120th such frame.
  if (shot_ == Shot::FullEffects && !spawnedAll_ && !manager_->InitializingLevel() &&
      ++drivingFrames_ >= FULL_EFFECTS_AFTER)
    SpawnEveryEffect();
  // Read after the spawn, so full-effects registers in the same frame.
  const int count = MomentCount();
  // A new occurrence restarts the count, so the delay runs from the latest explosion or pickup. A
  // crash differs: its count falls back to 0 after a retry while lastCount_ stays 1, so a second
  // crash does not restart it. A negative since_ is left alone until the first rise.
  if (count > lastCount_) {
    lastCount_ = count;
    since_ = 0;
  } else if (since_ >= 0) {
    ++since_;
  }
}

// Reads the live level manager, so it has to be called while the game scene exists. If none was
// ever found the result is empty, and the mix fields are left out as well.
std::string FxSim::JsonFields() const {
  if (!manager_) return "";
  const auto& stats = manager_->Stats();
  std::string s = ",\"score\":" + std::to_string(manager_->RunScore()) +
                  ",\"bestAttemptScore\":" + std::to_string(manager_->BestAttemptScore()) +
                  ",\"nudges\":" + std::to_string(stats.nudges) +
                  ",\"slowMotions\":" + std::to_string(stats.slowMotions) +
                  ",\"tyreBursts\":" + std::to_string(stats.tyreBursts) +
                  ",\"dropsSpawned\":" + std::to_string(stats.dropsSpawned) + ",\"effectsSpawned\":{";
  const auto* fx = manager_->Object().GetComponent<ParticlesManager>();
  // One key per pool, with a comma before each but the first. Pools are still listed, with 0, when
  // there is no particles manager.
  for (int i = 0; i < FX_POOL_COUNT; ++i)
    s += std::string(i ? "," : "") + "\"" + std::string(FxPoolName(static_cast<FxPool>(i))) +
         "\":" + std::to_string(fx ? fx->SpawnCount(static_cast<FxPool>(i)) : 0);
  s += "}";
  // Nothing was mixed without a loopback device, and this test also keeps the division below from
  // dividing by zero.
  if (mixSamples_ > 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, ",\"mixPeak\":%.4f,\"mixRms\":%.4f,\"mixClippedSamples\":%lld", mixPeak_,
                  std::sqrt(mixEnergy_ / static_cast<double>(mixSamples_)), mixClipped_);
    s += buf;
  }
  return s;
}

std::string FxSim::TextSummary() const {
  if (!manager_) return "";
  const auto& stats = manager_->Stats();
  std::string s = "score " + std::to_string(manager_->RunScore()) + " (best attempt " +
                  std::to_string(manager_->BestAttemptScore()) + "), " + std::to_string(stats.nudges) + " nudges, " +
                  std::to_string(stats.slowMotions) + " slow motions, " + std::to_string(stats.tyreBursts) +
                  " tyre bursts, " + std::to_string(stats.dropsSpawned) + " valuables dropped\neffects:";
  const auto* fx = manager_->Object().GetComponent<ParticlesManager>();
  for (int i = 0; i < FX_POOL_COUNT; ++i)
    s += " " + std::string(FxPoolName(static_cast<FxPool>(i))) + " " +
         std::to_string(fx ? fx->SpawnCount(static_cast<FxPool>(i)) : 0);
  s += "\n";
  // Comes after the level manager test, so --sound-levels prints nothing in a run that never
  // reached the game scene.
  if (soundLevels_) s += SoundLevels();
  if (mixSamples_ > 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "mix: peak %.3f (%.1f dBFS), RMS %.3f (%.1f dBFS), %lld clipped samples\n", mixPeak_,
                  Dbfs(mixPeak_), std::sqrt(mixEnergy_ / static_cast<double>(mixSamples_)),
                  Dbfs(std::sqrt(mixEnergy_ / static_cast<double>(mixSamples_))), mixClipped_);
    s += buf;
  }
  return s;
}

// Measures the sounds as generated, before any source volume or mixing, so it needs no audio
// device.
std::string FxSim::SoundLevels() {
  struct Sound {
    const char* name;
    std::vector<float> samples;
  };
  // All the sounds are generated and held in memory together before the first is measured.
  const Sound sounds[] = {
      {"crash", Synth::Crash()},           {"tyre burst", Synth::TyreBurst()},
      {"music", Music::LoopSamples()},     {"door roll", GarageSynth::DoorRoll()},
      {"reveal", GarageSynth::Reveal()},   {"rare reveal", GarageSynth::RareReveal()},
      {"drill 1", GarageSynth::Drill(0)},  {"drill 2", GarageSynth::Drill(1)},
      {"spray 1", GarageSynth::Spray(0)},  {"spray 2", GarageSynth::Spray(1)},
      {"ui tap", GarageSynth::Tap()},
      {"field hum", AbilitySounds::ShieldHum()},  {"field hit", AbilitySounds::ShieldHit()},
      {"magnet", AbilitySounds::MagnetPull()},    {"launch", AbilitySounds::RocketLaunch()},
      {"explode 1", AbilitySounds::Explosion(0)}, {"explode 2", AbilitySounds::Explosion(1)},
      {"box break", AbilitySounds::BoxBreak(0)},  {"box break2", AbilitySounds::BoxBreak(1)}};
  std::string s;
  for (const Sound& sound : sounds) {
    const Level l = Measure(sound.samples);
    char line[160];
    // The length is the sample count divided by the shared sample rate, so each sound in the table
    // must be generated at Synth::SAMPLE_RATE with one value per sample.
    std::snprintf(line, sizeof line, "%-12s peak %.3f (%.1f dBFS), RMS %.3f (%.1f dBFS), %.2f s\n", sound.name, l.peak,
                  Dbfs(l.peak), l.rms, Dbfs(l.rms),
                  static_cast<double>(sound.samples.size()) / static_cast<double>(Synth::SAMPLE_RATE));
    s += line;
  }
  return s;
}

}  // namespace Korvane::Sim
