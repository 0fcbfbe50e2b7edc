/*
 * Builds the player cars from code: assets, animation, object tree and records. Everything goes
 * through Entry, which finds a model by its id or, on first use, makes its body, paint, controller
 * and records and sees that a template is registered whose callback runs Build on a root object.
 * The garage car takes its body and damage record from the same entry, while tyres, rims, shadow
 * and exhaust materials are common to all models. The clips address scene objects by name, so the
 * names given in Build and in the clips have to agree.
 */
#include "content/vehicles/PlayerCar.h"

#include "content/tasks/TaskContent.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <glm/gtc/matrix_transform.hpp>

#include "content/audio/GameSounds.h"
#include "content/vehicles/CarMeshes.h"
#include "content/vehicles/VehiclePaint.h"
#include "content/vehicles/VehicleShaders.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/LayerMaskCache.h"
#include "game/core/TemplateRegistry.h"
#include "game/core/VehicleInfo.h"
#include "game/damage/Damage.h"
#include "game/damage/DamageTrigger.h"
#include "game/road/MainLanes.h"
#include "game/skins/SkinDataBase.h"
#include "game/vehicles/EngineSound.h"
#include "game/vehicles/GroundedFollow.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/Wheel.h"
#include "game/vehicles/WheelSpin.h"

