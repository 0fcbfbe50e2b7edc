/*
 * Describes the run's pooled effects as Templates, each a name plus a function that dresses a root
 * object. An accessor keeps its Template in a function-local static, so it is made on the first
 * call and later calls return the same address; Assign relies on this when it stores raw pointers
 * in the manager. The particle recipes start from Burst, which adds the components and sets shared
 * defaults, and then override what differs, so overrides have to come after that call. The decal
 * and the sound player set up their objects without it.
 */
#include "content/fx/FxTemplates.h"

#include <cmath>

#include "content/audio/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/core/LayerMaskCache.h"
#include "game/core/PoolObject.h"
#include "game/fx/AudioOneShotPoolObject.h"
#include "game/fx/ParticlePoolObject.h"
#include "game/fx/ParticlesManager.h"

namespace Korvane::FxTemplates {

namespace {

// sRGB palette of the look, as linear-ish float channels.
const Color SPARK{1.f, 0.82f, 0.3f, 1.f};
const Color SPARK_HOT{1.f, 0.96f, 0.75f, 1.f};
const Color CRASH_SMOKE{0.62f, 0.63f, 0.66f, 0.8f};
const Color FIRE{1.f, 0.48f, 0.1f, 1.f};
const Color SOOT{0.13f, 0.12f, 0.12f, 1.f};
const Color SMOKE_DARK{0.22f, 0.22f, 0.24f, 0.85f};
const Color RUBBER{0.07f, 0.07f, 0.08f, 1.f};
const Color PUFF{0.86f, 0.86f, 0.83f, 0.55f};
const Color WOOD{0.8f, 0.56f, 0.3f, 1.f};
const Color HAZARD{1.f, 0.54f, 0.12f, 1.f};
const Color CASH{0.24f, 0.86f, 0.52f, 1.f};
const Color CASH_LIGHT{0.75f, 1.f, 0.86f, 1.f};
const Color GOLD{1.f, 0.78f, 0.24f, 1.f};
const Color GOLD_LIGHT{1.f, 0.95f, 0.7f, 1.f};
const Color SCORCH{0.09f, 0.085f, 0.09f, 1.f};
const Color SCORCH_RIM{0.17f, 0.17f, 0.19f, 1.f};

// One set of materials shared by the templates. It is made on the first Get() rather than during
// static initialisation.
struct Materials {
  MaterialPtr alpha = Material::Create("Particles/Alpha", "FxAlpha");
  MaterialPtr additive = Material::Create("Particles/Additive", "FxAdditive");
  MaterialPtr decal = Material::Create("Standard", "FxScorch");
  static const Materials& Get() {
    static const Materials m;
    return m;
  }
};

// Fades to transparent over the particle's life.
Gradient FadeOut(float holdUntil = 0.5f) {
  // Alpha holds at one until holdUntil and then drops to zero at the end of life: with 0.75, a
  // particle that lives 1.6 s starts to fade at 1.2 s.
  Gradient g;
  g.Add(0.f, Color(1, 1, 1, 1));
  g.Add(holdUntil, Color(1, 1, 1, 1));
  g.Add(1.f, Color(1, 1, 1, 0));
  return g;
}

// One burst at the start; the effect ends when its last particle dies.
ParticleSystem& Burst(SceneObject& root, int count, float duration) {
  root.SetLayer(LayerMaskCache::ParticleLayer());
  auto* p = root.AddComponent<ParticleSystem>();
  // The recipes pass a duration no shorter than their longest start lifetime, for example 1.8 s
  // against 1.6 s in VehicleCrash. Keep that when lengthening a lifetime.
  p->SetSingleBurst(count, duration);
  p->playOnAwake = false;
  p->shape = EmitShape::Sphere;
  p->shapeRadius = 0.25f;
  // In world space, particles already thrown stay on their own paths if the emitter moves, instead
  // of being dragged along with it.
  p->simulationSpace = SimulationSpace::World;
  p->colorOverLifetime = FadeOut();
  p->material = Materials::Get().alpha;
  // The pool component goes on before the recipe's overrides, so at this moment the system still
  // holds the defaults above.
  root.AddComponent<ParticlePoolObject>();
  return *p;
}

// Builds the scorch as two flat filled fans that share one irregular outline, a lighter one below
// and a darker, smaller one on top.
MeshPtr ScorchMesh() {
  MeshBuilder b;
  const Vector3 up(0, 1, 0);
  constexpr int N = 18;
  constexpr float PI = 3.14159265f;
  // A fixed irregular rim, so every scorch is the same asset.
  float radius[N];
  // The seed is fixed and the unsigned arithmetic wraps by definition, so the sequence is the same
  // on every run.
  uint32_t s = 0x5C0Eu;
  for (float& r : radius) {
    s = s * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^24 give a fraction from 0 up to but not including 1, so a
    // radius lies between 1.1 and 1.6; a fraction of 0.5 gives 1.35.
    r = 1.1f + 0.5f * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  auto ring = [&](float scale, float y, const Color& c) {
    b.SetColor(c);
    for (int i = 0; i < N; ++i) {
      const float a0 = 2 * PI * static_cast<float>(i) / N, a1 = 2 * PI * static_cast<float>(i + 1) / N;
      const Vector3 p0(std::cos(a0) * radius[i] * scale, y, std::sin(a0) * radius[i] * scale);
      // The modulo makes the last segment reuse radius[0], which closes the outline: for i = 17
      // the second point takes index 0.
      const Vector3 p1(std::cos(a1) * radius[(i + 1) % N] * scale, y, std::sin(a1) * radius[(i + 1) % N] * scale);
      // Taking p1 before p0 makes the triangle's cross product point up, in agreement with the
      // normal passed in.
      b.Triangle(Vector3(0, y, 0), p1, p0, up);
    }
  };
  // Both fans scale the same radii, so the dark one (0.88 to 1.28) stays inside the light one
  // (1.375 to 2.0) at every angle. Its lift of 0.004 keeps the two surfaces from sharing a plane
  // and flickering.
  ring(1.25f, 0, SCORCH_RIM);
  ring(0.8f, 0.004f, SCORCH);
  return b.Build("Scorch");
}

}  // namespace

const Template& VehicleCrash() {
  static const Template t("VehicleCrashParticles", [](SceneObject& root) {
    ParticleSystem& p = Burst(root, 44, 1.8f);
    p.shapeRadius = 0.4f;
    p.startLifetime = MinMax{0.5f, 1.6f};
    p.startSpeed = MinMax{3.f, 10.f};
    p.startSize = MinMax{0.2f, 0.65f};
    p.startColor = SPARK;
    p.startColor2 = CRASH_SMOKE;
    p.startColorPickOne = true;
    p.sizeOverLifetime = Vector2(0.8f, 2.4f);
    p.gravityModifier = 0.6f;
    p.drag = 1.2f;
  });
  return t;
}

const Template& ExplosionDebris() {
  static const Template t("ExplosionDebrisParticles", [](SceneObject& root) {
    ParticleSystem& p = Burst(root, 32, 1.8f);
    p.startLifetime = MinMax{0.9f, 1.7f};
    p.startSpeed = MinMax{8.f, 17.f};
    p.startSize = MinMax{0.22f, 0.55f};
    p.startColor = SOOT;
    p.startColor2 = FIRE;
    p.startColorPickOne = true;
    p.gravityModifier = 2.f;
    p.drag = 0.3f;
    p.colorOverLifetime = FadeOut(0.75f);
  });
  return t;
}

const Template& ExplosionSmoke() {
  static const Template t("ExplosionSmokeParticles", [](SceneObject& root) {
    ParticleSystem& p = Burst(root, 16, 2.6f);
    p.shapeRadius = 0.8f;
    p.startLifetime = MinMax{1.4f, 2.6f};
    p.startSpeed = MinMax{1.f, 4.f};
    p.startSize = MinMax{1.6f, 3.f};
    p.startColor = FIRE;
    p.startColor2 = SMOKE_DARK;
    p.sizeOverLifetime = Vector2(0.6f, 2.2f);
    p.gravityModifier = -0.15f;
    p.drag = 1.2f;
    // Burns bright for a moment, then rolls on as dark smoke.
    Gradient g;
    g.Add(0.f, Color(1.f, 0.85f, 0.6f, 1.f));
    g.Add(0.2f, Color(0.45f, 0.42f, 0.42f, 0.9f));
    g.Add(1.f, Color(0.35f, 0.35f, 0.37f, 0.f));
    // Replaces the plain fade set by Burst. The last key has zero alpha, so the smoke still
    // vanishes instead of popping out.
    p.colorOverLifetime = g;
  });
  return t;
}

const Template& WheelSparks() {
  static const Template t("WheelSparksParticles", [](SceneObject& root) {
    ParticleSystem& p = Burst(root, 0, 1.2f);
    p.burstCount = 0;
    // A steady stream in place of a burst. At 90 a second and at most 0.4 s of life, about 36
    // sparks are alive at once, which fits under the cap of 48; raising the rate or the lifetime
    // means checking the cap too.
    p.rateOverTime = 90;
    p.maxParticles = 48;
    p.shapeRadius = 0.05f;
    p.startLifetime = MinMax{0.15f, 0.4f};
    p.startSpeed = MinMax{2.f, 6.f};
    p.startSize = MinMax{0.1f, 0.22f};
    p.startColor = SPARK;
    p.startColor2 = SPARK_HOT;
    p.gravityModifier = 1.f;
    p.material = Materials::Get().additive;
  });
  return t;
}

const Template& TyreBurst() {
  static const Template t("TyreBurstParticles", [](SceneObject& root) {
    ParticleSystem& p = Burst(root, 22, 1.2f);
    p.startLifetime = MinMax{0.4f, 1.1f};
    p.startSpeed = MinMax{3.f, 8.f};
    p.startSize = MinMax{0.08f, 0.34f};
    p.startColor = RUBBER;
    p.startColor2 = PUFF;
    p.startColorPickOne = true;
    p.sizeOverLifetime = Vector2(1.f, 2.4f);
    p.gravityModifier = 0.9f;
    p.drag = 1.f;
  });
  return t;
}

const Template& BrokenBox() {
  static const Template t("BrokenBoxParticles", [](SceneObject& root) {
    ParticleSystem& p = Burst(root, 16, 1.5f);
    p.startLifetime = MinMax{0.8f, 1.4f};
    p.startSpeed = MinMax{4.f, 9.f};
    p.startSize = MinMax{0.25f, 0.5f};
    p.startColor = WOOD;
    p.startColor2 = HAZARD;
    p.startColorPickOne = true;
    p.gravityModifier = 2.f;
    p.drag = 0.4f;
  });
  return t;
}

const Template& CashPickup() {
  static const Template t("CashPickupParticles", [](SceneObject& root) {
    ParticleSystem& p = Burst(root, 18, 1.2f);
    p.shapeRadius = 0.8f;
    p.startLifetime = MinMax{0.6f, 1.1f};
    p.startSpeed = MinMax{1.f, 2.5f};
    p.startSize = MinMax{0.25f, 0.5f};
    p.startColor = CASH;
    p.startColor2 = CASH_LIGHT;
    p.startColorPickOne = true;
    p.sizeOverLifetime = Vector2(1.f, 0.2f);
    p.gravityModifier = -3.f;  // glints rise over the car
  });
  return t;
}

const Template& GoldPickup() {
  static const Template t("GoldPickupParticles", [](SceneObject& root) {
    ParticleSystem& p = Burst(root, 24, 1.f);
    p.startLifetime = MinMax{0.4f, 0.85f};
    p.startSpeed = MinMax{3.f, 7.f};
    p.startSize = MinMax{0.22f, 0.48f};
    p.startColor = GOLD;
    p.startColor2 = GOLD_LIGHT;
    p.sizeOverLifetime = Vector2(1.f, 0.3f);
    p.gravityModifier = -0.2f;
    p.drag = 2.f;
    p.material = Materials::Get().additive;
  });
  return t;
}

const Template& ExplosionDecal() {
  // The mesh is built once, outside the recipe, so copies share it. As a static it needs no
  // capture in the lambda.
  static const MeshPtr mesh = ScorchMesh();
  static const Template t("ExplosionDecal", [](SceneObject& root) {
    root.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(Materials::Get().decal);
    // A plain PoolObject, since there is no particle system here whose end could send the copy
    // back.
    root.AddComponent<PoolObject>();
  });
  return t;
}

const Template& OneShotAudioPlayer() {
  // The recipe sets no clip, only the mixer group and the positional settings, so one template
  // serves different sounds.
  static const Template t("OneShotAudioPlayer", [](SceneObject& root) {
    auto* source = root.AddComponent<AudioSource>();
    source->SetOutputGroup(AudioGroup::SFX);
    source->SetSpatial(true);
    source->SetDistances(6.f, 150.f);
    root.AddComponent<AudioOneShotPoolObject>();
  });
  return t;
}

const SoundGroup* TyreBurstSounds() { return GameSounds::Find(GameSounds::TYRE_BURST); }

// Calling an accessor for the first time makes its template, so this also does that work up front.
// The pointers lead to statics and stay valid until the process shuts down. A new effect needs its
// accessor and a line here.
void Assign(ParticlesManager& manager) {
  manager.vehicleCrashParticles = &VehicleCrash();
  manager.explosionDebrisParticles = &ExplosionDebris();
  manager.explosionSmokeParticles = &ExplosionSmoke();
  manager.wheelSparksParticles = &WheelSparks();
  manager.tyreBustParticles = &TyreBurst();
  manager.brokenBoxParticles = &BrokenBox();
  manager.cashPickupParticles = &CashPickup();
  manager.goldPickupParticles = &GoldPickup();
  manager.explosionDecal = &ExplosionDecal();
  manager.oneShotAudioPlayer = &OneShotAudioPlayer();
  manager.tyreBustSounds = TyreBurstSounds();
}

}  // namespace Korvane::FxTemplates
