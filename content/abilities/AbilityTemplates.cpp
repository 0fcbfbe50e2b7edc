/*
 * Builds the scene objects for the abilities, the rocket's projectile and the cargo crate out of
 * generated meshes, synthesised sounds and particle systems. Register() hands one builder function
 * per name to the template registry, then pairs the ability templates and their road pickups with
 * pickup infos in the catalog. The builders share the meshes and materials that Get() makes on its
 * first call and take their sound groups from AbilitySounds. They assemble components and fill in
 * fields; the behaviour itself lives in components such as ForceField, Magnet, Rocket and
 * RocketProjectile. The projectile's name has to be registered before the rocket's builder looks
 * it up.
 */
#include "content/abilities/AbilityTemplates.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/abilities/AbilitySounds.h"
#include "content/laneobjects/LaneObjectLook.h"
#include "content/laneobjects/LaneObjectTemplates.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "game/abilities/AbilityCatalog.h"
#include "game/abilities/AbilityLayers.h"
#include "game/abilities/ForceField.h"
#include "game/abilities/Magnet.h"
#include "game/abilities/Rocket.h"
#include "game/abilities/RocketProjectile.h"
#include "game/core/LayerMaskCache.h"
#include "game/core/TemplateRegistry.h"
#include "game/laneobjects/BoxPlanks.h"
#include "game/laneobjects/Obstacle.h"

