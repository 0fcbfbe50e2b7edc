#include "apps/korvane-sim/DriveSim.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "apps/korvane-sim/LaneLookAhead.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/TouchScript.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "game/flow/LevelManager.h"
#include "game/road/Lane.h"
#include "game/road/ModuleManager.h"
#include "game/services/SceneLoadManager.h"
#include "game/vehicles/PlayerControls.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::Sim {
namespace {

constexpr int64_t LOOK_GESTURE_GAP = 6;  // frames between the bot's gestures, so a swipe lands first

bool SizeArg(const char* text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < 1 || v > 8192) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

// Plays like a person who swipes now and then: each gesture is a finger down, a few frames of
// movement well past the swipe threshold, and the finger up. Its draws come from its own generator
// (seeded from the run's seed), so the game's shared generator sees only the game.
struct DriveSim::Bot {
  uint32_t state;
  int64_t nextGesture = 150;
  int step = -1;  // frame within the current gesture; -1 when none
  Vector2 start{0}, move{0};

  explicit Bot(uint64_t seed) : state(static_cast<uint32_t>(seed * 2654435761u) | 1u) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
};

// Ends the drive while its world still exists: the physics world and the input system it made must
// leave the world before the world itself goes, and the world outlives the sim's own objects.
class DriveSim::Host : public Component {
 public:
  DriveSim* drive = nullptr;
  void OnDestroy() override {
    if (drive) drive->End();
  }
};

KORVANE_SIM_PART(DriveSim, 20);

DriveSim::DriveSim(SimRegistry& registry) { registry.AddUsage("[--bot] [--input FILE] [--record FILE] [--trace FILE]"); }

DriveSim::~DriveSim() {
  if (world_) End();
}

void DriveSim::Prescan(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--width") == 0)
      SizeArg(argv[i + 1], width_);
    else if (std::strcmp(argv[i], "--height") == 0)
      SizeArg(argv[i + 1], height_);
    else if (std::strcmp(argv[i], "--seed") == 0)
      seed_ = std::strtoull(argv[i + 1], nullptr, 10);

  }
}

bool DriveSim::ParseArg(int argc, char** argv, int& i) {
  const std::string a = argv[i];
  if (a == "--bot") {
    bot_ = true;
    return true;
  }
  if (a != "--input" && a != "--record" && a != "--trace") return false;
  if (i + 1 >= argc) {
    std::fprintf(stderr, "%s needs a file\n", a.c_str());
    std::exit(2);
  }
  (a == "--input" ? inputPath_ : a == "--record" ? recordPath_ : tracePath_) = argv[++i];
  return true;
}

bool DriveSim::Begin(World& world) {
  world_ = &world;
  // The host comes first: whichever step below fails, the world still ends the drive before it goes.
  world.CreateObject("DriveSim")->AddComponent<Host>()->drive = this;
  Screen::SetSize(width_, height_);
  if (!PhysicsWorld::Of(world)) physics_ = std::make_unique<PhysicsWorld>(world);
  input_ = std::make_unique<InputSystem>();
  world.AddSystem(input_.get());
  if (!inputPath_.empty()) {
    std::vector<TouchRecord> records;
    std::string error;
    if (!TouchScript::Load(inputPath_, records, error)) {
      std::fprintf(stderr, "korvane-sim: --input %s\n", error.c_str());
      return false;
    }
    player_ = std::make_unique<TouchPlayer>(world, *input_, std::move(records));
  }
  if (!recordPath_.empty()) recorder_ = std::make_unique<TouchRecorder>(world);
  if (!tracePath_.empty()) {
    trace_ = std::fopen(tracePath_.c_str(), "wb");
    if (!trace_) {
      std::fprintf(stderr, "korvane-sim: cannot write the trace to %s\n", tracePath_.c_str());
      return false;
    }
  }
  if (bot_) botState_ = std::make_unique<Bot>(seed_);
  world.AddSystem(this);
  return true;
}

void DriveSim::End() {
  if (!world_) return;
  threshold_ = SwipeThresholdPixels();
  if (recorder_) {
    std::string error;
    if (!recorder_->Save(recordPath_, &error)) std::fprintf(stderr, "korvane-sim: --record: %s\n", error.c_str());
  }
  if (trace_) std::fclose(trace_);
  trace_ = nullptr;
  recorder_.reset();
  player_.reset();
  world_->RemoveSystem(this);
  world_->RemoveSystem(input_.get());
  physics_.reset();
  input_.reset();
  world_ = nullptr;
}

float DriveSim::SwipeThresholdPixels() const {
  const PlayerControls* controls = world_ ? world_->FindObjectOfType<PlayerControls>(true) : nullptr;
  if (!controls) return 0.f;
  const float perPixel = controls->ScreenMovementToWorld(Vector2(1, 0)).x;
  return perPixel > 0.f ? PlayerControls::SWIPE_WORLD_DISTANCE / perPixel : 0.f;
}