namespace Korvane::PlayerCar {
namespace {

constexpr float LANE_WIDTH = MainLanes::SPACING;  // one lane change moves the car this far
constexpr float MASS = 1100.f;
const Vector3 BONE_POSITION{0.f, 0.45f, 0.f};
// Indexed by wheel index, in the same order as CarMeshes::WheelCentre. The names serve both as
// object names and as the targets of the flat-tyre curves.
const char* const WHEEL_NAMES[4] = {"WheelFL", "WheelFR", "WheelBR", "WheelBL"};

// The body bone keeps the convention of the rig's modelling tool: its x axis points to the car's
// left, y forwards and z up. The nudge rays are given in that frame.
Quaternion BoneRestRotation() {
  // The three vectors are the matrix columns, that is, where the bone's x, y and z axes point in
  // the car's space. With x to the left the determinant is +1, a pure rotation; flipping just one
  // column would make a mirror image, which a quaternion can't hold.
  glm::mat3 m(Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0));
  return glm::quat_cast(m);
}

struct Assets {
  MeshPtr tyre, shadow, rim;
  MaterialPtr rimMaterial, tyreMaterial, shadowMaterial, exhaust;
  PhysicsMaterial metal{0.25f, 0.f}, rubber{0.9f, 0.f};
};

// What every player car shares.
Assets& SharedAssets() {
  // Made once and kept, which matters because Build hands out the addresses of the metal and
  // rubber materials. The shaders are registered before any material is created from them.
  static Assets a = [] {
    VehicleShaders::Register();
    Assets s;
    s.tyre = CarMeshes::BuildTyre();
    s.shadow = CarMeshes::BuildShadow();
    s.rim = CarMeshes::BuildRim();
    s.rimMaterial = Material::Create(VehiclePaint::WHEEL_SHADER, "PlayerCarRim");
    s.tyreMaterial = Material::Create(VehiclePaint::WHEEL_SHADER, "PlayerCarTyre");
    s.tyreMaterial->SetColor("_Color1", Color::Hex(0x24262B));
    s.tyreMaterial->SetFloat("_Reflection1", 0.08f);
    s.shadowMaterial = Material::Create("Unlit/Transparent", "CarShadow");
    s.exhaust = Material::Create("Particles/Alpha", "Exhaust");
    return s;
  }();
  return a;
}

// What one model has of its own: its body and its paint material (the decal keywords live on the
// material, so models never share one).
struct ModelAssets {
  CarMeshes::Body body;
  MaterialPtr paint;
};

// Registers the shaders itself, since Entry calls this before anything may have asked for
// SharedAssets.
ModelAssets BuildModelAssets(const CarModel& model) {
  VehicleShaders::Register();
  ModelAssets s;
  s.body = CarMeshes::BuildBody(model.shape);
  // Every vertex on the body bone; the bind pose undoes the bone's rest pose in the car's space.
  s.body.mesh->SetBoneIndices(std::vector<uint8_t>(s.body.mesh->VertexCount(), 0));
  // Must use the same position and rotation that the pivot and bone get in Build and
  // BuildShowroomCar. At rest the two transforms then cancel: a vertex at (0, 0.45, 0) maps to the
  // bone's origin and the bone puts it back at 0.45 m. A difference between them would shift or
  // turn the whole body.
  s.body.mesh->SetBindPoses(
      {glm::inverse(glm::translate(Matrix4(1.f), BONE_POSITION) * glm::mat4_cast(BoneRestRotation()))});
  s.paint = Material::Create(VehiclePaint::PAINT_SHADER, model.templateName + "Paint");
  return s;
}

// ---- animation ----

AnimationCurve Ease(float duration, float to) { return AnimationCurve::Smooth({{0.f, 0.f}, {duration, to}}); }

// The direction is -1 for left or 1 for right and only flips signs, so the two clips mirror each
// other. For -1 the root ends at -LANE_WIDTH, the roll peaks at +7 degrees after 0.104 s (0.26 *
// 0.4) and the yaw at -6 degrees after 0.091 s. Roll and yaw are back at zero at the end, so
// driving resumes from a level pose.
AnimationClipPtr LaneChangeClip(int direction) {
  const float d = static_cast<float>(direction);
  auto clip = std::make_shared<AnimationClip>(direction < 0 ? "TurnLeft" : "TurnRight");
  // Exactly one lane sideways; forward motion comes from the speed.
  clip->SetRootPosition(Ease(LANE_CHANGE_TIME, d * LANE_WIDTH), AnimationCurve(), AnimationCurve());
  // Leans into the turn (rolls towards it) and points its nose a little that way, then straightens.
  const float T = LANE_CHANGE_TIME;
  clip->AddCurve("BodyPivot", TransformChannel::EulerZ,
                 AnimationCurve::Smooth({{0.f, 0.f}, {T * 0.4f, -d * LEAN_DEGREES}, {T, 0.f}}));
  clip->AddCurve("BodyPivot", TransformChannel::EulerY,
                 AnimationCurve::Smooth({{0.f, 0.f}, {T * 0.35f, d * 6.f}, {T, 0.f}}));
  // Fires at the very end of the clip, when the sideways move is complete, and carries the
  // direction so that the receiver can tell the two turns apart.
  clip->AddEvent(T, "OnTurnComplete", direction);
  clip->SetLength(T);
  return clip;
}

AnimationClipPtr JumpClip() {
  auto clip = std::make_shared<AnimationClip>("Jump");
  // A parabola of height H over time T is 4H(t/T)(1 - t/T), whose slope at the start is 4H/T: here
  // 4 * 2.4 / 0.9, about 10.7 m/s. Changing the height or the time therefore keeps the arc a true
  // parabola.
  const float T = JUMP_TIME, H = JUMP_HEIGHT, slope = 4.f * H / T;
  // A parabola through the keys: up at `slope`, level at the top, down as fast as it went up.
  AnimationCurve lift({{0.f, 0.f, 0.f, slope}, {T * 0.5f, H, 0.f, 0.f}, {T, 0.f, -slope, 0.f}});
  clip->SetRootPosition(AnimationCurve(), lift, AnimationCurve());
  // Nose up on take-off, down for the landing, and a squash as it lands.
  clip->AddCurve("BodyPivot", TransformChannel::EulerX,
                 AnimationCurve::Smooth({{0.f, 0.f}, {T * 0.18f, -7.f}, {T * 0.5f, 0.f}, {T * 0.85f, 5.f}, {T, 0.f}}));
  // The body keeps its full height until 0.81 s, shrinks to 0.9 at 0.864 s and is back to 1 at 0.9
  // s, so nothing of the squash is left when the clip ends.
  clip->AddCurve("BodyPivot", TransformChannel::ScaleY,
                 AnimationCurve::Smooth({{0.f, 1.f}, {T * 0.9f, 1.f}, {T * 0.96f, 0.9f}, {T, 1.f}}));
  clip->AddEvent(T, "OnJumpComplete");
  clip->SetLength(T);
  return clip;
}

// Holds the wheel's centre at the rim's radius above the car's origin, so the rim rests where the
// tyre's bottom used to be: at scale 1 that is 0.27 m instead of 0.43 m. The value is constant, so
// the clip's length has no effect on the pose.
AnimationClipPtr FlatTyreClip(const char* wheel, float wheelScale) {
  auto clip = std::make_shared<AnimationClip>(std::string("Flat") + wheel, true);
  const float y = CarMeshes::RIM_RADIUS * wheelScale;
  clip->AddCurve(wheel, TransformChannel::PositionY, AnimationCurve::Constant(y));
  clip->SetLength(1.f);
  return clip;
}

// The Base layer drives the whole car, and one further layer per wheel holds that wheel's flat
// pose. The state references are used after more states have been added, so this relies on the
// layer keeping its states in place.
AnimatorControllerPtr BuildController(float wheelScale) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Direction", AnimatorParameterType::Int);
  c->AddParameter("Jumped", AnimatorParameterType::Bool);
  c->AddParameter("Crashed", AnimatorParameterType::Bool);
  AnimatorLayer& base = c->AddLayer("Base");
  AnimatorState& drive = base.AddState("Drive");
  AnimatorState& left = base.AddState("TurnLeft", LaneChangeClip(-1));
  AnimatorState& right = base.AddState("TurnRight", LaneChangeClip(1));
  AnimatorState& jump = base.AddState("Jump", JumpClip());
  AnimatorState& crashed = base.AddState("Crashed");
  // Reachable from any state, so a crash also breaks off a turn or a jump halfway. The only way
  // out is through Drive, once the flag is cleared.
  base.AddAnyStateTransition(crashed).WhenTrue("Crashed");
  base.AddTransition(crashed, drive).WhenFalse("Crashed");
  // Turns and jumps start from Drive alone. One can't cut into another, so a turn that isn't ended
  // by a crash runs its full lane width.
  base.AddTransition(drive, left).WhenEquals("Direction", -1);
  base.AddTransition(drive, right).WhenEquals("Direction", 1);
  base.AddTransition(drive, jump).WhenTrue("Jumped");
  // Back to driving once a clip has run: a new swipe then starts the next one.
  base.AddTransition(left, drive).AtExitTime(1.f);
  base.AddTransition(right, drive).AtExitTime(1.f);
  base.AddTransition(jump, drive).AtExitTime(1.f);
  // These names differ from WHEEL_NAMES but follow the same order; the index is what ties a layer
  // to its wheel. The layers start at weight 0, as each has only the flat state and would
  // otherwise show the tyre flat from the start.
  const char* layers[4] = {"FrontLeftWheel", "FrontRightWheel", "BackRightWheel", "BackLeftWheel"};
  for (int i = 0; i < 4; ++i) {
    AnimatorLayer& l = c->AddLayer(layers[i], 0.f);
    l.AddState("Flat", FlatTyreClip(WHEEL_NAMES[i], wheelScale));
  }
  return c;
}