namespace Korvane::AbilityTemplates {
namespace {

using LaneObjectLook::FORCE_FIELD;
using LaneObjectLook::MAGNET;
using LaneObjectLook::ROCKET;

constexpr float PI = 3.14159265f;
inline constexpr Color MAGNET_DARK = Color::Hex(0x9C1DB5);
inline constexpr Color POLE = Color::Hex(0xE6E9EE);
inline constexpr Color LAUNCHER_DARK = Color::Hex(0x2B2F36);
inline constexpr Color ROCKET_WHITE = Color::Hex(0xF4F1EA);
inline constexpr Color WOOD = Color::Hex(0xC98B4A);
inline constexpr Color WOOD_DARK = Color::Hex(0x8A5A2B);
// The hue comes from the lane object palette, so a change to FORCE_FIELD there recolours the
// bubble as well; the alpha is scaled further by the shader.
inline constexpr Color SHIELD = Color(FORCE_FIELD.r, FORCE_FIELD.g, FORCE_FIELD.b, 0.75f);
inline constexpr Color SHIELD_HIT = Color(1.f, 0.12f, 0.16f, 0.95f);

// The shield's surface: a thin cyan tint over the car, thickening to a bright rim where the bubble
// turns away from the eye (nearly white at the very edge), with faint bands rising over it. Alpha
// blended, so it reads over the pale road as well as over the dark car.
void RegisterShieldShader() {
  ShaderDesc d;
  d.name = "Abilities/Shield";
  d.kind = ShaderKind::World;
  d.blend = BlendMode::Alpha;
  d.queue = RenderQueue::Transparent;
  // With no depth written, the bubble cannot hide transparent things that are drawn after it.
  d.zWrite = false;
  // Both walls of the bubble are drawn. Normals on the far wall point away from the eye, which is
  // why the fragment code takes the absolute value of the dot product.
  d.cull = CullMode::Off;
  // The weights set how solid the bubble looks. With the idle alpha of 0.75, a part facing the eye
  // gets 0.75 * 0.28 = 0.21, or 0.30 at the peak of a band, while the rim gets 0.75 to 0.84. The
  // hit colour's 0.95 can reach 0.95 * 1.12 = 1.064 at the rim, so the result is clamped. Fog then
  // fades the alpha rather than tinting the colour.
  d.fragment = R"(
uniform vec4 _Color;
void main() {
  vec3 toEye = normalize(k_CameraPos - v_WorldPos);
  float facing = abs(dot(normalize(v_Normal), toEye));
  float rim = 1.0 - facing;
  float fresnel = rim * rim;
  float bands = 0.5 + 0.5 * sin(v_WorldPos.y * 9.0 - k_Time * 6.0);
  float a = _Color.a * (0.28 + 0.72 * fresnel + 0.12 * bands);
  vec3 c = mix(_Color.rgb, vec3(1.0), 0.6 * fresnel * fresnel);
  k_FragColor = vec4(c, clamp(a, 0.0, 1.0) * (1.0 - v_Fog));
}
)";
  d.defaults = {{"_Color", Vector4(1, 1, 1, 1)}};
  Shader::Register(std::move(d));
}

// A smooth ellipsoid with the given half sizes, normals of the ellipsoid's own surface.
MeshPtr Ellipsoid(const std::string& name, const Vector3& radii, int rings, int segments) {
  // Rings run from the top pole to the bottom one, segments round the y axis. The bubble's 16
  // rings and 32 segments give 17 * 33 = 561 vertices, because the last column repeats the first
  // one's positions with u = 1 instead of 0. Sharing that column would squeeze the whole texture
  // backwards into the final strip.
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<Color32> c;
  std::vector<uint32_t> idx;
  for (int r = 0; r <= rings; ++r) {
    const float phi = PI * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.f * PI * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 unit(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      v.push_back(unit * radii);
      // Dividing by the radii gives the true surface normal. Using the stretched position instead
      // would lean the normals towards the long axis and put the shader's rim in the wrong place.
      // No radius may be zero.
      n.push_back(Math::Normalized(unit / radii));
      uv.emplace_back(static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / rings);
      c.push_back(Color32(255, 255, 255, 255));
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Here b is the vertex one ring below a. With 32 segments a row holds 33 vertices, so r = 1,
      // s = 2 gives a = 35 and b = 68. In the first and last rows one triangle of each pair has
      // practically no area, as a whole ring collapses onto the pole.
      const uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s), b = a + row;
      idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  auto mesh = std::make_shared<Mesh>(name);
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(n));
  mesh->SetUV(std::move(uv));
  mesh->SetColors(std::move(c));
  mesh->SetTriangles(std::move(idx));
  mesh->RecalculateBounds();
  return mesh;
}

// A horseshoe magnet standing on a short post: magenta arms with white pole tips, open upwards.
MeshPtr MagnetMesh() {
  MeshBuilder b;
  b.SetColor(LAUNCHER_DARK).Cylinder(Vector3(0, 0.1f, 0), 0.09f, 0.2f, 10);
  b.SetColor(MAGNET_DARK).BevelBox(Vector3(0, 0.26f, 0), Vector3(0.86f, 0.16f, 0.26f), 0.04f);
  // The bend: short blocks stepping round the bottom corners.
  b.SetColor(MAGNET);
  for (float s : {-1.f, 1.f}) {
    // The arms span y 0.29 to 0.71 and the lower blocks reach further inwards, which fills the
    // corner between arm and base.
    b.BevelBox(Vector3(s * 0.33f, 0.5f, 0), Vector3(0.2f, 0.42f, 0.26f), 0.04f);
    b.BevelBox(Vector3(s * 0.25f, 0.31f, 0), Vector3(0.22f, 0.16f, 0.26f), 0.03f);
  }
  b.SetColor(POLE);
  // The tips start at y 0.7, just inside the arms, and are 0.01 wider and deeper, so their faces
  // never coincide with the magenta ones and flicker.
  for (float s : {-1.f, 1.f}) b.BevelBox(Vector3(s * 0.33f, 0.8f, 0), Vector3(0.21f, 0.2f, 0.27f), 0.03f);
  return b.Build("MagnetAbility");
}

// The launcher pod: three tubes side by side on a swivel base, pointing ahead.
MeshPtr LauncherMesh() {
  MeshBuilder b;
  b.SetColor(LAUNCHER_DARK).BevelBox(Vector3(0, 0.06f, 0), Vector3(0.5f, 0.12f, 0.6f), 0.03f);
  b.SetColor(ROCKET).BevelBox(Vector3(0, 0.3f, 0), Vector3(0.82f, 0.34f, 1.1f), 0.06f);
  const Quaternion alongZ = Math::Euler(90, 0, 0);
  // Cylinders stand along y, so each is turned onto z. The tubes end at z = 0.61, just past the
  // pod's front at 0.55, and the white discs reach 0.64, so they show at the mouths.
  for (float x : {-0.26f, 0.f, 0.26f}) {
    b.SetTransform(Vector3(x, 0.3f, 0.3f), alongZ);
    b.SetColor(LAUNCHER_DARK).Cylinder(Vector3(0), 0.1f, 0.62f, 10);
    b.SetTransform(Vector3(x, 0.3f, 0.62f), alongZ);
    b.SetColor(ROCKET_WHITE).Cylinder(Vector3(0), 0.075f, 0.04f, 10);
  }
  // The builder keeps its transform between shapes; without this reset the stripe would be placed
  // and turned like the last tube.
  b.SetTransform(Matrix4(1.f));
  b.SetColor(LaneObjectLook::HAZARD_YELLOW).Box(Vector3(0, 0.48f, -0.2f), Vector3(0.84f, 0.03f, 0.16f));
  return b.Build("RocketLauncher");
}

// The rocket: a white body with an orange nose and fins, along +z.
MeshPtr ProjectileMesh() {
  MeshBuilder b;
  const Quaternion alongZ = Math::Euler(90, 0, 0);
  b.SetTransform(Vector3(0), alongZ);
  b.SetColor(ROCKET_WHITE).Cylinder(Vector3(0), 0.14f, 1.0f, 12);
  // The nose is three ever thinner cylinders that meet or slightly overlap: the body ends at z =
  // 0.5, and the steps run 0.5 to 0.66, 0.65 to 0.75 and 0.75 to 0.81.
  b.SetTransform(Vector3(0, 0, 0.58f), alongZ);
  b.SetColor(ROCKET).Cylinder(Vector3(0), 0.11f, 0.16f, 12);
  b.SetTransform(Vector3(0, 0, 0.7f), alongZ);
  b.Cylinder(Vector3(0), 0.07f, 0.1f, 12);
  b.SetTransform(Vector3(0, 0, 0.78f), alongZ);
  b.Cylinder(Vector3(0), 0.03f, 0.06f, 8);
  b.SetTransform(Matrix4(1.f));
  b.SetColor(ROCKET);
  b.Box(Vector3(0, 0, -0.42f), Vector3(0.62f, 0.04f, 0.24f));
  b.Box(Vector3(0, 0, -0.42f), Vector3(0.04f, 0.62f, 0.24f));
  b.SetColor(LAUNCHER_DARK);
  b.SetTransform(Vector3(0, 0, -0.52f), alongZ);
  b.Cylinder(Vector3(0), 0.1f, 0.08f, 10);
  return b.Build("RocketProjectile");
}

// A wooden crate: planks across each face, darker battens on the edges.
MeshPtr CrateMesh(float size) {
  MeshBuilder b;
  const float h = size / 2;
  // The origin lies at the middle of the crate's underside, so the body is lifted by half the
  // size. It is a little smaller than the nominal size to leave the battens standing out.
  b.SetColor(WOOD).Box(Vector3(0, h, 0), Vector3(size * 0.96f));
  b.SetColor(WOOD_DARK);
  for (float y : {0.04f * size, size - 0.04f * size})
    for (float s : {-1.f, 1.f}) {
      b.Box(Vector3(s * h, y, 0), Vector3(0.1f * size, 0.09f * size, size));
      b.Box(Vector3(0, y, s * h), Vector3(size, 0.09f * size, 0.1f * size));
    }
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f}) b.Box(Vector3(sx * h, h, sz * h), Vector3(0.1f * size, size, 0.1f * size));
  // Gaps between the planks of each side.
  for (float y : {0.36f * size, 0.64f * size}) {
    // The two boxes make dark lines on the x and z faces in turn. At 0.985 of the size they stand
    // just proud of the 0.96 body, and their 0.9 extent stops exactly at the inner edges of the
    // corner battens.
    b.Box(Vector3(0, y, 0), Vector3(size * 0.985f, 0.025f * size, size * 0.9f));
    b.Box(Vector3(0, y, 0), Vector3(size * 0.9f, 0.025f * size, size * 0.985f));
  }
  return b.Build("CargoCrate");
}

