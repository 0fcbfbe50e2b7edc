#include "content/scenes/GameScene.h"

#include "content/vehicles/TrafficCars.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/GameScenes.h"
#include "game/flow/SceneLoadManager.h"
#include "game/vehicles/Helicopter.h"
#include "engine/input/Input.h"
#include "game/flow/LevelManager.h"
#include "game/ui/LevelMainUI.h"
#include "game/vehicles/PlayerControls.h"
#include "game/vehicles/VehicleManager.h"

namespace Korvane::Content {
namespace {

AnimatorControllerPtr ShakeController() {
  static const AnimatorControllerPtr controller = [] {
    auto clip = std::make_shared<AnimationClip>("Shake");
    // A short decaying jolt, mostly sideways.
    clip->AddCurve("", TransformChannel::PositionX,
                   AnimationCurve::Smooth({{0.f, 0.f},
                                           {0.04f, 0.32f},
                                           {0.1f, -0.26f},
                                           {0.17f, 0.18f},
                                           {0.25f, -0.1f},
                                           {0.34f, 0.05f},
                                           {0.45f, 0.f}}));
    clip->AddCurve("", TransformChannel::PositionY,
                   AnimationCurve::Smooth(
                       {{0.f, 0.f}, {0.05f, -0.2f}, {0.12f, 0.14f}, {0.2f, -0.08f}, {0.3f, 0.03f}, {0.45f, 0.f}}));
    clip->SetLength(0.45f);
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Shake", AnimatorParameterType::Trigger);
    AnimatorLayer& base = c->AddLayer("Base");
    AnimatorState& still = base.AddState("Still");
    AnimatorState& shake = base.AddState("Shake", clip);
    base.AddAnyStateTransition(shake).WhenTrue("Shake").canTransitionToSelf = true;
    base.AddTransition(shake, still).AtExitTime(1.f);
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

// Until the results screen exists, R retries once the level-end routine has shown its results.
class RetryKey : public Component {
 public:
  void OnCreate() override { manager = Object().GetComponent<Management::LevelManager>(); }
  void OnUpdate() override {
    if (manager && Input::GetKeyDown(KeyCode::R) && manager->levelUI && manager->levelUI->levelEndPopup.Shown())
      manager->RetryLevel();
  }

 private:
  Management::LevelManager* manager = nullptr;
};

SceneObject* FindRoot(World& world, Scene& scene, const char* name) {
  std::vector<SceneObject*> roots;
  world.RootObjectsOf(&scene, roots);
  for (SceneObject* o : roots)
    if (o->Name() == name) return o;
  return nullptr;
}

}  // namespace

void DressCameraRig(Helicopter& rig, const CameraRigSettings& settings) {
  World& world = rig.GetWorld();
  rig.offset = Vector3(0.f, settings.offsetY, settings.offsetZ);
  SceneObject* shakeObj = world.CreateObject("CameraShake", &rig.Object());
  auto* shake = shakeObj->AddComponent<Animator>();
  shake->SetController(ShakeController());
  SceneObject* camObj = world.CreateObject("GameCamera", shakeObj);
  camObj->SetTag("MainCamera");
  camObj->SetLocalRotation(Math::Euler(settings.pitch, 0.f, 0.f));
  auto* camera = camObj->AddComponent<Camera>();
  camera->fieldOfView = settings.fieldOfView;
  camera->nearClip = 0.5f;
  camera->farClip = settings.farClip;
  camera->clearMode = ClearMode::Sky;
  camObj->AddComponent<AudioListener>();

  // Speed lines: pale streaks rushing past the edges of the view.
  SceneObject* linesObj = world.CreateObject("SpeedLines", camObj);
  linesObj->SetLocalPosition(Vector3(0.f, 0.f, 20.f));
  linesObj->SetLocalRotation(Math::Euler(0.f, 180.f, 0.f));
  auto* lines = linesObj->AddComponent<ParticleSystem>();
  lines->looping = true;
  lines->duration = 1.f;
  lines->maxParticles = 120;
  lines->rateOverTime = 55.f;
  lines->startLifetime = MinMax(0.22f, 0.3f);  // gone before they reach the lens
  lines->startSpeed = MinMax(55.f, 70.f);
  lines->startSize = MinMax(0.08f, 0.14f);
  lines->sizeOverLifetime = Vector2(0.6f, 1.4f);
  lines->startColor = Color(1.f, 1.f, 1.f, 0.7f);
  lines->startColor2 = Color(0.85f, 0.93f, 1.f, 0.35f);
  lines->colorOverLifetime.Add(0.f, Color(1, 1, 1, 0));
  lines->colorOverLifetime.Add(0.2f, Color(1, 1, 1, 1));
  lines->colorOverLifetime.Add(1.f, Color(1, 1, 1, 0));
  lines->shape = EmitShape::Box;
  lines->shapeBox = Vector3(20.f, 13.f, 2.f);
  lines->simulationSpace = SimulationSpace::Local;
  lines->material = Material::Create("Particles/Additive", "SpeedLines");

  rig.gameCamera = camera;
  rig.speedLines = lines;
  rig.cameraShakeAnimator = shake;
  rig.cameraFarClip = settings.farClip;
}

void BuildGameScene(World& world, Scene& scene) {
  Management::BuildGameScene(world, scene);

  RenderSettingsData& look = RenderSettings::Get();
  look.skyTop = Color::Hex(0x6FB6E8);
  look.skyHorizon = Color::Hex(0xEEF3F6);
  look.fogColor = look.skyHorizon;
  look.fog = true;
  look.fogStart = 70.f;
  look.fogEnd = 230.f;
  look.ambient = Color::Hex(0x8A9BB8);
  SceneObject* sun = world.CreateObject("Sun");
  sun->SetRotation(Math::LookRotation(Math::Normalized(Vector3(-0.35f, -0.85f, 0.45f))));
  auto* light = sun->AddComponent<Light>();
  light->color = Color::Hex(0xFFF1DC);
  light->intensity = 1.05f;

  // Taps reach the ability only where the interface's touch handling exists.
  if (!world.FindObjectOfType<EventSystem>(true)) world.CreateObject("EventSystem")->AddComponent<EventSystem>();

  if (SceneObject* level = FindRoot(world, scene, "Level"))
    if (auto* vehicles = level->GetComponent<Management::VehicleManager>()) {
      vehicles->maxActiveTrafficVehicleCount = TrafficCars::MAX_ACTIVE_TRAFFIC;
      vehicles->maxActiveChaseVehicleCount = TrafficCars::MAX_ACTIVE_CHASE;
      vehicles->minTrafficSpawnSpacing = TrafficCars::MIN_TRAFFIC_SPAWN_SPACING;
    }

  Helicopter* rig = nullptr;
  if (SceneObject* o = FindRoot(world, scene, "Helicopter")) rig = o->GetComponent<Helicopter>();
  if (!rig) return;
  DressCameraRig(*rig);
  if (SceneObject* level = FindRoot(world, scene, "Level")) {
    if (auto* controls = level->GetComponent<PlayerControls>()) controls->gameCamera = rig->gameCamera;
    level->AddComponent<RetryKey>();
  }
}

void RegisterGameScenes(World& world) {
  Management::RegisterGameScenes(world);
  world.RegisterScene(Management::SceneLoadManager::GAME_SCENE, "Game", BuildGameScene);
}

}  // namespace Korvane::Content
