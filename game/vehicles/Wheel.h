// One wheel of a road vehicle: its rim (the renderer the skin colours), its tyre (hidden when it
// bursts), its collider and its place among the four wheels.
#pragma once
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "game/core/WheelIndex.h"

namespace Korvane {

class BoxCollider;
class MeshFilter;
class ParticlePoolObject;
class MeshRenderer;
class PropertyBlock;
class ReferenceColor;

class Wheel : public Component {
 public:
  // Authored.
  Korvane::WheelIndex wheelIndex = Korvane::WheelIndex::None;
  MeshRenderer* tyreRenderer = nullptr;
  BoxCollider* wheelCollider = nullptr;

  Korvane::WheelIndex WheelIndex() const { return wheelIndex; }
  MeshRenderer* TyreRenderer() const { return tyreRenderer; }
  BoxCollider* WheelCollider() const { return wheelCollider; }
  MeshRenderer* Renderer() const { return renderer; }
  bool HasSparks() const { return hasSparks; }
  ParticlePoolObject* WheelSparks() const { return wheelSparks; }

  // Takes a pooled sparks effect, spawns it on the road under the wheel and keeps it until it
  // despawns (it stops by itself, so a wheel that stops grinding does not spray for ever).
  void SetWheelSparks(ParticlePoolObject* sparks);
  void UnsetWheelSparks();
  // On the road under the wheel: the height is the road's, not the wheel's.
  void UpdateWheelSparksPosition();

  void UpdateWheelMesh(MeshPtr mesh);
  // Channel 1..3: "_ColorN" from the colour and "_ReflectionN" from its reflectivity; any other
  // channel writes the renderer's values back unchanged.
  void UpdateColor(int maskChannel, const ReferenceColor* referenceColor);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  static constexpr float SPARKS_HEIGHT = 0.025f;
  Vector3 SparksPosition() const;

  static PropertyBlock& SharedBlock();
  MeshFilter* meshFilter = nullptr;
  MeshRenderer* renderer = nullptr;
  ParticlePoolObject* wheelSparks = nullptr;
  int sparksToken = 0;
  bool hasSparks = false;
};

}  // namespace Korvane
