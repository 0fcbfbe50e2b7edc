// korvane-sim's abilities part: with --bot, a tap on the road when the rocket launcher is loaded
// and traffic is ahead in the car's lane (injected through the touch stream, as a thumb would);
// the summary's ability counts; and the --shot-when moments of the abilities at work and of the
// cargo truck shedding its crates.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "apps/korvane-sim/SimRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/services/SceneLoadManager.h"
#include "game/abilities/Ability.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/ForceField.h"
#include "game/abilities/IRocketListener.h"
#include "game/abilities/Magnet.h"
#include "game/abilities/Rocket.h"
#include "game/abilities/RocketProjectile.h"
#include "game/core/LayerMaskCache.h"
#include "game/flow/LevelManager.h"
#include "game/laneobjects/Obstacle.h"
#include "game/laneobjects/ObstacleSpawner.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/laneobjects/Pickup.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/TrafficVehicle.h"

namespace Korvane::Sim {
namespace {

constexpr float TAP_MIN_AHEAD = 12.f, TAP_MAX_AHEAD = 70.f;  // traffic worth a rocket, near enough to see it burst
constexpr int TAP_GAP_FRAMES = 20;
constexpr float SHOT_HIT_NEAR = 8.f, SHOT_HIT_FAR = 40.f;  // ahead of the car: in the frame and big
constexpr int SHOT_HIT_FRAMES = 5;  // after the hit: the fireball swelling, the flash still on
constexpr float SHOT_PULL_NEAR = 4.f;  // a valuable nearer than this is as good as collected
constexpr float SHOT_TRUCK_NEAR = 20.f, SHOT_TRUCK_FAR = 70.f;  // room for a box before the car
constexpr int SHOT_BREAK_FRAMES = 6;  // after a box breaks: its planks in the air
constexpr int TAP_FINGER = 1;  // apart from the swipes' finger
constexpr int KINDS = 3;
constexpr const char* KIND_NAMES[KINDS] = {"ForceField", "Magnet", "Rocket"};

int KindOf(const Ability* a) {
  if (dynamic_cast<const ForceField*>(a)) return 0;
  if (dynamic_cast<const Magnet*>(a)) return 1;
  if (dynamic_cast<const Rocket*>(a)) return 2;
  return -1;
}

}  // namespace

class AbilitySim : public FrameSystem, public SimPart {
 public:
  enum class Shot { None, ForceField, Magnet, Rocket, RocketHit, Boxes, BoxBreak };

  explicit AbilitySim(SimRegistry& registry) {
    auto moment = [&](const char* name, Shot shot) {
      registry.AddShotMoment({name, [this, shot] { shot_ = shot; }, [this] { return ShotReady(); }});
    };
    moment("force-field", Shot::ForceField);
    moment("magnet", Shot::Magnet);
    moment("rocket", Shot::Rocket);
    moment("rocket-hit", Shot::RocketHit);
    moment("boxes", Shot::Boxes);
    moment("box-break", Shot::BoxBreak);
  }
  ~AbilitySim() override { End(); }

  void Prescan(int argc, char** argv) override {
    // The benchmark is a bot's drive too.
    for (int i = 1; i < argc; ++i)
      if (std::strcmp(argv[i], "--bot") == 0 || std::strcmp(argv[i], "--bench") == 0) bot_ = true;
  }

  bool Begin(World& world) override {
    world_ = &world;
    world.AddSystem(this);
    rocketToken_ = RocketProjectile::OnRocketHitEvent().Add([this](Vector3 at) {
      ++rocketHits_;
      // Near enough for the blast to read on the screen.
      const PlayerVehicle* car = manager_ ? manager_->Player() : nullptr;
      const float ahead = car ? at.z - car->Object().Position().z : -1.f;
      if (ahead > SHOT_HIT_NEAR && ahead < SHOT_HIT_FAR) lastRocketHitFrame_ = Time::FrameCount();
    });
    barrierToken_ = ForceField::OnBarrierHitEvent().Add([this](bool first) {
      if (first) ++forceFieldHits_;
    });
    boxToken_ = Obstacle::OnDropObstacleHitVehicle().Add([this](bool, Obstacle* box) {
      ++boxesHit_;
      // Just ahead of the car, where the planks fly into view.
      const PlayerVehicle* car = manager_ ? manager_->Player() : nullptr;
      const float ahead = car && box ? box->Object().Position().z - car->Object().Position().z : -10.f;
      if (ahead > 0.f && ahead < SHOT_HIT_FAR) lastBreakFrame_ = Time::FrameCount();
    });
    world.CreateObject("AbilitySim")->AddComponent<Host>()->sim = this;
    return true;
  }