// ---- the object tree ----

SceneObject* Child(SceneObject& parent, const char* name, const Vector3& localPosition) {
  SceneObject* o = parent.GetWorld().CreateObject(name, &parent);
  o->SetLocalPosition(localPosition);
  return o;
}

BoxCollider* Box(SceneObject& o, const Vector3& size, int layer) {
  o.SetLayer(layer);
  auto* box = o.AddComponent<BoxCollider>();
  box->SetSize(size);
  return box;
}

// Cars hold pointers to the records in here and the template's callback holds a reference to the
// entry, so an entry must neither move nor go away while the game runs.
struct ModelEntry {
  CarModel model;
  ModelAssets assets;
  CarRecords records;
  AnimatorControllerPtr controller;
};

// Fills the bare root of one car. The entry's assets and controller must already be set, which
// Entry does before it returns the template to anyone.
void Build(SceneObject& root, ModelEntry& m) {
  Assets& a = SharedAssets();
  const CarMeshes::CarShape& shape = m.model.shape;
  const float wheelScale = shape.wheelScale;
  const int playerLayer = LayerMaskCache::PlayerLayer();
  root.SetLayer(playerLayer);

  auto* body = root.AddComponent<RigidBody>();
  body->SetMass(MASS);
  // While kinematic, the body is moved by animation and code and not by forces; mass and angular
  // drag only count if it is later made dynamic.
  body->SetKinematic(true);
  body->SetUseGravity(false);
  body->SetAngularDrag(0.3f);
  auto* animator = root.AddComponent<Animator>();
  auto* audio = root.AddComponent<AudioSource>();
  audio->SetLoop(true);
  auto* damage = root.AddComponent<Korvane::Damage>();
  auto* vehicle = root.AddComponent<PlayerVehicle>();
  vehicle->onNudgeTrafficTask = Content::GameProgression().TaskFor(Content::TaskRole::NudgeTraffic);
  auto* spin = root.AddComponent<WheelSpin>();
  spin->radius = shape.WheelRadius();

  // Rig: a pivot that leans and pitches, carrying the body bone.
  SceneObject* pivot = Child(root, "BodyPivot", BONE_POSITION);
  SceneObject* bone = Child(*pivot, "Body", Vector3(0));
  bone->SetLocalRotation(BoneRestRotation());

  SceneObject* meshObj = Child(root, "BodyMesh", Vector3(0));
  meshObj->SetLayer(playerLayer);
  auto* skinned = meshObj->AddComponent<SkinnedMeshRenderer>();
  skinned->SetSharedMaterial(m.assets.paint);
  skinned->SetSharedMesh(m.assets.body.mesh);
  skinned->SetBones({bone});

  // The abilities' mount points and the nudge rays ride on the body bone.
  SceneObject* front = Child(*bone, "AbilitySpawnPointFront", Vector3(0));
  // Placed through the root and not by a local offset, because the bone's axes are turned: an
  // offset along the car's z would have to be written along the bone's y. For a nose at 2.08 the
  // point lies at z = 2.35.
  front->SetPosition(root.TransformPoint(Vector3(0.f, 0.75f, shape.noseZ + 0.27f)));
  SceneObject* top = Child(*bone, "AbilitySpawnPointTop", Vector3(0));
  top->SetPosition(root.TransformPoint(Vector3(0.f, m.assets.body.mesh->LocalBounds().Max().y + 0.05f, -0.45f)));
  vehicle->abilitySpawnPointFront = front;
  vehicle->abilitySpawnPointTop = top;
  vehicle->bodyBone = bone;
  // Takes a point in the car's space and gives it in the bone's frame, so the rays lean along with
  // the body. For example (-0.98, 0.65, 0) becomes (0.98, 0, 0.2): x changes sign, y is the car's
  // z, and z is the height above the bone at 0.45.
  auto rayOrigin = [&](float x, float z) {
    return bone->InverseTransformPoint(root.TransformPoint(Vector3(x, 0.65f, z)));
  };
  // The rays start 3 cm outside the flanks. The shorter end of the car sets the reach, so the
  // front and back rays are symmetrical and neither passes its end: with 2.08 and 2.09 it is 1.90.
  const float side = shape.halfWidth + 0.03f, reach = std::min(shape.noseZ, -shape.tailZ) - 0.18f;
  vehicle->leftRayOrigin1 = rayOrigin(-side, reach);
  vehicle->leftRayOrigin2 = rayOrigin(-side, 0.f);
  vehicle->leftRayOrigin3 = rayOrigin(-side, -reach);
  vehicle->rightRayOrigin1 = rayOrigin(side, reach);
  vehicle->rightRayOrigin2 = rayOrigin(side, 0.f);
  vehicle->rightRayOrigin3 = rayOrigin(side, -reach);
  vehicle->info = &m.records.info;
  vehicle->turnSounds = GameSounds::Find(GameSounds::LANE_CHANGE);
  vehicle->crashSounds = GameSounds::Find(GameSounds::CRASH);
  vehicle->wheelGrindSounds = GameSounds::Find(GameSounds::WHEEL_GRIND);

  // Body areas: one box collider each, which is also what the area's hits are matched by.
  const auto areas = CarMeshes::DamageAreas(shape);
  // The loop index becomes the area index, which is also the index of the damage group and of the
  // blend shape that dents it. A change of order here would put dents in the wrong place.
  for (size_t i = 0; i < areas.size(); ++i) {
    SceneObject* o = Child(root, (std::string("DamageArea") + areas[i].name).c_str(), areas[i].box.center);
    Box(*o, areas[i].box.Size(), playerLayer);
    auto* trigger = o->AddComponent<DamageTrigger>();
    trigger->areaIndex = static_cast<int>(i);
    damage->bodytriggers.push_back(trigger);
  }

  // Wheels.
  for (int i = 0; i < 4; ++i) {
    const Vector3 centre = CarMeshes::WheelCentre(shape, i);
    SceneObject* w = Child(root, WHEEL_NAMES[i], centre);
    w->SetLocalScale(Vector3(wheelScale));
    w->AddComponent<MeshFilter>()->SetSharedMesh(a.rim);
    w->AddComponent<MeshRenderer>()->SetSharedMaterial(a.rimMaterial);
    auto* wheel = w->AddComponent<Wheel>();
    wheel->wheelIndex = static_cast<WheelIndex>(i);
    SceneObject* tyre = Child(*w, "Tyre", Vector3(0));
    tyre->AddComponent<MeshFilter>()->SetSharedMesh(a.tyre);
    auto* tyreRenderer = tyre->AddComponent<MeshRenderer>();
    tyreRenderer->SetSharedMaterial(a.tyreMaterial);
    wheel->tyreRenderer = tyreRenderer;
    // The collider is a sibling of the wheel, not its child, so neither the wheel's spin nor the
    // flat-tyre drop moves it. It doesn't inherit the wheel's scale either, which is why its size
    // is scaled by hand: 0.32 x 0.86 x 0.86 m at scale 1. WheelRadius() already includes the
    // scale.
    SceneObject* c = Child(root, (std::string(WHEEL_NAMES[i]) + "Collider").c_str(), centre);
    c->SetTag("WheelCollider");
    wheel->wheelCollider =
        Box(*c, Vector3(CarMeshes::WHEEL_WIDTH * wheelScale, 2 * shape.WheelRadius(), 2 * shape.WheelRadius()),
            playerLayer);
    wheel->wheelCollider->SetMaterial(&a.rubber);
    damage->wheels.push_back(wheel);
    spin->wheels.push_back(w);
  }
  // Every car of this model points at the same damage record, the garage car included.
  damage->info = &m.records.damage;
  damage->vehicleAnimator = animator;
  damage->metalMaterial = &a.metal;
  damage->rubberMaterial = &a.rubber;
  // From the wheel centre past the tyre's bottom, so the ray reaches the road and what lies on it.
  damage->wheelRayLength = shape.WheelRadius() + 0.2f;

  // Exhaust.
  SceneObject* exhaustObj = Child(root, "Exhaust", Vector3(-0.52f, shape.sill + 0.06f, shape.tailZ - 0.13f));
  // Half a turn about y makes the emitter face the tail.
  exhaustObj->SetLocalRotation(Math::Euler(-10.f, 180.f, 0.f));
  auto* exhaust = exhaustObj->AddComponent<ParticleSystem>();
  exhaust->looping = true;
  exhaust->duration = 1.f;
  exhaust->maxParticles = 40;
  // At 40 particles a second living at most 0.4 s, about 16 are alive at once, well under the
  // limit of 40.
  exhaust->rateOverTime = 40.f;
  exhaust->startLifetime = MinMax(0.25f, 0.4f);
  exhaust->startSpeed = MinMax(1.f, 2.f);
  exhaust->startSize = MinMax(0.08f, 0.13f);
  exhaust->sizeOverLifetime = Vector2(1.f, 2.6f);
  exhaust->startColor = Color(0.42f, 0.44f, 0.5f, 0.4f);
  exhaust->startColor2 = Color(0.6f, 0.62f, 0.68f, 0.25f);
  exhaust->colorOverLifetime.Add(0.f, Color(1, 1, 1, 1));
  exhaust->colorOverLifetime.Add(1.f, Color(1, 1, 1, 0));
  exhaust->shapeAngle = 12.f;
  // In world space the puffs stay behind where they were emitted instead of travelling with the
  // car.
  exhaust->simulationSpace = SimulationSpace::World;
  exhaust->material = a.exhaust;
  vehicle->exhaustParticles.push_back(exhaust);

  // Engine hum on a source of its own, so the grind loop and one-shots keep the vehicle's source.
  SceneObject* engineObj = Child(root, "Engine", Vector3(0.f, 0.5f, shape.frontAxle + 0.1f));
  auto* engineSource = engineObj->AddComponent<AudioSource>();
  // Without a hum in the sound set the source simply gets no clip; the rest of the engine object
  // is built all the same.
  if (const SoundGroup* hum = GameSounds::Find(GameSounds::ENGINE_HUM)) engineSource->SetClip(hum->GetRandomSound());
  engineSource->SetLoop(true);
  engineSource->SetPlayOnEnable(true);
  auto* engine = engineObj->AddComponent<EngineSound>();
  engine->source = engineSource;

  // Soft shadow on the road.
  SceneObject* shadow = Child(root, "Shadow", Vector3(0.f, 0.015f, 0.f));
  // The blob is 1 x 1 m, so the scale is its size in metres: 2.5 wide and 4.81 long for a car of
  // half width 0.95 and length 4.17. It lies 1.5 cm up, since faces in the same plane as the road
  // would flicker.
  shadow->SetLocalScale(Vector3(2.f * shape.halfWidth + 0.6f, 1.f, shape.Length() + 0.64f));
  shadow->AddComponent<MeshFilter>()->SetSharedMesh(a.shadow);
  shadow->AddComponent<MeshRenderer>()->SetSharedMaterial(a.shadowMaterial);
  auto* grounded = shadow->AddComponent<GroundedFollow>();
  grounded->applyScale = true;
  grounded->followRenderer = skinned;
  vehicle->groundedFollow = grounded;

  // Lane changes and jumps move the car through the root curves of the clips, so without root
  // motion it would lean and pitch but stay in its lane. The controller comes last, when all the
  // objects named in its clips exist.
  animator->SetUpdateMode(AnimatorUpdateMode::Physics);
  animator->SetApplyRootMotion(true);
  animator->SetController(m.controller);
}

