/*
 * Spawns, ages and moves particles on the CPU and turns them into instances to draw. The live
 * particles are the first count_ entries of particles_; a dying one is overwritten by the last, so
 * their order is not kept. OnLateUpdate drives Simulate, which moves existing particles, then
 * emits, then updates the bounds, and raises onStopped when a run has ended. FillInstances reads
 * the result.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderRegistry.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {
uint32_t NextSeed() {
  static uint32_t seed = 0x2545F491u;
  seed = seed * 1664525u + 1013904223u;
  // Rand01 would return 0 for ever from a zero state, so the seed is kept odd.
  return seed | 1u;
}
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::~ParticleSystem() { RenderRegistry::Remove(this); }

void ParticleSystem::OnCreate() {
  RenderRegistry::Add(this);
  rng_ = NextSeed();
  if (!material) material = Material::Create("Particles/Alpha");
  EnsureStorage();
  // Play and Stop list the system (and its children) here; the first play must not allocate.
  family_.reserve(4);
}

void ParticleSystem::OnEnable() {
  // Children are left out, as each starts by its own playOnAwake.
  if (playOnAwake && !playing_) Play(false);
}

void ParticleSystem::OnDestroy() { RenderRegistry::Remove(this); }

void ParticleSystem::EnsureStorage() {
  maxParticles = std::max(0, maxParticles);
  if (particles_.size() != static_cast<size_t>(maxParticles)) {
    particles_.resize(static_cast<size_t>(maxParticles));
    // Shrinking the pool drops the particles past the new end.
    count_ = std::min(count_, maxParticles);
  }
}

float ParticleSystem::Rand01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, and the result runs from 0 to 1 with both ends included.
  return static_cast<float>(rng_ >> 8) / 16777215.f;
}

// The returned list is this system's own buffer and is overwritten by the next call.
std::vector<ParticleSystem*>& ParticleSystem::Family(bool withChildren) {
  family_.clear();
  if (withChildren)
    Object().GetComponentsInChildren<ParticleSystem>(family_, true);
  else
    family_.push_back(this);
  return family_;
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    p->EnsureStorage();
    // A system that is still playing keeps its clock, emission debt and fired bursts.
    if (!p->playing_) {
      p->time_ = 0.f;
      p->emitDebt_ = 0.f;
      p->burstsFired_ = 0;
    }
    p->playing_ = true;
    p->emitting_ = true;
    p->stopNotified_ = false;
  }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  for (ParticleSystem* p : Family(withChildren)) {
    p->emitting_ = false;
    // Particles not cleared go on moving after this, and onStopped follows from OnLateUpdate once
    // none are left.
    p->playing_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) p->count_ = 0;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) p->count_ = 0;
}

void ParticleSystem::Emit(int count) {
  EnsureStorage();
  Matrix4 toWorld = Object().LocalToWorld();
  Quaternion rotation = Object().Rotation();
  for (int i = 0; i < count; ++i) SpawnOne(toWorld, rotation);
  // Works without Play too, and arms onStopped for when these particles have died.
  if (count > 0) stopNotified_ = false;
}

void ParticleSystem::SpawnOne(const Matrix4& toWorld, const Quaternion& rotation) {
  if (count_ >= static_cast<int>(particles_.size())) return;
  Vector3 pos(0), dir(0, 0, 1);
  switch (shape) {
    case EmitShape::Point:
      break;
    case EmitShape::Sphere: {
      Vector3 d(Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1);
      dir = Math::Normalized(d);
      if (Math::SqrMagnitude(dir) == 0.f) dir = Vector3(0, 1, 0);
      pos = dir * (shapeRadius * Rand01());
      break;
    }
    case EmitShape::Cone: {
      float a = shapeAngle * Math::DEG2RAD * std::sqrt(Rand01());
      float phi = 2.f * Math::PI * Rand01();
      dir = Vector3(std::sin(a) * std::cos(phi), std::sin(a) * std::sin(phi), std::cos(a));
      // The square root spreads positions evenly over the disc: a draw of 0.25 gives half the
      // radius, which encloses a quarter of the area. Sharing phi with the direction makes
      // particles fan out from the axis.
      float r = shapeRadius * std::sqrt(Rand01());
      pos = Vector3(r * std::cos(phi), r * std::sin(phi), 0);
      break;
    }
    case EmitShape::Box:
      pos = Vector3((Rand01() - 0.5f) * shapeBox.x, (Rand01() - 0.5f) * shapeBox.y, (Rand01() - 0.5f) * shapeBox.z);
      break;
  }
  Particle& p = particles_[count_++];
  float speed = Sample(startSpeed);
  if (simulationSpace == SimulationSpace::World) {
    p.position = Vector3(toWorld * Vector4(pos, 1.f));
    // Rotation alone is applied, so the object's scale does not change the speed.
    p.velocity = rotation * dir * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  p.age = 0.f;
  // Kept above zero because FillInstances divides by it.
  p.lifetime = std::max(1e-3f, Sample(startLifetime));
  p.size = Sample(startSize);
  p.rotation = Sample(startRotation) * Math::DEG2RAD;
  p.color =
      startColorPickOne ? (Rand01() < 0.5f ? startColor : startColor2) : Color::Lerp(startColor, startColor2, Rand01());
}

void ParticleSystem::OnLateUpdate() {
  if (!IsAlive() && stopNotified_) return;
  Simulate(Time::DeltaTime() * std::max(0.f, simulationSpeed));
  if (!IsAlive() && !stopNotified_) {
    // Set before raising, so a handler that calls Play or Emit can arm the event again.
    stopNotified_ = true;
    onStopped.Raise();
  }
}

void ParticleSystem::Simulate(float dt) {
  EnsureStorage();
  if (dt <= 0.f && !playing_) return;
  // Age and move live particles; dead ones are swapped out.
  Vector3 gravity(0, -kGravity * gravityModifier, 0);
  // Turned into local space so that it still pulls down in the world when the object is tilted.
  if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(Object().Rotation()) * gravity;
  float keep = drag > 0.f ? std::max(0.f, 1.f - drag * dt) : 1.f;
  for (int i = 0; i < count_;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i stays put, so the particle moved into this slot is aged in the same step.
      p = particles_[--count_];
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }
  if (playing_ && emitting_) {
    Matrix4 toWorld = Object().LocalToWorld();
    Quaternion rotation = Object().Rotation();
    float start = time_;
    time_ += dt;
    for (int b = 0; b < std::min(burstCount, static_cast<int>(bursts.size())); ++b) {
      // Bit b records that burst b has fired in this cycle.
      if ((burstsFired_ >> b) & 1u) continue;
      if (time_ >= bursts[b].time) {
        burstsFired_ |= 1u << b;
        for (int k = 0; k < bursts[b].count; ++k) SpawnOne(toWorld, rotation);
      }
    }
    // Time past the duration emits nothing: going from 0.75 to 1.25 with duration 1, rate 10 and
    // no earlier debt, the debt becomes 2.5, giving two particles with 0.5 carried over.
    float emitTime = std::min(time_, duration) - std::min(start, duration);
    emitDebt_ += std::max(0.f, emitTime) * rateOverTime;
    while (emitDebt_ >= 1.f) {
      emitDebt_ -= 1.f;
      SpawnOne(toWorld, rotation);
    }
    if (time_ >= duration) {
      if (looping) {
        // The lower limit avoids a remainder by zero when duration is 0.
        time_ = std::fmod(time_, std::max(1e-3f, duration));
        burstsFired_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
  // A system that does not loop stops playing once it has emitted everything and all have died.
  if (playing_ && !emitting_ && count_ == 0) playing_ = false;
  // World-space box around the live particles, for culling.
  if (count_ > 0) {
    Matrix4 toWorld = simulationSpace == SimulationSpace::Local ? Object().LocalToWorld() : Matrix4(1.f);
    Vector3 mn(Math::INFINITY_F), mx(-Math::INFINITY_F);
    float maxSize = 0.f;
    for (int i = 0; i < count_; ++i) {
      Vector3 w = Vector3(toWorld * Vector4(particles_[i].position, 1.f));
      mn = glm::min(mn, w);
      mx = glm::max(mx, w);
      maxSize = std::max(maxSize, particles_[i].size);
    }
    float pad = maxSize * std::max(sizeOverLifetime.x, sizeOverLifetime.y);
    bounds_.SetMinMax(mn - Vector3(pad), mx + Vector3(pad));
  } else {
    bounds_ = Bounds(Object().Position(), Vector3(0));
  }
}

void ParticleSystem::FillInstances(std::vector<ParticleInstance>& out) const {
  bool local = simulationSpace == SimulationSpace::Local;
  Matrix4 toWorld = local ? Object().LocalToWorld() : Matrix4(1.f);
  for (int i = 0; i < count_; ++i) {
    const Particle& p = particles_[i];
    float t = p.age / p.lifetime;
    Vector3 w = local ? Vector3(toWorld * Vector4(p.position, 1.f)) : p.position;
    // The object's scale moves local particles but does not change their size.
    float size = p.size * Math::LerpUnclamped(sizeOverLifetime.x, sizeOverLifetime.y, t);
    Color c = colorOverLifetime.count > 0 ? p.color * colorOverLifetime.Evaluate(t) : p.color;
    out.push_back(ParticleInstance{Vector4(w, size), c.ToVector4(), Vector4(p.rotation, t, 0, 0)});
  }
}

}  // namespace Korvane