  void End() {
    if (!world_) return;
    RocketProjectile::OnRocketHitEvent().Remove(rocketToken_);
    ForceField::OnBarrierHitEvent().Remove(barrierToken_);
    Obstacle::OnDropObstacleHitVehicle().Remove(boxToken_);
    CountBoxes();
    world_->RemoveSystem(this);
    world_ = nullptr;
  }

  void Render() override {
    if (!world_) return;
    if (manager_ && !world_->IsSceneLoaded(Management::SceneLoadManager::GAME_SCENE)) {
      // The game scene went with a scene change, and its abilities with it.
      manager_ = nullptr;
      abilities_ = nullptr;
      std::fill(wasRunning_.begin(), wasRunning_.end(), false);
    }
    if (!manager_) manager_ = world_->FindObjectOfType<Management::LevelManager>();
    if (!abilities_ && manager_) abilities_ = manager_->Object().GetComponent<AbilityManager>();
    if (!abilities_) return;
    Track();
    if (bot_) TapCheck();
  }

  std::string JsonFields() const override {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  ",\"abilitiesUsed\":{\"%s\":%d,\"%s\":%d,\"%s\":%d},\"rocketHits\":%d,\"forceFieldHits\":%d,"
                  "\"magnetPulls\":%d,\"boxesDropped\":%d,\"boxesHit\":%d",
                  KIND_NAMES[0], used_[0], KIND_NAMES[1], used_[1], KIND_NAMES[2], used_[2], rocketHits_,
                  forceFieldHits_, MagnetPulls(), BoxesDropped(), boxesHit_);
    return buf;
  }