MeshPtr PlankMesh() {
  MeshBuilder b;
  b.SetColor(WOOD).Box(Vector3(0), Vector3(0.8f, 0.07f, 0.24f));
  // The dark end piece is slightly thicker and deeper than the plank, so that it covers the wood
  // instead of sharing its faces.
  b.SetColor(WOOD_DARK).Box(Vector3(0.34f, 0.0f, 0), Vector3(0.1f, 0.08f, 0.25f));
  return b.Build("CratePlank");
}

struct Assets {
  MeshPtr shield, magnet, launcher, projectile, crate, plank;
  MaterialPtr shieldMaterial, world, flame, glow, fire;
};

const Assets& Get() {
  // Built once, on the first call, and kept until the program ends, so the references the builders
  // hold stay valid.
  static const Assets a = [] {
    // The shader comes first because the shield's material names it a few lines below.
    RegisterShieldShader();
    Assets s;
    s.shield = Ellipsoid("ForceFieldBubble", Vector3(1.75f, 1.45f, 3.1f), 16, 32);
    s.magnet = MagnetMesh();
    s.launcher = LauncherMesh();
    s.projectile = ProjectileMesh();
    s.crate = CrateMesh(1.f);
    s.plank = PlankMesh();
    s.shieldMaterial = Material::Create("Abilities/Shield", "ForceFieldShield");
    s.world = Material::Create("Standard", "AbilityParts");
    s.flame = Material::Create("Particles/Additive", "RocketFlame");
    s.glow = Material::Create("Particles/Additive", "AbilityGlow");
    s.fire = Material::Create("Particles/Alpha", "RocketFireball");
    return s;
  }();
  return a;
}