void DriveSim::Render() {
  // The game scene comes and goes with scene changes: what it held goes with it.
  if (manager_ && !world_->IsSceneLoaded(Management::SceneLoadManager::GAME_SCENE)) manager_ = nullptr, watched_ = nullptr;
  if (!manager_) manager_ = world_->FindObjectOfType<Management::LevelManager>();
  Track();
  WriteTrace();
  if (!botState_ || !manager_) return;
  Bot& bot = *botState_;
  PlayerVehicle* car = manager_->Player();
  const int64_t next = Time::FrameCount() + 1;  // what is injected now arrives in that frame
  // The results are played through their buttons by the interface part (InterfaceSim).
  if (bot.step < 0) {
    if (!car || car->Crashed() || manager_->InitializingLevel() || next < bot.nextGesture) return;
    // Looking ahead along the lanes: around blocks and vehicles, towards valuables, over the rest.
    const auto* modules = manager_->Object().GetComponent<ModuleManager>();
    const LaneMove move = modules ? LaneLookAhead::Choose(*car, *modules) : LaneMove::Stay;
    if (move == LaneMove::Stay) return;
    // A swipe well past the threshold: twice it per frame, over three frames (found only when the bot
    // swipes: the search for the controls walks every component).
    const float px = std::max(8.f, 2.f * SwipeThresholdPixels());
    const int side = move == LaneMove::Left ? -1 : move == LaneMove::Right ? 1 : 0;
    bot.start = Vector2(static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.3f);
    bot.move = side == 0 ? Vector2(0, px * 1.5f) : Vector2(static_cast<float>(side) * px, 0);
    bot.step = 0;
    bot.nextGesture = next + LOOK_GESTURE_GAP;
  }
  const Vector2 at = bot.start + bot.move * static_cast<float>(std::min(bot.step, 3));
  if (bot.step == 0)
    input_->InjectBegan(0, at);
  else if (bot.step <= 3)
    input_->InjectMoved(0, at);
  else
    input_->InjectEnded(0, at);
  bot.step = bot.step >= 4 ? -1 : bot.step + 1;
}

void DriveSim::Track() {
  PlayerVehicle* car = manager_ ? manager_->Player() : nullptr;
  if (!car) return;
  if (car != watched_) {
    // A retry may take the car out and put it back within one frame: its spawns mark the attempts.
    watched_ = car;
    car->OnVehicleSpawnEvent.Add([this] { BeginAttempt(); });
    if (car->IsActive()) BeginAttempt();
  }
  if (!inAttempt_) return;
  if (!wasCrashed_) attemptDistance_ = std::max(attemptDistance_, car->Object().Position().z - attemptStartZ_);
  if (car->Crashed() && !wasCrashed_) {
    ++crashes_;
    wasCrashed_ = true;
  }
  bestAttemptDistance_ = std::max(bestAttemptDistance_, attemptDistance_);
  maxSpeed_ = std::max(maxSpeed_, car->Speed());
  const float z = car->Object().Position().z;
  if (car->IsActive() && !car->Crashed() && !manager_->InitializingLevel() && Time::TimeScale() > 0) {
    stillFrames_ = z > lastZ_ ? 0 : stillFrames_ + 1;
    if (stillFrames_ == STALL_FRAMES) {
      ++stalls_;
      Log::Error("korvane-sim: the car stopped driving at z " + std::to_string(z) + " in frame " +
                 std::to_string(Time::FrameCount()));
    }
  } else {
    stillFrames_ = 0;
  }
  lastZ_ = z;
}

void DriveSim::BeginAttempt() {
  distance_ += attemptDistance_;
  attemptDistance_ = 0;
  attemptStartZ_ = watched_ ? watched_->Object().Position().z : 0.f;
  wasCrashed_ = false;
  inAttempt_ = true;
  stillFrames_ = 0;
  lastZ_ = attemptStartZ_;
  ++attempts_;
}

void DriveSim::WriteTrace() {
  if (!trace_) return;
  PlayerVehicle* car = manager_ ? manager_->Player() : nullptr;
  char line[384];
  int n;
  if (!car) {
    n = std::snprintf(line, sizeof line, "{\"frame\":%lld}\n", static_cast<long long>(Time::FrameCount()));
  } else {
    const Vector3 p = car->Object().Position();
    n = std::snprintf(
        line, sizeof line,
        "{\"frame\":%lld,\"x\":%.4f,\"y\":%.4f,\"z\":%.4f,\"lane\":%d,\"speed\":%.4f,\"targetSpeed\":%.4f,"
        "\"turning\":%s,\"jumping\":%s,\"crashed\":%s,\"phase\":%d}\n",
        static_cast<long long>(Time::FrameCount()), p.x, p.y, p.z, car->Lane() ? car->Lane()->Number() : 0,
        car->Speed(), car->TargetSpeed(), car->IsTurning() ? "true" : "false", car->IsJumping() ? "true" : "false",
        car->Crashed() ? "true" : "false", manager_->CurrentPhaseIndex());
  }
  if (n > 0) std::fwrite(line, 1, static_cast<size_t>(std::min<int>(n, sizeof line - 1)), trace_);
}

std::string DriveSim::JsonFields() const {
  char buf[320];
  const float threshold = world_ ? SwipeThresholdPixels() : threshold_;
  std::snprintf(buf, sizeof buf,
                ",\"distance\":%.2f,\"bestAttemptDistance\":%.2f,\"attempts\":%d,\"crashes\":%d,\"maxSpeed\":%.2f,"
                "\"swipeThresholdPixels\":%.2f,\"screen\":[%d,%d],\"carStalls\":%d",
                distance_ + attemptDistance_, bestAttemptDistance_, attempts_, crashes_, maxSpeed_, threshold, width_,
                height_, stalls_);
  return buf;
}

std::string DriveSim::TextSummary() const {
  char buf[256];
  std::snprintf(buf, sizeof buf, "driven %.1f m in %d attempts (best %.1f m), %d crashes, top speed %.1f m/s\n",
                distance_ + attemptDistance_, attempts_, bestAttemptDistance_, crashes_, maxSpeed_);
  return buf;
}

}  // namespace Korvane::Sim
