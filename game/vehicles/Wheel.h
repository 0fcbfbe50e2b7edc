// One wheel of a road vehicle: its rim (the renderer the skin colours), its tyre (hidden when it
// bursts), its collider and its place among the four wheels.
#pragma once
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "game/vehicles/WheelIndex.h"

namespace Korvane {

class BoxCollider;
class MeshFilter;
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
  // Sparks follow the particle effects of the run; until they exist a wheel never holds any.
  bool HasSparks() const { return hasSparks; }

  void UpdateWheelMesh(MeshPtr mesh);
  // Channel 1..3: "_ColorN" from the colour and "_ReflectionN" from its reflectivity; any other
  // channel writes the renderer's values back unchanged.
  void UpdateColor(int maskChannel, const ReferenceColor* referenceColor);

  void OnCreate() override;

 private:
  static PropertyBlock& SharedBlock();
  MeshFilter* meshFilter = nullptr;
  MeshRenderer* renderer = nullptr;
  bool hasSparks = false;
};

}  // namespace Korvane