SceneObject* Child(SceneObject& parent, const char* name, const Vector3& localPosition) {
  SceneObject* o = parent.GetWorld().CreateObject(name, &parent);
  o->SetLocalPosition(localPosition);
  return o;
}

// Sets the shared mesh and material, so objects that pass the same asset draw from one copy.
// Changing such a material in place would show on all of them.
MeshRenderer* AddMesh(SceneObject& o, const MeshPtr& mesh, const MaterialPtr& material) {
  o.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  auto* r = o.AddComponent<MeshRenderer>();
  r->SetSharedMaterial(material);
  return r;
}

AudioSource* AddSource(SceneObject& o, float minDistance, float maxDistance) {
  auto* source = o.AddComponent<AudioSource>();
  source->SetSpatial(true);
  source->SetDistances(minDistance, maxDistance);
  source->SetOutputGroup(AudioGroup::SFX);
  return source;
}

ParticleSystem* AddParticles(SceneObject& o, const MaterialPtr& material) {
  // A negative number means there is no such layer to use, and the object goes on layer 0.
  o.SetLayer(LayerMaskCache::ParticleLayer() >= 0 ? LayerMaskCache::ParticleLayer() : 0);
  auto* p = o.AddComponent<ParticleSystem>();
  p->material = material;
  return p;
}

void BuildForceField(SceneObject& root) {
  const Assets& a = Get();
  root.SetLayer(AbilityLayers::ForceFieldLayer());
  // Its own kinematic body: carried by the car, its contacts its own.
  auto* body = root.AddComponent<RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  auto* capsule = root.AddComponent<CapsuleCollider>();
  capsule->SetDirection(2);
  capsule->SetRadius(1.5f);
  capsule->SetHeight(6.f);
  // The same centre as the bubble below, so what is hit matches what is seen: the height of 6 is
  // close to the bubble's length of 2 * 3.1 = 6.2, and the radius of 1.5 lies between its half
  // height and half width. Move or resize the two together.
  capsule->SetCenter(Vector3(0, 0.85f, 0.1f));
  SceneObject* bubble = Child(root, "Bubble", Vector3(0, 0.85f, 0.1f));
  AddMesh(*bubble, a.shield, a.shieldMaterial);
  AudioSource* hum = AddSource(root, 4.f, 60.f);
  hum->SetLoop(true);
  hum->SetVolume(0.6f);
  // The clip is picked while the object is built, not each time the hum starts. Without a group
  // the source simply keeps no clip.
  if (const SoundGroup* g = AbilitySounds::Find(AbilitySounds::FORCE_FIELD_HUM)) hum->SetClip(g->GetRandomSound());
  auto* field = root.AddComponent<ForceField>();
  // This is the same info object that Register() files in the catalog for both the ability and its
  // pickup.
  field->pickupInfo = &LaneObjectTemplates::ForceFieldInfo();
  field->color = SHIELD;
  field->hitColor = SHIELD_HIT;
  field->changeDuration = 0.3f;
  field->humSource = hum;
  field->hitSounds = AbilitySounds::Find(AbilitySounds::FORCE_FIELD_HIT);
}