  std::string TextSummary() const override {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "abilities used: %d force field, %d magnet, %d rocket; %d rocket hits, %d knocked out by the field, "
                  "%d valuables pulled; %d boxes dropped, %d broken\n",
                  used_[0], used_[1], used_[2], rocketHits_, forceFieldHits_, MagnetPulls(), BoxesDropped(), boxesHit_);
    return buf;
  }

 private:
  // Ends the counting while the world still exists: the world goes before the sim's own objects.
  class Host : public Component {
   public:
    AbilitySim* sim = nullptr;
    void OnDestroy() override {
      if (sim) sim->End();
    }
  };

  // A run starts when an ability turns to running; a magnet's pulls are taken as it ends.
  void Track() {
    const std::vector<Ability*>& list = abilities_->Abilities();
    for (size_t i = 0; i < list.size() && i < wasRunning_.size(); ++i) {
      const Ability* a = list[i];
      const int kind = KindOf(a);
      if (a->Running() && !wasRunning_[i] && kind >= 0) ++used_[kind];
      if (!a->Running() && wasRunning_[i])
        if (const auto* m = dynamic_cast<const Magnet*>(a)) finishedPulls_ += m->PullCount();
      wasRunning_[i] = a->Running();
    }
  }

  int MagnetPulls() const {
    int n = finishedPulls_;
    if (abilities_)
      for (size_t i = 0; i < abilities_->Abilities().size() && i < wasRunning_.size(); ++i)
        if (const auto* m = dynamic_cast<const Magnet*>(abilities_->Abilities()[i]); m && wasRunning_[i])
          n += m->PullCount();
    return n;
  }

  void CountBoxes() {
    if (!world_) return;
    std::vector<ObstacleSpawner*> spawners;
    world_->FindObjectsOfType(spawners, true);
    int n = 0;
    for (const ObstacleSpawner* s : spawners) n += s->DropCount();
    boxesDropped_ = n;
  }
  int BoxesDropped() const {
    if (!world_) return boxesDropped_;
    const_cast<AbilitySim*>(this)->CountBoxes();
    return boxesDropped_;
  }

  const Rocket* ReadyRocket() const {
    const auto* rocket = dynamic_cast<const Rocket*>(abilities_->Target());
    return rocket && rocket->IsReady() ? rocket : nullptr;
  }

  // What the rocket would meet first along the car's lane.
  bool TrafficAhead(const PlayerVehicle& car) const {
    const Vector3 from = car.Object().Position() + Vector3(0, 1.f, TAP_MIN_AHEAD);
    RaycastHit hit;
    if (!Physics::Raycast(from, Vector3(0, 0, 1), hit, TAP_MAX_AHEAD - TAP_MIN_AHEAD,
                          LayerMaskCache::VehicleMask() | LayerMaskCache::ObstacleMask(), QueryTriggers::Ignore))
      return false;
    SceneObject* root = hit.Root();
    return root && root->GetComponent<IRocketListener>();
  }

  void TapCheck() {
    InputSystem* input = InputSystem::Current();
    if (!input || !manager_) return;
    if (tapDown_) {
      input->InjectEnded(TAP_FINGER, tapAt_);
      tapDown_ = false;
      nextTap_ = Time::FrameCount() + TAP_GAP_FRAMES;
      return;
    }
    const PlayerVehicle* car = manager_->Player();
    const Rocket* rocket = ReadyRocket();
    if (!car || car->Crashed() || car->IsTurningOrJumping() || !rocket || rocket->FireTimer() > 0 ||
        rocket->UseCount() <= 0 || Time::FrameCount() < nextTap_ || input->TouchCount() > 0 || !TrafficAhead(*car))
      return;
    // Over the road, clear of the ability display and the HUD.
    tapAt_ = Vector2(static_cast<float>(Screen::Width()) * 0.55f, static_cast<float>(Screen::Height()) * 0.45f);
    input->InjectBegan(TAP_FINGER, tapAt_);
    tapDown_ = true;
  }

  bool ShotReady() const {
    if (!abilities_ || !manager_) return false;
    const PlayerVehicle* car = manager_->Player();
    if (!car || car->Crashed()) return false;
    const Ability* target = abilities_->Target();
    switch (shot_) {
      case Shot::ForceField: {
        const auto* field = dynamic_cast<const ForceField*>(target);
        return field && field->Running() && field->HitFlash();
      }
      case Shot::Magnet: {
        // Valuables on their way in: within the pull's reach, but still well clear of the car.
        const auto* magnet = dynamic_cast<const Magnet*>(target);
        if (!magnet || !magnet->Running() || magnet->UseTime() <= 0) return false;
        const Vector3 at = car->Object().Position();
        int streaming = 0;
        for (const ValuablePickup* v : magnet->ActiveValuables()) {
          if (!v->IsActive() || v->PickedUp()) continue;
          const float d = Math::Distance(v->Object().Position(), at);
          if (d > SHOT_PULL_NEAR && d < magnet->radius) ++streaming;
        }
        return streaming >= 2;
      }
      case Shot::Rocket:
        for (const Ability* a : abilities_->Abilities())
          if (const auto* r = dynamic_cast<const Rocket*>(a))
            for (const RocketProjectile* p : r->RocketPool())
              if (p && p->IsActive() && p->FlightTime() > 0.2f && p->FlightTime() < 0.45f) return true;
        return false;
      case Shot::RocketHit:
        return lastRocketHitFrame_ >= 0 && Time::FrameCount() - lastRocketHitFrame_ == SHOT_HIT_FRAMES;
      case Shot::Boxes: {
        std::vector<ObstacleSpawner*> spawners;
        world_->FindObjectsOfType(spawners, true);
        const float z = car->Object().Position().z;
        // The truck well ahead and a box of its load on the road between it and the car.
        for (const ObstacleSpawner* s : spawners) {
          const TrafficVehicle* truck = s->vehicleParent;
          if (!truck || !truck->Object().ActiveInHierarchy()) continue;
          const float truckZ = truck->Object().Position().z;
          if (truckZ - z < SHOT_TRUCK_NEAR || truckZ - z > SHOT_TRUCK_FAR) continue;
          int between = 0;
          for (const Obstacle* b : s->ObstaclePool()) {
            const float bz = b->Object().Position().z;
            if (b->Object().ActiveSelf() && bz > z + 6.f && bz < truckZ - 4.f) ++between;
          }
          if (between >= 1) return true;
        }
        return false;
      }
      case Shot::BoxBreak:
        return lastBreakFrame_ >= 0 && Time::FrameCount() - lastBreakFrame_ == SHOT_BREAK_FRAMES;
      case Shot::None:
        break;
    }
    return false;
  }

  World* world_ = nullptr;
  Management::LevelManager* manager_ = nullptr;
  AbilityManager* abilities_ = nullptr;
  bool bot_ = false;
  Shot shot_ = Shot::None;
  std::array<bool, 8> wasRunning_{};
  std::array<int, KINDS> used_{};
  int rocketHits_ = 0, forceFieldHits_ = 0, boxesHit_ = 0, finishedPulls_ = 0, boxesDropped_ = 0;
  int64_t lastRocketHitFrame_ = -1, lastBreakFrame_ = -1;
  int rocketToken_ = 0, barrierToken_ = 0, boxToken_ = 0;
  bool tapDown_ = false;
  Vector2 tapAt_{0};
  int64_t nextTap_ = 0;
};

KORVANE_SIM_PART(AbilitySim, 45);

}  // namespace Korvane::Sim
