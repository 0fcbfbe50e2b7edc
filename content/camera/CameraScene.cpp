/*
 * Builds the helicopter camera rig: a chain of objects from the helicopter through a shake node to
 * the camera, with the speed lines hanging from the camera. BuildCameraScene creates the
 * helicopter and passes it on, and DressCameraRig adds the children, applies the settings and
 * stores pointers to the parts back in the rig. The shake is an animation clip played by a small
 * state machine, shared by every rig and set off by a trigger.
 */
#include "content/camera/CameraScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "game/fx/CameraCullOffset.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "game/vehicles/Helicopter.h"

namespace Korvane::Content {
namespace {

// Made on the first call and then shared, so a change to the returned controller would reach every
// rig that uses it.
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
    // Matches the last key of both curves. They start and end at zero, so the jolt leaves no
    // lasting offset.
    clip->SetLength(0.45f);
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Shake", AnimatorParameterType::Trigger);
    AnimatorLayer& base = c->AddLayer("Base");
    AnimatorState& still = base.AddState("Still");
    AnimatorState& shake = base.AddState("Shake", clip);
    // Allowing the state to re-enter itself lets a new trigger restart a jolt that is still
    // playing.
    base.AddAnyStateTransition(shake).WhenTrue("Shake").canTransitionToSelf = true;
    // Goes back to rest once the clip has played through.
    base.AddTransition(shake, still).AtExitTime(1.f);
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

}  // namespace

void BuildCameraScene(GameSceneParts& parts) {
  parts.rig = parts.world.CreateObject("Helicopter")->AddComponent<Helicopter>();
  // The rig must exist first, because the new objects are parented to it.
  DressCameraRig(*parts.rig, parts.settings.cameraRig);
}

// Meant to run once per rig: every call creates another shake node, camera and listener.
void DressCameraRig(Helicopter& rig, const CameraRigSettings& settings) {
  World& world = rig.GetWorld();
  rig.offset = Vector3(0.f, settings.offsetY, settings.offsetZ);
  // The shake has a node of its own between rig and camera, so the animated position does not
  // overwrite the rig's movement or the camera's own pitch.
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
  camObj->AddComponent<CameraCullOffset>();  // a wide cull box ahead and the layers' cull distances

  // Speed lines: pale streaks rushing past the edges of the view.
  SceneObject* linesObj = world.CreateObject("SpeedLines", camObj);
  linesObj->SetLocalPosition(Vector3(0.f, 0.f, 20.f));
  // Turned half round, so the streaks fly from 20 units ahead back towards the camera.
  linesObj->SetLocalRotation(Math::Euler(0.f, 180.f, 0.f));
  auto* lines = linesObj->AddComponent<ParticleSystem>();
  lines->looping = true;
  lines->duration = 1.f;
  // Ample headroom: 55 a second living at most 0.3 s means about 17 alive at once.
  lines->maxParticles = 120;
  lines->rateOverTime = 55.f;
  lines->startLifetime = MinMax(0.22f, 0.3f);  // gone before they reach the lens
  lines->startSpeed = MinMax(55.f, 70.f);
  lines->startSize = MinMax(0.08f, 0.14f);
  lines->sizeOverLifetime = Vector2(0.6f, 1.4f);
  lines->startColor = Color(1.f, 1.f, 1.f, 0.7f);
  lines->startColor2 = Color(0.85f, 0.93f, 1.f, 0.35f);
  // Alpha goes from 0 to 1 and back to 0, so streaks neither pop in nor vanish abruptly.
  lines->colorOverLifetime.Add(0.f, Color(1, 1, 1, 0));
  lines->colorOverLifetime.Add(0.2f, Color(1, 1, 1, 1));
  lines->colorOverLifetime.Add(1.f, Color(1, 1, 1, 0));
  lines->shape = EmitShape::Box;
  lines->shapeBox = Vector3(20.f, 13.f, 2.f);
  // Local space carries the streaks along with the camera; in world space a fast rig would leave
  // them behind.
  lines->simulationSpace = SimulationSpace::Local;
  lines->material = Material::Create("Particles/Additive", "SpeedLines");

  // Hands the parts to the rig last, once they are configured. The far clip is kept both here and
  // on the camera, from the same setting.
  rig.gameCamera = camera;
  rig.speedLines = lines;
  rig.cameraShakeAnimator = shake;
  rig.cameraFarClip = settings.farClip;
}

}  // namespace Korvane::Content