ModelEntry& Entry(const CarModel& model) {
  // Kept for the process: records are shared by identity; a deque never moves them.
  static std::deque<ModelEntry> entries;
  // Only the id is compared. A model passed with a known id gets the existing entry, even if its
  // shape or names differ.
  for (ModelEntry& e : entries)
    if (e.model.id == model.id) return e;
  ModelEntry& e = entries.emplace_back();
  e.model = model;
  e.assets = BuildModelAssets(model);
  e.controller = BuildController(model.shape.wheelScale);
  e.records.info.id = model.id;
  e.records.info.displayName = model.displayName;
  e.records.damage.generatedMesh = e.assets.body.mesh;
  e.records.damage.damageGroups = e.assets.body.groups;
  // One car of a model is out at a time (on the road, or on its garage stand): one copy for its marks.
  e.records.damage.copyStock = 1;
  // A template already registered under this name is kept and no callback is added for this entry,
  // so each model needs a template name of its own.
  const Template* found = TemplateRegistry::Find(model.templateName);
  e.records.tpl =
      found ? found : TemplateRegistry::Register(model.templateName, [&e](SceneObject& root) { Build(root, e); });
  e.records.info.vehicleTemplate = e.records.tpl;
  return e;
}

}  // namespace

const CarModel& Starter() {
  static const CarModel model{0, "Runabout", TEMPLATE_NAME, CarMeshes::Hatchback()};
  return model;
}

