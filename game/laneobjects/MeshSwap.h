// Swaps the mesh an object draws: its base mesh, its other (broken or burnt) mesh, or none.
#pragma once
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Korvane {

class MeshFilter;

class MeshSwap : public Component {
 public:
  MeshPtr baseMesh;   // authored
  MeshPtr otherMesh;  // authored

  void SetToBaseMesh();
  void SetToOtherMesh();
  void SetToNoMesh();

  MeshFilter* Filter() const { return meshFilter; }
  void OnCreate() override;

 private:
  MeshFilter* meshFilter = nullptr;  // on the same object, found at creation
};

}  // namespace Korvane
