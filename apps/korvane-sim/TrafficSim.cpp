/*
 * Tallies a run's vehicles and tells the screenshot when the chosen scene is in view. Begin joins
 * the world and subscribes to crashes; each Render forgets the old scene if it went, tries to
 * attach to the current one, then samples the counters and tests the view. Spawn, despawn and
 * crash events add to the tallies in between, and JsonFields and TextSummary print them. End
 * unsubscribes through the stored vehicle pointers, so it has to run while those vehicles still
 * exist.
 */
#include "apps/korvane-sim/TrafficSim.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/scene/SceneObject.h"
#include "game/services/SceneLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/level/Level.h"
#include "game/road/Lane.h"
#include "game/vehicles/ChaseVehicle.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/TrafficVehicle.h"
#include "game/vehicles/Train.h"
#include "game/vehicles/VehicleManager.h"

namespace Korvane::Sim {
namespace {

// What counts as "in view" for the screenshots: ahead of the car, within these metres.
constexpr float TRAFFIC_VIEW_FROM = 6.f, TRAFFIC_VIEW_TO = 110.f;
// The least number of vehicles between TRAFFIC_VIEW_FROM and TRAFFIC_VIEW_TO; DENSE_NEAR of them
// must also be closer than NEAR_VIEW_TO.
constexpr int DENSE_TRAFFIC = 6;
constexpr float NEAR_VIEW_TO = 60.f;
constexpr int DENSE_NEAR = 4;
constexpr float BLOCK_VIEW_FROM = 20.f, BLOCK_VIEW_TO = 48.f;
constexpr float TRAIN_VIEW_FROM = 30.f, TRAIN_VIEW_TO = 85.f;
constexpr float TRAIN_ON_ROAD_X = 14.f;
constexpr float AHEAD_FROM = 0.f, AHEAD_TO = 100.f;  // the stretch of road ahead whose traffic is counted

// Counts from the vehicles themselves, so the result can be held against the manager's own
// counters. A null pool counts as empty.
template <class T>
int CountActive(const Pool<T>* pool) {
  int n = 0;
  if (pool)
    for (const T* v : *pool) n += v->IsActive() ? 1 : 0;
  return n;
}

template <class T, class F>
void ForEachActive(const Pool<T>* pool, F f) {
  if (!pool) return;
  for (T* v : *pool)
    if (v->IsActive()) f(*v);
}

}  // namespace

// Ends the counting while the world still exists: the world goes before the sim's own objects.
class TrafficSim::Host : public Component {
 public:
  TrafficSim* sim = nullptr;
  void OnDestroy() override {
    if (sim) sim->End();
  }
};

KORVANE_SIM_PART(TrafficSim, 50);

// Does nothing when the Host has already ended the counting, since End leaves world_ null.
TrafficSim::~TrafficSim() { End(); }

// Choosing a moment only stores which shot is wanted; the registry gets a second function that
// reports when the scene has been in view long enough.
TrafficSim::TrafficSim(SimRegistry& registry) {
  auto moment = [&](const char* name, Shot shot) {
    registry.AddShotMoment({name, [this, shot] { shot_ = shot; }, [this] { return ShotReady(); }});
  };
  moment("traffic", Shot::Traffic);
  moment("police", Shot::Police);
  moment("train", Shot::Train);
  moment("showcase", Shot::Showcase);
}

bool TrafficSim::Begin(World& world) {
  world_ = &world;
  world.AddSystem(this);
  crashToken_ = RoadVehicle::OnRoadVehicleCrashedEvent().Add(this, &TrafficSim::OnCrash);
  world.CreateObject("TrafficSim")->AddComponent<Host>()->sim = this;
  return true;
}

// May be called more than once: world_ is the guard, set in Begin and cleared last. The tallies
// are left as they are, for the reports.
void TrafficSim::End() {
  if (!world_) return;
  RoadVehicle::OnRoadVehicleCrashedEvent().Remove(crashToken_);
  // Each token belongs to its own vehicle's event, so the list has to be walked before it is
  // cleared.
  for (const Subscription& s : subscriptions_) s.vehicle->OnVehicleSpawnEvent.Remove(s.token);
  if (player_) {
    player_->OnVehicleDespawnEvent.Remove(playerToken_);
    player_->OnVehicleSpawnEvent.Remove(spawnToken_);
  }
  player_ = nullptr;
  subscriptions_.clear();
  world_->RemoveSystem(this);
  world_ = nullptr;
}

// Once the pools exist: every pooled vehicle tells us when it goes out, so a vehicle taken back and
// sent out again in one frame still counts twice.
void TrafficSim::Attach() {
  // Every early return below leaves attached_ false, so Render tries again next frame until the
  // level manager, its level and the vehicle manager are all there. Once set, it keeps the pools
  // from being subscribed to twice.
  if (attached_) return;
  if (!manager_) manager_ = world_->FindObjectOfType<Management::LevelManager>();
  if (!manager_ || !manager_->Level()) return;
  vehicles_ = manager_->Object().GetComponent<Management::VehicleManager>();
  if (!vehicles_) return;
  attached_ = true;
  if ((player_ = manager_->Player())) {
    playerToken_ = player_->OnVehicleDespawnEvent.Add(this, &TrafficSim::OnPlayerDespawn);
    spawnToken_ = player_->OnVehicleSpawnEvent.Add(this, &TrafficSim::OnPlayerSpawn);
  }
  auto watch = [this](Vehicle* v, auto counted) { subscriptions_.push_back({v, v->OnVehicleSpawnEvent.Add(counted)}); };
  // The lane is read when the vehicle spawns, not here, because a pooled vehicle can be given
  // another lane each time it goes out. One without a lane counts as main traffic.
  if (auto* pool = vehicles_->TrafficPool())
    for (TrafficVehicle* v : *pool) watch(v, [this, v] { ++spawned_[v->Lane() && v->Lane()->Crossing() ? 1 : 0]; });
  if (auto* pool = vehicles_->ChasePool())
    for (ChaseVehicle* v : *pool) watch(v, [this] { ++spawned_[2]; });
  if (auto* pool = vehicles_->TrainPool())
    for (Train* v : *pool) watch(v, [this] { ++spawned_[3]; });
}

// The event is shared by all road vehicles, so the player's car arrives here too. It is counted
// apart, and only when its crash cause is a vehicle.
void TrafficSim::OnCrash(RoadVehicle* vehicle) {
  if (!vehicle) return;
  if (!vehicle->IsPlayerVehicle()) {
    ++trafficCrashes_;
    return;
  }
  // The car says what crashed it.
  if (vehicle->GetCrashCause().kind == CrashCause::Kind::Vehicle) ++playerCrashesWithVehicles_;
}

// Adds the manager's counters and the vehicles really out, so the sum stays at zero only if both
// are back to nothing. A vehicle left out and still counted adds 2.
void TrafficSim::OnPlayerDespawn() {
  if (!vehicles_) return;
  ++retries_;
  leftAfterRetry_ += vehicles_->ActiveTrafficCount() + vehicles_->ActiveChaseVehicleCount() +
                     vehicles_->ActiveTrainCount() + CountActive(vehicles_->TrafficPool()) +
                     CountActive(vehicles_->ChasePool()) + CountActive(vehicles_->TrainPool());
}

// Starts a new attempt at stage 0 and takes the current phase change count as its baseline;
// otherwise changes made before the spawn would move the new attempt on to stage 1 at once.
void TrafficSim::OnPlayerSpawn() {
  stage_ = 0;
  seenPhaseChanges_ = manager_->PhaseChangeCount();
}

void TrafficSim::CheckCounters() {
  const int traffic = CountActive(vehicles_->TrafficPool());
  const int chase = CountActive(vehicles_->ChasePool());
  const int trains = CountActive(vehicles_->TrainPool());
  // Adds one per frame at most, however many of the three counters are off and by however much.
  if (traffic != vehicles_->ActiveTrafficCount() || chase != vehicles_->ActiveChaseVehicleCount() ||
      trains != vehicles_->ActiveTrainCount())
    ++counterMismatchFrames_;
  maxActiveTraffic_ = std::max(maxActiveTraffic_, vehicles_->ActiveTrafficCount());
  maxActiveChase_ = std::max(maxActiveChase_, vehicles_->ActiveChaseVehicleCount());
  maxActiveTrains_ = std::max(maxActiveTrains_, vehicles_->ActiveTrainCount());

  const PlayerVehicle* player = manager_->Player();
  const bool playerActive = player && player->IsActive();
  const int phase = manager_->CurrentPhaseIndex();
  // The range check guards the arrays: a negative index or a phase from MAX_PHASES on is not
  // sampled.
  if (playerActive && !manager_->InitializingLevel() && phase >= 0 && phase < MAX_PHASES) {
    phaseActiveSum_[static_cast<size_t>(phase)] += vehicles_->ActiveTrafficCount();
    ++phaseFrames_[static_cast<size_t>(phase)];
  }
  // Stages count from where the attempt began, not from the level's first phase: an attempt that
  // starts in phase 3 is at stage 0 there and at stage 1 once phase 4 begins.
  if (manager_->PhaseChangeCount() != seenPhaseChanges_) {
    seenPhaseChanges_ = manager_->PhaseChangeCount();
    ++stage_;
  }
  // Frames after a crash are left out, so the wait for a retry does not weigh on the mean.
  if (playerActive && !player->Crashed() && !manager_->InitializingLevel() && stage_ < MAX_PHASES) {
    const float z = player->Object().Position().z;
    int ahead = 0;
    ForEachActive(vehicles_->TrafficPool(), [&](const TrafficVehicle& v) {
      const float dz = v.Object().Position().z - z;
      if (v.Lane() && !v.Lane()->Crossing() && dz >= AHEAD_FROM && dz <= AHEAD_TO) ++ahead;
    });
    // A frame with nobody ahead still counts as a frame, which is what pulls the mean down on an
    // empty road.
    stageAheadSum_[static_cast<size_t>(stage_)] += ahead;
    ++stageFrames_[static_cast<size_t>(stage_)];
  }
}

bool TrafficSim::InView() const {
  const PlayerVehicle* player = manager_->Player();
  if (!player || !player->IsActive() || player->Crashed() || manager_->InitializingLevel()) return false;
  // The showcase is exempt because its vehicles are placed by hand and InView only asks whether
  // that has been done.
  if (shot_ != Shot::Showcase && player->IsTurningOrJumping()) return false;
  const Vector3 p = player->Object().Position();
  switch (shot_) {
    case Shot::Traffic: {
      int ahead = 0, near = 0, towards = 0, along = 0;
      ForEachActive(vehicles_->TrafficPool(), [&](const TrafficVehicle& v) {
        const float dz = v.Object().Position().z - p.z;
        if (!v.Lane() || v.Lane()->Crossing() || v.Crashed() || dz < TRAFFIC_VIEW_FROM || dz > TRAFFIC_VIEW_TO) return;
        ++ahead;
        if (dz < NEAR_VIEW_TO) ++near;
        (v.DriveDirection() == Flow::Negative ? towards : along) += 1;
      });
      // All four conditions must hold at once: six vehicles with four near, but five towards and
      // one along, is not two-way enough.
      return ahead >= DENSE_TRAFFIC && near >= DENSE_NEAR && towards >= 2 && along >= 2;
    }
    case Shot::Police: {
      bool found = false;
      ForEachActive(vehicles_->ChasePool(), [&](const ChaseVehicle& v) {
        const float dz = v.Object().Position().z - p.z;
        if (!v.Crashed() && v.driveState == DriveState::Stop && v.Speed() < 0.5f && dz > BLOCK_VIEW_FROM &&
            dz < BLOCK_VIEW_TO)
          found = true;
      });
      return found;
    }
    case Shot::Train: {
      bool found = false;
      ForEachActive(vehicles_->TrainPool(), [&](const Train& t) {
        const Vector3 q = t.Object().Position();
        // The train's middle must lie within 14 of x = 0 on either side, and between 30 and 85
        // ahead of the car.
        if (std::fabs(q.x) < TRAIN_ON_ROAD_X && q.z - p.z > TRAIN_VIEW_FROM && q.z - p.z < TRAIN_VIEW_TO) found = true;
      });
      return found;
    }
    case Shot::Showcase:
      return shown_;
    case Shot::None:
      break;
  }
  return false;
}

// One of each model standing ahead of the car, in the way each would meet it: cars both ways in the
// lanes, a police car across the road and a train beyond it.
void TrafficSim::Showcase() {
  // Render calls this only with an active player and a level that has finished initializing, so
  // the player pointer is used unchecked; the pools are checked one by one.
  auto& lanes = Management::LevelManager::Lanes();
  const Vector3 p = manager_->Player()->Object().Position();
  struct Placement {
    const char* model;
    int lane;
    float ahead;
    bool towards;
  };
  static constexpr Placement CARS[] = {{"TrafficHatchback", 1, 26.f, true}, {"TrafficSaloon", 2, 19.f, false},
                                       {"TrafficVan", 4, 24.f, false},      {"TrafficLorry", 5, 36.f, true},
                                       {"TrafficSaloon", 2, 44.f, true},    {"TrafficHatchback", 4, 50.f, false}};
  if (auto* pool = vehicles_->TrafficPool())
    for (const Placement& c : CARS)
      for (TrafficVehicle* v : *pool) {
        // Takes the first idle vehicle of the wanted model, so vehicles already out are not moved.
        // If the pool has none, that place stays empty.
        if (v->IsActive() || !v->Template() || v->Template()->Name() != c.model) continue;
        // Placements number lanes from 1, the array from 0: the van's lane 4 is lanes[3].
        Lane& lane = lanes[static_cast<size_t>(c.lane - 1)];
        // The lane goes in before Spawn because the spawn callback set up in Attach reads it to
        // tell main traffic from junction traffic.
        v->SetLane(&lane, 0.f, c.towards ? Flow::Negative : Flow::Positive);
        v->Spawn(Vector3(lane.spawnPosition.x, 0, p.z + c.ahead), Math::Euler(0, c.towards ? 180.f : 0.f, 0));
        break;
      }
  if (auto* pool = vehicles_->ChasePool())
    if (ChaseVehicle* v = (*pool)[0]) {
      v->stopAtJunctionCrossing = false;
      v->SetLane(nullptr, 0.f, Flow::Negative);
      v->Spawn(Vector3(-1.5f, 0, p.z + 62.f), Math::Euler(0, -90.f, 0));
    }
  if (auto* pool = vehicles_->TrainPool())
    if (Train* t = (*pool)[0]) {
      t->SetLane(nullptr, 0.f, Flow::Positive);
      t->Spawn(Vector3(4.f, 0, p.z + 84.f), Math::Euler(0, 90.f, 0));
    }
  // Set even when some places stayed empty, so the setting out is done once and not on every
  // frame.
  shown_ = true;
}

void TrafficSim::Render() {
  // Has to come before Attach, which would otherwise return early and leave the old pointers in
  // use. The subscriptions are dropped without removing their tokens, since the vehicles holding
  // the events are gone.
  if (attached_ && !world_->IsSceneLoaded(Management::SceneLoadManager::GAME_SCENE)) {
    // The game scene went with a scene change, and its vehicles with their events.
    attached_ = false;
    manager_ = nullptr;
    vehicles_ = nullptr;
    player_ = nullptr;
    subscriptions_.clear();
  }
  Attach();
  if (!attached_) return;
  CheckCounters();
  if (shot_ == Shot::Showcase && !shown_ && manager_->Player() && manager_->Player()->IsActive() &&
      !manager_->InitializingLevel())
    Showcase();
  // Counts frames in a row: one frame out of view starts again from 0, and ShotReady waits for
  // READY_FRAMES of them.
  if (ShotRequested()) readyFrames_ = InView() ? readyFrames_ + 1 : 0;
}

// Returns a piece of a JSON object, not a whole one: it opens with a comma, to follow fields
// already written.
std::string TrafficSim::JsonFields() const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                ",\"vehiclesSpawned\":{\"mainTraffic\":%d,\"junction\":%d,\"chase\":%d,\"train\":%d},"
                "\"trafficCrashes\":%d,\"playerCrashesWithVehicles\":%d,\"maxActiveVehicles\":{\"traffic\":%d,"
                "\"chase\":%d,\"train\":%d},\"counterMismatchFrames\":%d,\"retries\":%d,\"vehiclesLeftAfterRetry\":%d",
                spawned_[0], spawned_[1], spawned_[2], spawned_[3], trafficCrashes_, playerCrashesWithVehicles_,
                maxActiveTraffic_, maxActiveChase_, maxActiveTrains_, counterMismatchFrames_, retries_,
                leftAfterRetry_);
  std::string s = buf;
  s += ",\"meanActiveTrafficByPhase\":[";
  const Level* level = manager_ ? manager_->Level() : nullptr;
  // Without a level there are no phases, so the loop that uses the level pointer does not run; a
  // level with more phases than the arrays hold is cut at MAX_PHASES.
  const int phases = level ? std::min(level->PhaseCount(), MAX_PHASES) : 0;
  for (int i = 0; i < phases; ++i) {
    const auto k = static_cast<size_t>(i);
    // A phase never sampled gives 0 rather than a division by zero. Seconds are frames over 60: 90
    // frames with a sum of 270 print as 1.5 seconds and a mean of 3.00.
    const double mean = phaseFrames_[k] ? phaseActiveSum_[k] / phaseFrames_[k] : 0.0;
    std::snprintf(buf, sizeof buf, "%s{\"phase\":\"%s\",\"seconds\":%.1f,\"meanActive\":%.2f}", i ? "," : "",
                  level->GetPhase(i)->name.c_str(), phaseFrames_[k] / 60.0, mean);
    s += buf;
  }
  s += "],\"meanTrafficAheadByPhaseOfAttempt\":[";
  // Ends at the first stage without frames, so the division below always has a divisor above zero.
  for (int i = 0; i < MAX_PHASES && stageFrames_[static_cast<size_t>(i)] > 0; ++i) {
    const auto k = static_cast<size_t>(i);
    std::snprintf(buf, sizeof buf, "%s{\"phaseOfAttempt\":%d,\"seconds\":%.1f,\"meanAhead\":%.2f}", i ? "," : "", i,
                  stageFrames_[k] / 60.0, stageAheadSum_[k] / stageFrames_[k]);
    s += buf;
  }
  return s + "]";
}

// Gives the run's totals on one line; the means per phase and per stage appear only in the JSON.
std::string TrafficSim::TextSummary() const {
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "vehicles spawned: %d main traffic, %d junction, %d chase, %d trains; %d traffic crashes, %d player "
                "crashes with vehicles; counters off in %d frames, %d left after %d retries\n",
                spawned_[0], spawned_[1], spawned_[2], spawned_[3], trafficCrashes_, playerCrashesWithVehicles_,
                counterMismatchFrames_, leftAfterRetry_, retries_);
  return buf;
}

}  // namespace Korvane::Sim