// The first call for a model does all the building; later ones just look it up and return the same
// object.
CarRecords& Records(const CarModel& model) { return Entry(model).records; }

// Repeats the rig of Build under the stand, with the same bone pose because the shared body mesh
// is bound to it. There is no animator, so the car holds its rest pose, and the damage model gets
// wheels but no body triggers.
ShowroomCar BuildShowroomCar(SceneObject& root, SceneObject& stand, const CarModel& model) {
  ModelEntry& m = Entry(model);
  Assets& a = SharedAssets();
  const CarMeshes::CarShape& shape = m.model.shape;
  ShowroomCar car;
  car.damage = root.AddComponent<Korvane::Damage>();
  SceneObject* pivot = Child(stand, "BodyPivot", BONE_POSITION);
  SceneObject* bone = Child(*pivot, "Body", Vector3(0));
  bone->SetLocalRotation(BoneRestRotation());
  SceneObject* meshObj = Child(stand, "BodyMesh", Vector3(0));
  car.body = meshObj->AddComponent<SkinnedMeshRenderer>();
  car.body->SetSharedMaterial(m.assets.paint);
  car.body->SetSharedMesh(m.assets.body.mesh);
  car.body->SetBones({bone});
  for (int i = 0; i < 4; ++i) {
    SceneObject* w = Child(stand, WHEEL_NAMES[i], CarMeshes::WheelCentre(shape, i));
    w->SetLocalScale(Vector3(shape.wheelScale));
    w->AddComponent<MeshFilter>()->SetSharedMesh(a.rim);
    auto* rim = w->AddComponent<MeshRenderer>();
    rim->SetSharedMaterial(a.rimMaterial);
    auto* wheel = w->AddComponent<Wheel>();
    wheel->wheelIndex = static_cast<WheelIndex>(i);
    SceneObject* tyre = Child(*w, "Tyre", Vector3(0));
    tyre->AddComponent<MeshFilter>()->SetSharedMesh(a.tyre);
    auto* tyreRenderer = tyre->AddComponent<MeshRenderer>();
    tyreRenderer->SetSharedMaterial(a.tyreMaterial);
    wheel->tyreRenderer = tyreRenderer;
    car.damage->wheels.push_back(wheel);
    // Rim and tyre alternate, so wheel i has its rim at 2i and its tyre at 2i + 1.
    car.wheelRenderers.push_back(rim);
    car.wheelRenderers.push_back(tyreRenderer);
  }
  car.damage->info = &m.records.damage;
  SceneObject* exhaustObj = Child(stand, "Exhaust", Vector3(-0.52f, shape.sill + 0.06f, shape.tailZ - 0.13f));
  exhaustObj->SetLocalRotation(Math::Euler(-10.f, 180.f, 0.f));
  car.exhaust = exhaustObj->AddComponent<ParticleSystem>();
  car.exhaust->looping = true;
  car.exhaust->duration = 1.f;
  car.exhaust->maxParticles = 30;
  // Thinner and slower than on the road, but longer lived: 14 a second for at most 0.9 s keeps
  // about 13 alive.
  car.exhaust->rateOverTime = 14.f;
  car.exhaust->startLifetime = MinMax(0.5f, 0.9f);
  car.exhaust->startSpeed = MinMax(0.4f, 0.8f);
  car.exhaust->startSize = MinMax(0.07f, 0.11f);
  car.exhaust->sizeOverLifetime = Vector2(1.f, 3.f);
  car.exhaust->startColor = Color(0.55f, 0.57f, 0.62f, 0.35f);
  car.exhaust->startColor2 = Color(0.7f, 0.72f, 0.76f, 0.2f);
  car.exhaust->colorOverLifetime.Add(0.f, Color(1, 1, 1, 1));
  car.exhaust->colorOverLifetime.Add(1.f, Color(1, 1, 1, 0));
  car.exhaust->shapeAngle = 14.f;
  car.exhaust->simulationSpace = SimulationSpace::World;
  car.exhaust->material = a.exhaust;
  return car;
}

const Info::VehicleInfo& Record() { return Records(Starter()).info; }

DamageInfo& DamageData() { return Records(Starter()).damage; }

const Template& TemplateObject() { return *Records(Starter()).tpl; }

// An instance of its own, apart from the one Entry gives the starter's cars, built for wheels at
// the standard scale.
AnimatorControllerPtr Controller() {
  static const AnimatorControllerPtr controller = BuildController(1.f);
  return controller;
}

}  // namespace Korvane::PlayerCar