// Sparks drawn in towards the magnet from all round it.
ParticleSystem* MagnetField(SceneObject& root) {
  SceneObject* o = Child(root, "Field", Vector3(0, 0.6f, 0));
  auto* p = AddParticles(*o, Get().glow);
  p->looping = true;
  p->duration = 1.f;
  p->maxParticles = 60;
  // At 40 a second and at most 0.5 s of life, about 20 sparks are alive at once, well below the
  // limit of 60.
  p->rateOverTime = 40;
  p->startLifetime = MinMax(0.35f, 0.5f);
  // Negative speeds send the sparks against the sphere's outward direction. They cover between 5 *
  // 0.35 = 1.75 and 7 * 0.5 = 3.5 units, so with a radius of 2.6 they fade out around the magnet;
  // a change to radius, speed or lifetime needs the others adjusted.
  p->startSpeed = MinMax(-7.f, -5.f);
  p->startSize = MinMax(0.12f, 0.22f);
  p->startColor = MAGNET;
  p->startColor2 = Color(1.f, 0.75f, 1.f, 1.f);
  p->colorOverLifetime.Add(0.f, Color(1, 1, 1, 0));
  p->colorOverLifetime.Add(0.3f, Color(1, 1, 1, 1));
  p->colorOverLifetime.Add(1.f, Color(1, 1, 1, 0.2f));
  p->shape = EmitShape::Sphere;
  p->shapeRadius = 2.6f;
  // Simulated in local space, the sparks keep up with the moving car instead of trailing behind
  // it.
  p->simulationSpace = SimulationSpace::Local;
  return p;
}

void BuildMagnet(SceneObject& root) {
  const Assets& a = Get();
  SceneObject* model = Child(root, "Model", Vector3(0));
  // The scale sits on the model's own child, so the particle field and the sound source on the
  // root are not enlarged with it.
  model->SetLocalScale(Vector3(1.2f));
  AddMesh(*model, a.magnet, a.world);
  ParticleSystem* field = MagnetField(root);
  AudioSource* pull = AddSource(root, 4.f, 60.f);
  // Unlike the shield's hum, this source gets neither a clip nor a loop flag here; Magnet receives
  // the source and the sound group together.
  pull->SetVolume(0.5f);
  auto* magnet = root.AddComponent<Magnet>();
  magnet->pickupInfo = &LaneObjectTemplates::MagnetInfo();
  magnet->radius = 20.f;
  magnet->pullSource = pull;
  magnet->pullSounds = AbilitySounds::Find(AbilitySounds::MAGNET_PULL);
  magnet->fieldParticles = field;
}

