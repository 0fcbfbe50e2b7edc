#include "apps/korvane-sim/RoadDrive.h"

#include <cmath>
#include <cstdio>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "game/flow/LevelManager.h"
#include "game/level/Level.h"
#include "game/road/ModuleManager.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::Sim {
namespace {
constexpr float CAMERA_PITCH = 16.f;     // degrees down from the rig's forward
constexpr float CAMERA_FAR_CLIP = 300.f;
}  // namespace

// Ends the stand-in while the world still exists: the world goes before the sim's parts.
class RoadDrive::Host : public Component {
 public:
  RoadDrive* drive = nullptr;
  void OnDestroy() override {
    if (drive) drive->End();
  }
};

KORVANE_SIM_PART(RoadDrive, 40);

RoadDrive::~RoadDrive() { End(); }

void RoadDrive::End() {
  if (!world_) return;
  world_->RemoveSystem(this);
  world_ = nullptr;
}

bool RoadDrive::Begin(World& world) {
  world_ = &world;
  world.AddSystem(this);
  // The scene change that would set the bend keywords is not part of a sim run.
  Shader::EnableKeyword("WORLD_BEND_ON");
  Shader::DisableKeyword("WORLD_BEND_OFF");
  cameraObject_ = world.CreateObject("SimRigCamera");
  cameraObject_->SetTag("MainCamera");
  camera_ = cameraObject_->AddComponent<Camera>();
  camera_->farClip = CAMERA_FAR_CLIP;
  world.CreateObject("RoadDrive")->AddComponent<Host>()->drive = this;
  return true;
}

bool RoadDrive::Attach() {
  if (rig_) return true;
  if (!manager_) manager_ = world_->FindObjectOfType<Management::LevelManager>();
  if (!manager_ || !manager_->helicopter || !manager_->Level()) return false;
  rig_ = manager_->helicopter;
  modules_ = manager_->Object().GetComponent<ModuleManager>();
  // A rig with a camera of its own needs none of ours.
  if (rig_->Object().GetComponentInChildren<Camera>(true) && camera_) camera_->SetEnabled(false);
  return true;
}

// Moves the player's car when there is one (the rig follows it, and the distance and the world
// bend follow the car), else the rig itself; and only on frames where nothing else moved it since
// our last move, so a car that drives by itself takes over without a switch.
void RoadDrive::FrameBegin() {
  if (!world_ || !Attach()) return;
  PlayerVehicle* player = manager_->Player();
  SceneObject* mover = player && player->Object().ActiveInHierarchy() ? &player->Object() : &rig_->Object();
  const float z = mover->Position().z;
  // A crashed car is a free body at rest, not a car waiting to be driven.
  const bool wrecked = player && mover == &player->Object() && player->Crashed();
  if (mover == mover_ && std::fabs(z - lastZ_) < 1e-4f && !manager_->InitializingLevel() && !wrecked) {
    const float step = manager_->Level()->PlayerStartSpeed() * Time::DeltaTime();
    mover->Translate(Vector3(0, 0, step));
    driven_ += step;
  }
  mover_ = mover;
  lastZ_ = mover->Position().z;
  if (modules_ && modules_->ActiveRoad() != lastActiveRoad_) {
    if (lastActiveRoad_) ++regenerations_;
    lastActiveRoad_ = modules_->ActiveRoad();
  }
}

// The rig has moved (it follows in the after-update step); the camera takes its pose before drawing.
void RoadDrive::Render() {
  if (!rig_ || !camera_ || !camera_->Enabled()) return;
  cameraObject_->SetPositionAndRotation(rig_->Object().Position(),
                                        rig_->Object().Rotation() * Math::Euler(CAMERA_PITCH, 0, 0));
}

std::string RoadDrive::JsonFields() const {
  const RenderSystem* render = RenderSystem::Current();
  char buf[160];
  std::snprintf(buf, sizeof buf, ",\"drawCalls\":%d,\"rigZ\":%.2f,\"simDriven\":%.2f,\"roadRegenerations\":%d",
                render ? render->Stats().draw.drawCalls : 0, rig_ ? rig_->Object().Position().z : 0.f, driven_,
                regenerations_);
  return buf;
}

std::string RoadDrive::TextSummary() const {
  const RenderSystem* render = RenderSystem::Current();
  char buf[160];
  std::snprintf(buf, sizeof buf, "draw calls %d, rig at z %.1f, %.1f m driven by the sim, road regenerations %d\n",
                render ? render->Stats().draw.drawCalls : 0, rig_ ? rig_->Object().Position().z : 0.f, driven_,
                regenerations_);
  return buf;
}

}  // namespace Korvane::Sim
