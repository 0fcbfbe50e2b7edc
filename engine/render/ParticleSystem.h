// CPU particle systems drawn as camera-facing quads, one instanced draw per system.
// A system plays for `duration` seconds (again and again when looping), emitting by rate and bursts.
// Stop either ends emission and lets live particles finish, or clears them too. When a played system
// has run its course (not emitting, no particle left) `onStopped` is raised once, from the system's
// after-update step. Simulation runs at the scaled frame time times `simulationSpeed`.
// Storage is sized once to `maxParticles`, so playing never allocates.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

enum class SimulationSpace : uint8_t { Local, World };
enum class EmitShape : uint8_t { Point, Sphere, Cone, Box };
enum class StopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

struct MinMax {
  float min = 1.f, max = 1.f;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant converts implicitly
  MinMax(float a, float b) : min(a), max(b) {}
};

struct ParticleBurst {
  float time = 0.f;
  int count = 0;
};

class ParticleSystem : public Component {
 public:
  ~ParticleSystem() override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnLateUpdate() override;

  // ---- settings ----
  float duration = 1.f;
  bool looping = false;
  bool playOnAwake = false;
  int maxParticles = 100;
  MinMax startLifetime{1.f};
  MinMax startSpeed{5.f};
  MinMax startSize{1.f};
  MinMax startRotation{0.f};  // degrees
  Color startColor = Color::White();
  Color startColor2 = Color::White();  // each particle starts at a random mix of the two
  bool startColorPickOne = false;      // ... or at one of the two, drawn at random (sparks among shards)
  Vector2 sizeOverLifetime{1.f, 1.f};  // size multiplier at birth and at death
  Gradient colorOverLifetime;          // multiplies the start colour; no keys: white
  float gravityModifier = 0.f;         // times 9.81 m/s² downwards
  float drag = 0.f;                    // fraction of speed lost per second
  SimulationSpace simulationSpace = SimulationSpace::Local;
  float simulationSpeed = 1.f;  // any value >= 0
  float rateOverTime = 10.f;    // particles per second
  std::array<ParticleBurst, 4> bursts{};
  int burstCount = 0;
  EmitShape shape = EmitShape::Cone;
  float shapeRadius = 0.f;
  float shapeAngle = 25.f;  // cone half-angle, degrees, around local +z
  Vector3 shapeBox{1.f, 1.f, 1.f};
  MaterialPtr material;  // default: "Particles/Alpha"

  Event<> onStopped;

  // ---- set-up ----
  // One burst of `count` at the start and nothing after, with room for all of it: a system that ends
  // once its last particle dies.
  void SetSingleBurst(int count, float seconds) {
    looping = false;
    duration = seconds;
    rateOverTime = 0;
    bursts[0] = ParticleBurst{0.f, count};
    burstCount = 1;
    maxParticles = count;
  }

  // ---- control ----
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // True from Play until Stop, or until a system that does not loop has run its course.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  bool IsAlive() const { return playing_ || count_ > 0; }
  int ParticleCount() const { return count_; }
  float SystemTime() const { return time_; }
  void Simulate(float dt);

  // ---- for the render system ----
  // Appends the live particles as world-space instances.
  void FillInstances(std::vector<ParticleInstance>& out) const;
  const Bounds& WorldBounds() const { return bounds_; }

 private:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float lifetime;
    float size;
    float rotation;
    Color color;
  };
  void EnsureStorage();
  void SpawnOne(const Matrix4& toWorld, const Quaternion& rotation);
  float Rand01();
  float Sample(const MinMax& m) { return m.min + (m.max - m.min) * Rand01(); }
  std::vector<ParticleSystem*>& Family(bool withChildren);

  std::vector<Particle> particles_;
  std::vector<ParticleSystem*> family_;
  int count_ = 0;
  float time_ = 0.f;
  float emitDebt_ = 0.f;
  uint32_t burstsFired_ = 0;
  uint32_t rng_ = 0x9E3779B9u;
  bool playing_ = false;
  bool emitting_ = false;
  bool stopNotified_ = true;
  Bounds bounds_;
};

}  // namespace Korvane
