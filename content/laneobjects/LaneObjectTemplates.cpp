/*
 * Puts the lane objects together from components and registers a builder for each under its
 * template name. A builder receives a root object and adds to it the mesh, collider and game
 * components it needs, with child objects for shadow, dust and glow. Meshes and materials come
 * from the shared LaneObjectAssets. The small helpers at the top do the common steps, and
 * LightBlock, Decal and BuildPickup turn them into recipes for several templates. Pickups also
 * point at info objects, made on first use and kept until the process ends, which hold their value
 * or ability settings.
 */
#include "content/laneobjects/LaneObjectTemplates.h"

#include "content/audio/LaneObjectSounds.h"
#include "content/laneobjects/LaneObjectLook.h"
#include "content/laneobjects/LaneObjectMeshes.h"
#include "content/laneobjects/PickupIcons.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/core/TemplateRegistry.h"
#include "game/damage/Damage.h"
#include "game/fx/MaterialSwap.h"
#include "game/laneobjects/Billboard.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/laneobjects/LaneBlock.h"
#include "game/laneobjects/LaneDecal.h"
#include "game/laneobjects/MeshSwap.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/vehicles/GroundedFollow.h"

namespace Korvane::LaneObjectTemplates {

using namespace LaneObjectLook;

namespace {

// A light block is thrown far; spinning it faster than the default limit keeps it tumbling.
constexpr float BLOCK_SPIN_LIMIT = 12.f;
constexpr float SOUND_MIN_DISTANCE = 6.f, SOUND_MAX_DISTANCE = 140.f;

// An unknown layer name is not an error here: the object silently lands on the default layer and
// collides and draws by that layer's rules. Check the spelling first when an object reacts to the
// wrong things.
int Layer(const char* name) {
  const int layer = Physics::NameToLayer(name);
  return layer >= 0 ? layer : Physics::DEFAULT_LAYER;
}

// The offset is in the parent's space, so the child moves and turns with the parent unless a
// component such as GroundedFollow or Billboard takes over.
SceneObject* Child(SceneObject& parent, const char* name, const Vector3& localPosition) {
  SceneObject* o = parent.GetWorld().CreateObject(name, &parent);
  o->SetLocalPosition(localPosition);
  return o;
}

// Uses the shared setters, so copies refer to the same mesh and material; giving an object its own
// would take it out of the common batch. The renderer is returned for callers that pass it on to
// other components.
MeshRenderer* AddMesh(SceneObject& o, const MeshPtr& mesh, const MaterialPtr& material) {
  o.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  auto* r = o.AddComponent<MeshRenderer>();
  r->SetSharedMaterial(material);
  return r;
}

// Only records the two meshes. The base has to be the one given to AddMesh, or the block would
// change its look when it is put back.
void AddSwap(SceneObject& root, const MeshPtr& base, const MeshPtr& broken) {
  auto* swap = root.AddComponent<MeshSwap>();
  swap->baseMesh = base;
  swap->otherMesh = broken;
}

// The source gets no clip here; the block carries the sound group for its hits in onHitSoundGroup.
AudioSource* AddSound(SceneObject& root) {
  auto* audio = root.AddComponent<AudioSource>();
  audio->SetSpatial(true);
  audio->SetDistances(SOUND_MIN_DISTANCE, SOUND_MAX_DISTANCE);
  audio->SetOutputGroup(AudioGroup::SFX);
  return audio;
}

MeshRenderer* Shadow(SceneObject& root, const Vector3& size) {
  // Lifted 1.5 cm so the shadow does not flicker against the road or the decals, which lie at y =
  // 0.
  SceneObject* shadow = Child(root, "Shadow", Vector3(0, 0.015f, 0));
  shadow->SetLayer(Layer("BlobShadows"));
  // The size is applied as a scale, with x and z as the extent on the ground; callers leave y at 1
  // because the blob is flat.
  shadow->SetLocalScale(size);
  return AddMesh(*shadow, LaneObjectAssets::Get().shadowBlob, LaneObjectAssets::Get().shadow);
}

BoxCollider* StandingBox(SceneObject& root, const Vector3& size) {
  auto* box = root.AddComponent<BoxCollider>();
  box->SetSize(size);
  // A box is centred on its origin, while the block meshes stand on y = 0. Raising it by half its
  // height lines them up: for the 1.25 m barrier the centre is at 0.625.
  box->SetCenter(Vector3(0, size.y / 2, 0));
  return box;
}

// A light block: a dynamic body standing in the lane, knocked away by the first hit (and charred by a
// rocket), its shadow following it along the ground.
void LightBlock(SceneObject& root, const MeshPtr& base, const MeshPtr& broken, const Vector3& size, float mass,
                const Vector3& shadowSize) {
  const auto& a = LaneObjectAssets::Get();
  root.SetLayer(Layer("Obstacle"));
  MeshRenderer* renderer = AddMesh(root, base, a.world);
  AddSwap(root, base, broken);
  // Lists the renderer with its normal and its charred material, so the block can change look
  // without a second object.
  root.AddComponent<MaterialSwap>()->burnableRenderers.emplace_back(renderer, a.world, a.burnt);
  auto* body = root.AddComponent<RigidBody>();
  body->SetMass(mass);
  body->SetAngularDrag(0.2f);
  body->SetMaxAngularVelocity(BLOCK_SPIN_LIMIT);
  StandingBox(root, size);
  root.AddComponent<GhostColliders>();
  AddSound(root);
  auto* block = root.AddComponent<LaneBlock>();
  // The car drives on through a light block; compare BuildConcrete, which sets this to true.
  block->causeVehicleCrash = false;
  block->onHitSoundGroup = LaneObjectSounds::Find(LaneObjectSounds::BLOCK_HIT);
  MeshRenderer* shadow = Shadow(root, shadowSize);
  // The follower goes on the shadow, not the root. As a child of the block the shadow would
  // otherwise tilt and tumble along with it.
  auto* grounded = shadow->Object().AddComponent<GroundedFollow>();
  grounded->followRenderer = renderer;
  grounded->applyScale = true;
  block->groundedFollow = grounded;
}

void BuildBarrier(SceneObject& root) {
  const auto& a = LaneObjectAssets::Get();
  // The shadow is somewhat larger than the block, 3.5 by 1.2 m under a 3 by 0.7 m barrier, so a
  // soft edge shows around the base.
  LightBlock(root, a.barrier, a.barrierBroken, BARRIER_SIZE, 14.f, Vector3(3.5f, 1, 1.2f));
}

void BuildDrum(SceneObject& root) {
  const auto& a = LaneObjectAssets::Get();
  // The round drum collides as a box, so its diameter is used for both width and depth.
  LightBlock(root, a.drum, a.drumBroken, Vector3(2 * DRUM_RADIUS, DRUM_HEIGHT, 2 * DRUM_RADIUS), 18.f,
             Vector3(1.3f, 1, 1.3f));
}

ParticleSystem* Dust(SceneObject& root) {
  SceneObject* o = Child(root, "Dust", Vector3(0, 0.5f, 0));
  o->SetLayer(Layer("Particles"));
  o->SetLocalRotation(Math::Euler(-90, 0, 0));  // the cone opens upwards
  auto* p = o->AddComponent<ParticleSystem>();
  p->SetSingleBurst(36, 1.2f);
  // Just above the burst of 36, so the cap does not cut the cloud short.
  p->maxParticles = 40;
  p->startLifetime = MinMax{0.7f, 1.4f};
  p->startSpeed = MinMax{2.f, 7.f};
  p->startSize = MinMax{0.6f, 1.5f};
  p->startColor = DUST;
  p->startColor2 = CONCRETE_DARK;
  p->sizeOverLifetime = Vector2(0.8f, 2.2f);
  p->gravityModifier = 0.25f;
  p->drag = 1.5f;
  p->shape = EmitShape::Cone;
  p->shapeAngle = 55.f;
  p->shapeRadius = 1.2f;
  // Particles stay where they were thrown out instead of moving with the block's object.
  p->simulationSpace = SimulationSpace::World;
  p->material = LaneObjectAssets::Get().dust;
  return p;
}

// A static block: no body, so nothing moves it; a car that strikes it crashes. The force field turns
// it to rubble in a cloud of dust; a rocket leaves nothing.
void BuildConcrete(SceneObject& root) {
  const auto& a = LaneObjectAssets::Get();
  root.SetLayer(Layer("Obstacle"));
  AddMesh(root, a.concrete, a.world);
  AddSwap(root, a.concrete, a.concreteRubble);
  StandingBox(root, CONCRETE_SIZE);
  root.AddComponent<GhostColliders>();
  AddSound(root);
  auto* block = root.AddComponent<StaticLaneBlock>();
  block->causeVehicleCrash = true;
  block->onHitSoundGroup = LaneObjectSounds::Find(LaneObjectSounds::CONCRETE_BREAK);
  // The block stays put, so its shadow needs no follower; the block keeps the renderer itself
  // instead.
  block->blobShadowRenderer = Shadow(root, Vector3(3.6f, 1, 1.5f));
  // The dust is built along with the block, so it is ready at the moment of the hit.
  block->destroyParticles = Dust(root);
}

// A spike strip flat on the road. Its volume is a trigger on the obstacle layer: cars roll over it
// without a bump, and the wheels' downward test finds its "TyreEffector" tag and bursts the tyre.
void BuildStinger(SceneObject& root) {
  const auto& a = LaneObjectAssets::Get();
  root.SetLayer(Layer("Obstacle"));
  root.SetTag(Damage::TYRE_EFFECTOR_TAG);
  AddMesh(root, a.stinger, a.world);
  // The strip's mesh is 0.6 m deep, which a wheel moving 1 m between two tests could step over.
  // The volume is 1.6 m deep, so at least one test falls inside it.
  auto* volume = StandingBox(root, STINGER_VOLUME);
  volume->SetIsTrigger(true);
  root.AddComponent<GhostColliders>();
  auto* block = root.AddComponent<Stinger>();
  block->causeVehicleCrash = false;
}

void Decal(SceneObject& root, const MeshPtr& mesh) {
  // Decals take their colours from the vertices, so they can share the blocks' material. They get
  // no collider and do not affect the cars.
  AddMesh(root, mesh, LaneObjectAssets::Get().world);
  root.AddComponent<LaneDecal>();
}

// A pickup: its own glowing mesh, a trigger sphere only the player's car reaches, and a soft glow
// behind it that always faces the camera.
template <class T, class Info>
void BuildPickup(SceneObject& root, const MeshPtr& mesh, const MaterialPtr& material, const Color& glow,
                 const Info& info, const char* sound) {
  const auto& a = LaneObjectAssets::Get();
  const int layer = Layer("Pickup");
  root.SetLayer(layer);
  AddMesh(root, mesh, material);
  auto* trigger = root.AddComponent<SphereCollider>();
  // Slightly wider than the icon ring's 1 m radius, so touching the ring is enough to collect it.
  trigger->SetRadius(PICKUP_TRIGGER_RADIUS);
  trigger->SetIsTrigger(true);
  auto* pickup = root.AddComponent<T>();
  // Keeps the address, not a copy, so the info must outlive the pickup. The functions below return
  // statics for this reason; a temporary passed here would leave a dangling pointer.
  pickup->info = &info;
  pickup->pickupSounds = LaneObjectSounds::Find(sound);
  SceneObject* glowObj = Child(root, "Glow", Vector3(0));
  glowObj->SetLayer(layer);
  AddMesh(*glowObj, a.glowQuad, a.glow);
  auto* billboard = glowObj->AddComponent<Billboard>();
  // The glow material is shared by all pickups, so the colour is set on the billboard of each one;
  // the alpha of 0.75 softens it.
  billboard->color = Color(glow.r, glow.g, glow.b, 0.75f);
  pickup->glowBillboard = billboard;
}

// Valuables spin about the vertical axis and differ in value, pay type and speed.
ValuablePickupInfo MakeValuable(const char* name, int value, PayType payType, float spinSpeed) {
  ValuablePickupInfo info;
  info.name = name;
  info.value = value;
  info.payType = payType;
  info.spinAxis = Vector3(0, 1, 0);
  info.spinSpeed = spinSpeed;
  return info;
}

// The use type tells which limit matters: the timed abilities pass seconds and a count of 1, the
// counted one passes a time of 0 and its number of uses.
AbilityPickupInfo MakeAbility(const char* name, UseType useType, float time, int count, SpritePtr icon,
                              PickupSpawnPoint spawnPoint) {
  AbilityPickupInfo info;
  info.name = name;
  info.useType = useType;
  info.time = time;
  info.count = count;
  info.abilityIcon = std::move(icon);
  info.spawnPoint = spawnPoint;
  // The top and front spots ride on the car's body bone (x left, y forwards, z up): this turn stands
  // a mounted ability upright again, facing forwards.
  if (spawnPoint != PickupSpawnPoint::Centre) info.startRotation = Vector3(270, 180, 0);
  info.spinAxis = Vector3(0, 1, 0);
  info.spinSpeed = 100;
  return info;
}

}  // namespace

// Returns the same object on each call, which lets pickups hold a pointer to it. Each note is
// worth 10, against 1 for a gold coin.
const ValuablePickupInfo& CashInfo() {
  static const ValuablePickupInfo info = MakeValuable("Cash", 10, PayType::Cash, 140);
  return info;
}

const ValuablePickupInfo& GoldInfo() {
  static const ValuablePickupInfo info = MakeValuable("Gold", 1, PayType::Gold, 200);
  return info;
}

// Lasts 8 seconds. It sits at the car's centre, so MakeAbility leaves out the turn that the
// mounted abilities need.
const AbilityPickupInfo& ForceFieldInfo() {
  static const AbilityPickupInfo info =
      MakeAbility("ForceField", UseType::Time, 8.f, 1, PickupIcons::ForceField(), PickupSpawnPoint::Centre);
  return info;
}

// Lasts 10 seconds and rides on top of the car, so it gets the mounting turn.
const AbilityPickupInfo& MagnetInfo() {
  static const AbilityPickupInfo info =
      MakeAbility("Magnet", UseType::Time, 10.f, 1, PickupIcons::Magnet(), PickupSpawnPoint::Top);
  return info;
}

// Limited by use, not by time: three rockets, with the time left at 0.
const AbilityPickupInfo& RocketInfo() {
  static const AbilityPickupInfo info =
      MakeAbility("Rocket", UseType::Count, 0.f, 3, PickupIcons::Rocket(), PickupSpawnPoint::Top);
  return info;
}

void Register() {
  // A second call returns at once, so several callers may ask for registration without entering
  // the templates twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  TemplateRegistry::Register(ROAD_BARRIER, BuildBarrier);
  TemplateRegistry::Register(HAZARD_DRUM, BuildDrum);
  TemplateRegistry::Register(CONCRETE_BLOCK, BuildConcrete);
  TemplateRegistry::Register(STINGER, BuildStinger);
  // The lambda binds the mesh to the shared Decal recipe. Assets are fetched inside it, so
  // registering does not itself build them; the first builder to run does.
  TemplateRegistry::Register(DECAL_ARROW, [](SceneObject& root) { Decal(root, LaneObjectAssets::Get().arrow); });
  TemplateRegistry::Register(DECAL_CRACK, [](SceneObject& root) { Decal(root, LaneObjectAssets::Get().crack); });
  TemplateRegistry::Register(DECAL_OIL, [](SceneObject& root) { Decal(root, LaneObjectAssets::Get().oil); });
  // Only the pickup class is named; the info type is deduced from the argument, so the two have to
  // belong together.
  TemplateRegistry::Register(CASH_NOTE, [](SceneObject& root) {
    BuildPickup<ValuablePickup>(root, LaneObjectAssets::Get().cashNote, LaneObjectAssets::Get().cash, CASH, CashInfo(),
                                LaneObjectSounds::CASH_PICKUP);
  });
  TemplateRegistry::Register(GOLD_COIN, [](SceneObject& root) {
    BuildPickup<ValuablePickup>(root, LaneObjectAssets::Get().goldCoin, LaneObjectAssets::Get().gold, GOLD, GoldInfo(),
                                LaneObjectSounds::GOLD_PICKUP);
  });
  // Abilities share one pickup class and one sound; mesh, material, glow colour and info tell them
  // apart.
  TemplateRegistry::Register(FORCE_FIELD_PICKUP, [](SceneObject& root) {
    BuildPickup<AbilityPickup>(root, LaneObjectAssets::Get().forceFieldIcon, LaneObjectAssets::Get().forceField,
                               FORCE_FIELD, ForceFieldInfo(), LaneObjectSounds::ABILITY_PICKUP);
  });
  TemplateRegistry::Register(MAGNET_PICKUP, [](SceneObject& root) {
    BuildPickup<AbilityPickup>(root, LaneObjectAssets::Get().magnetIcon, LaneObjectAssets::Get().magnet, MAGNET,
                               MagnetInfo(), LaneObjectSounds::ABILITY_PICKUP);
  });
  TemplateRegistry::Register(ROCKET_PICKUP, [](SceneObject& root) {
    BuildPickup<AbilityPickup>(root, LaneObjectAssets::Get().rocketIcon, LaneObjectAssets::Get().rocket, ROCKET,
                               RocketInfo(), LaneObjectSounds::ABILITY_PICKUP);
  });
}

}  // namespace Korvane::LaneObjectTemplates