// Reloaded, the pod rises back into place with a little recoil nod.
AnimatorControllerPtr ReloadController() {
  // One controller serves every launcher. Its curves hold absolute local values that settle at
  // height 0, angle 0 and scale 1, so the animated object must rest at its parent's origin, as the
  // pod does in BuildRocket().
  static const AnimatorControllerPtr controller = [] {
    auto clip = std::make_shared<AnimationClip>("Reload");
    // The height starts 0.35 below rest, overshoots to 0.04 above it at 0.12 s and is settled by
    // 0.2 s; the nod and the stretch die out a little later.
    clip->AddCurve("", TransformChannel::PositionY,
                   AnimationCurve::Smooth({{0.f, -0.35f}, {0.12f, 0.04f}, {0.2f, 0.f}, {0.6f, 0.f}}));
    clip->AddCurve("", TransformChannel::EulerX,
                   AnimationCurve::Smooth({{0.f, 12.f}, {0.14f, -6.f}, {0.24f, 2.f}, {0.34f, 0.f}, {0.6f, 0.f}}));
    clip->AddCurve("", TransformChannel::ScaleY,
                   AnimationCurve::Smooth({{0.f, 0.6f}, {0.12f, 1.08f}, {0.22f, 1.f}, {0.6f, 1.f}}));
    clip->SetLength(0.6f);
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer& base = c->AddLayer("Base");
    AnimatorState& reload = base.AddState("Reload", clip);
    AnimatorState& idle = base.AddState("Idle");
    // Exit time 1 is the clip's full length, 0.6 s here. Reload is the default state, so a fresh
    // launcher rises once and then idles; no transition leads back from Idle.
    base.AddTransition(reload, idle).AtExitTime(1.f);
    base.SetDefaultState(reload);
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

// The loaded launcher's idle glow at the tube mouths.
ParticleSystem* LauncherGlow(SceneObject& parent) {
  SceneObject* o = Child(parent, "IdleGlow", Vector3(0, 0.3f, 0.66f));
  auto* p = AddParticles(*o, Get().glow);
  p->looping = true;
  p->duration = 1.f;
  p->maxParticles = 24;
  // About 14 * 0.4, or 6, sparks at a time: a faint shimmer just in front of the mouths at z =
  // 0.64.
  p->rateOverTime = 14;
  p->startLifetime = MinMax(0.25f, 0.4f);
  p->startSpeed = MinMax(0.3f, 0.8f);
  p->startSize = MinMax(0.1f, 0.2f);
  p->startColor = ROCKET;
  p->startColor2 = LaneObjectLook::HAZARD_YELLOW;
  p->colorOverLifetime.Add(0.f, Color(1, 1, 1, 1));
  p->colorOverLifetime.Add(1.f, Color(1, 1, 1, 0));
  p->shape = EmitShape::Box;
  p->shapeBox = Vector3(0.6f, 0.1f, 0.05f);
  p->simulationSpace = SimulationSpace::Local;
  return p;
}

void BuildRocket(SceneObject& root) {
  const Assets& a = Get();
  SceneObject* pod = Child(root, "Launcher", Vector3(0));
  AddMesh(*pod, a.launcher, a.world);
  auto* animator = pod->AddComponent<Animator>();
  animator->SetController(ReloadController());
  // A child of the root rather than of the pod, so the reload animation does not move or tilt the
  // point. It lies 0.26 ahead of the tube mouths.
  SceneObject* mouth = Child(root, "LaunchPoint", Vector3(0, 0.3f, 0.9f));
  auto* rocket = root.AddComponent<Rocket>();
  rocket->pickupInfo = &LaneObjectTemplates::RocketInfo();
  rocket->useDelay = 0.2f;
  // The lookup happens when this builder runs, so the projectile has to be in the registry by
  // then.
  rocket->projectileTemplate = TemplateRegistry::Find(ROCKET_PROJECTILE);
  rocket->rocketParticles = LauncherGlow(root);
  rocket->launchPoint = mouth;
}

// The launch flame bursts from the tail, then a trail of fire fading into smoke, left in the world.
ParticleSystem* Trail(SceneObject& root) {
  SceneObject* o = Child(root, "Trail", Vector3(0, 0, -0.6f));
  o->SetLocalRotation(Math::Euler(0, 180, 0));  // the cone opens backwards
  auto* p = AddParticles(*o, Get().flame);
  p->looping = true;
  p->duration = 1.f;
  // The steady trail holds about 180 * 0.45 = 81 particles and the burst adds 24, so the limit of
  // 260 leaves room and does not cut the flame short.
  p->maxParticles = 260;
  p->rateOverTime = 180;
  p->bursts[0] = ParticleBurst{0.f, 24};
  p->burstCount = 1;
  p->startLifetime = MinMax(0.2f, 0.45f);
  p->startSpeed = MinMax(2.f, 6.f);
  p->startSize = MinMax(0.25f, 0.45f);
  p->sizeOverLifetime = Vector2(0.7f, 1.8f);
  p->startColor = Color(1.f, 0.85f, 0.35f, 1.f);
  p->startColor2 = ROCKET;
  p->colorOverLifetime.Add(0.f, Color(1, 1, 1, 1));
  p->colorOverLifetime.Add(0.35f, Color(1.f, 0.55f, 0.25f, 0.8f));
  p->colorOverLifetime.Add(1.f, Color(0.35f, 0.35f, 0.38f, 0.f));
  p->shape = EmitShape::Cone;
  p->shapeAngle = 12.f;
  p->shapeRadius = 0.08f;
  p->drag = 2.f;
  p->simulationSpace = SimulationSpace::World;
  return p;
}

// The blast where a rocket strikes, about a car in size: a white flash, a fireball that swells from
// yellow through orange to red, and hot sparks thrown wide. It plays in the world, so the rocket can
// be parked and launched again while it burns out; the run loop adds the smoke, debris and scorch.
ParticleSystem* Blast(SceneObject& root) {
  const Assets& a = Get();
  // The three layers of the blast share this setup. Their longest lifetimes, 0.95, 0.26 and 0.9 s,
  // fit within the durations passed in, 1, 0.3 and 1 s; keep it so when changing either.
  auto burst = [&](SceneObject& o, int count, float duration, const MaterialPtr& material) {
    auto* p = AddParticles(o, material);
    p->SetSingleBurst(count, duration);
    p->shape = EmitShape::Sphere;
    p->simulationSpace = SimulationSpace::World;
    return p;
  };
  SceneObject* o = Child(root, "Blast", Vector3(0));
  // Alpha blended, so its orange holds over the pale road and the haze; the flash adds light.
  ParticleSystem* fireball = burst(*o, 24, 1.f, a.fire);
  fireball->shapeRadius = 1.2f;
  fireball->startLifetime = MinMax(0.55f, 0.95f);
  fireball->startSpeed = MinMax(2.f, 6.f);
  fireball->startSize = MinMax(3.f, 4.6f);
  fireball->startRotation = MinMax(0.f, 360.f);
  fireball->sizeOverLifetime = Vector2(0.9f, 2.2f);
  fireball->startColor = Color(1.f, 0.86f, 0.35f, 1.f);
  fireball->startColor2 = Color(1.f, 0.5f, 0.08f, 1.f);
  fireball->drag = 3.f;
  // Negative gravity lets the fireball drift upwards while the drag slows its spread.
  fireball->gravityModifier = -0.25f;
  fireball->colorOverLifetime.Add(0.f, Color(1, 1, 1, 1));
  fireball->colorOverLifetime.Add(0.35f, Color(1.f, 0.65f, 0.35f, 0.95f));
  fireball->colorOverLifetime.Add(0.7f, Color(0.75f, 0.25f, 0.1f, 0.7f));
  fireball->colorOverLifetime.Add(1.f, Color(0.25f, 0.2f, 0.2f, 0.f));

  SceneObject* flashObj = Child(*o, "Flash", Vector3(0, 0.6f, 0));
  ParticleSystem* flash = burst(*flashObj, 2, 0.3f, a.flame);
  flash->startLifetime = MinMax(0.2f, 0.26f);
  // With no speed the two flash particles stay where they appear and only grow and fade.
  flash->startSpeed = 0.f;
  flash->startSize = MinMax(7.f, 8.f);
  flash->sizeOverLifetime = Vector2(0.7f, 1.3f);
  flash->startColor = Color(1.f, 0.8f, 0.45f, 0.8f);
  flash->colorOverLifetime.Add(0.f, Color(1, 1, 1, 1));
  flash->colorOverLifetime.Add(1.f, Color(1.f, 0.7f, 0.3f, 0.f));

  SceneObject* sparksObj = Child(*o, "Sparks", Vector3(0));
  ParticleSystem* sparks = burst(*sparksObj, 28, 1.f, a.flame);
  // A smaller sphere than the fireball's, so the sparks start inside it and shoot out through it.
  sparks->shapeRadius = 0.4f;
  sparks->startLifetime = MinMax(0.4f, 0.9f);
  sparks->startSpeed = MinMax(10.f, 22.f);
  sparks->startSize = MinMax(0.25f, 0.5f);
  sparks->startColor = Color(1.f, 0.9f, 0.45f, 1.f);
  sparks->startColor2 = ROCKET;
  sparks->gravityModifier = 1.5f;
  sparks->drag = 1.f;
  sparks->colorOverLifetime.Add(0.f, Color(1, 1, 1, 1));
  sparks->colorOverLifetime.Add(0.6f, Color(1, 1, 1, 0.9f));
  sparks->colorOverLifetime.Add(1.f, Color(1.f, 0.4f, 0.1f, 0.f));
  return fireball;  // the flash and sparks play as its children
}

void BuildProjectile(SceneObject& root) {
  const Assets& a = Get();
  root.SetLayer(LayerMaskCache::ProjectileLayer() >= 0 ? LayerMaskCache::ProjectileLayer() : 0);
  auto* body = root.AddComponent<RigidBody>();
  // The body is moved by code rather than by forces, and as its collider is a trigger it reports
  // what it touches without pushing it.
  body->SetKinematic(true);
  body->SetUseGravity(false);
  auto* trigger = root.AddComponent<SphereCollider>();
  // Much wider than the visible body, whose radius is 0.14, so a near miss still counts as a
  // strike.
  trigger->SetRadius(0.55f);
  trigger->SetIsTrigger(true);
  SceneObject* model = Child(root, "Model", Vector3(0));
  AddMesh(*model, a.projectile, a.world);
  // Heard from much further off than the abilities on the car, 160 against 60, since the rocket
  // strikes well ahead.
  AddSource(root, 8.f, 160.f);
  auto* projectile = root.AddComponent<RocketProjectile>();
  projectile->fireParticles = Trail(root);
  projectile->blastParticles = Blast(root);
  projectile->fireSounds = AbilitySounds::Find(AbilitySounds::ROCKET_LAUNCH);
  projectile->explosionSounds = AbilitySounds::Find(AbilitySounds::ROCKET_EXPLOSION);
}

void BuildCargoBox(SceneObject& root) {
  const Assets& a = Get();
  root.SetLayer(LayerMaskCache::ObstacleLayer() >= 0 ? LayerMaskCache::ObstacleLayer() : 0);
  AddMesh(root, a.crate, a.world);
  auto* body = root.AddComponent<RigidBody>();
  body->SetMass(2.f);
  body->SetAngularDrag(0.2f);
  auto* box = root.AddComponent<BoxCollider>();
  // Matches the crate's body, 0.96 wide and centred half a unit up; the battens stick out beyond
  // it and do not collide.
  box->SetSize(Vector3(0.96f));
  box->SetCenter(Vector3(0, 0.5f, 0));
  // The parent sits at the crate's centre, so the places below are offsets from the middle and not
  // from the ground.
  SceneObject* planks = Child(root, "Planks", Vector3(0, 0.5f, 0));
  auto* burst = planks->AddComponent<BoxPlanks>();
  const Vector3 places[] = {{-0.3f, 0.3f, 0},  {0.3f, 0.3f, 0}, {0, 0.45f, 0.3f},
                            {0, 0.45f, -0.3f}, {0, -0.3f, 0},   {0.2f, 0, 0.2f}};
  for (const Vector3& p : places) {
    SceneObject* plank = Child(*planks, "Plank", p);
    // The angles derive from the place, which varies the planks without random numbers: (0.3, 0.3,
    // 0) turns 60 degrees about y, and (0, 0.45, 0.3) rolls 27 degrees about z.
    plank->SetLocalRotation(Math::Euler(0, p.x * 200.f, p.z * 90.f));
    AddMesh(*plank, a.plank, a.world);
    burst->planks.push_back(plank);
  }
  auto* obstacle = root.AddComponent<Obstacle>();
  // A crate is an obstacle to be broken, so it is marked as not causing a crash.
  obstacle->causeVehicleCrash = false;
  obstacle->breakSounds = AbilitySounds::Find(AbilitySounds::BOX_BREAK);
  obstacle->colliders.push_back(box);
  obstacle->planks = burst;
}

}  // namespace

void Register() {
  static bool registered = false;
  if (registered) return;
  // Set before the work starts, so a call made from within the registration returns at once.
  registered = true;
  // The launcher names its projectile's template, so that one comes first.
  TemplateRegistry::Register(ROCKET_PROJECTILE, BuildProjectile);
  TemplateRegistry::Register(CARGO_BOX, BuildCargoBox);
  namespace Lane = LaneObjectTemplates;
  // The prefix is needed: plain FORCE_FIELD would be ambiguous here between this namespace's
  // template name and the palette colour brought in above. MAGNET and ROCKET clash in the same
  // way.
  AbilityCatalog::Add(TemplateRegistry::Register(AbilityTemplates::FORCE_FIELD, BuildForceField),
                      &Lane::ForceFieldInfo());
  AbilityCatalog::Add(TemplateRegistry::Register(AbilityTemplates::MAGNET, BuildMagnet), &Lane::MagnetInfo());
  AbilityCatalog::Add(TemplateRegistry::Register(AbilityTemplates::ROCKET, BuildRocket), &Lane::RocketInfo());
  // The pickups on the road that give them.
  Lane::Register();
  // These lookups rely on Lane::Register() having just run. Each info thus stands in the catalog
  // for two templates, the ability and its pickup.
  AbilityCatalog::Add(TemplateRegistry::Find(Lane::FORCE_FIELD_PICKUP), &Lane::ForceFieldInfo());
  AbilityCatalog::Add(TemplateRegistry::Find(Lane::MAGNET_PICKUP), &Lane::MagnetInfo());
  AbilityCatalog::Add(TemplateRegistry::Find(Lane::ROCKET_PICKUP), &Lane::RocketInfo());
}

}  // namespace Korvane::AbilityTemplates
