// Renderers: components that put a mesh on screen with a material.
// A renderer shows while it is enabled and its object is active. Its parameter block overrides its
// material's values for this renderer only; the block is copied in and out, so a scratch block shared
// by several users never carries one renderer's values to another.
#pragma once
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PropertyBlock.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

class Renderer : public Component {
 public:
  ~Renderer() override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Whether any camera saw this renderer in the frame's visibility pass (decided every frame, drawn or not).
  bool IsVisible() const;
  // On frames that nothing draws (headless runs), the pass decides only the renderers whose visibility
  // is read; a component that reads it calls this once it knows the renderer, before the first pass it
  // reads (at creation). A renderer first asked without it is taken on then, and until the next pass
  // is answered against the cameras as the last pass saw them.
  void WatchVisibility();
  // World-space box around the drawn mesh.
  Bounds GetBounds() const;

  const MaterialPtr& SharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(MaterialPtr material);
  // This renderer's own copy of its material, made from the shared one the first time it is asked for.
  Material& GetMaterial();

  void GetPropertyBlock(PropertyBlock& out) const { out.CopyFrom(block_); }
  void SetPropertyBlock(const PropertyBlock& block);
  void ClearPropertyBlock();
  bool HasPropertyBlock() const { return !block_.IsEmpty(); }
  const PropertyBlock& Block() const { return block_; }
  uint64_t BlockHash() const { return blockHash_; }

  int lightmapIndex = -1;
  Vector4 lightmapScaleOffset{1, 1, 0, 0};

  // For the render system: the mesh to draw now (deformed meshes update here); null draws nothing.
  virtual const Mesh* MeshForDraw() = 0;
  virtual const Mesh* MeshForBounds() const = 0;
  const Matrix4& WorldMatrix() const;
  void MarkVisible(uint64_t passId) { visiblePass_ = passId; }
  int registryIndex = -1;
  int liveIndex = -1;
  int watchIndex = -1;

 private:
  void RefreshCache() const;
  MaterialPtr sharedMaterial_;
  bool ownsMaterial_ = false;
  PropertyBlock block_;
  uint64_t blockHash_ = 0;
  uint64_t visiblePass_ = 0;
  mutable uint64_t askedBeforePass_ = 0;  // taken on by IsVisible after this pass ran: decided on the spot
  mutable Matrix4 world_{1.f};
  mutable Bounds bounds_;
  mutable uint64_t cachedTransform_ = 0;
  mutable uint32_t cachedMesh_ = 0;
  mutable const Mesh* cachedMeshPtr_ = nullptr;
};

// Holds the mesh a MeshRenderer on the same object draws; null means none.
class MeshFilter : public Component {
 public:
  const MeshPtr& SharedMesh() const { return mesh_; }
  void SetSharedMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

 private:
  MeshPtr mesh_;
};

class MeshRenderer : public Renderer {
 public:
  void OnCreate() override;
  const Mesh* MeshForDraw() override;
  const Mesh* MeshForBounds() const override;

 private:
  MeshFilter* Filter() const;
  mutable MeshFilter* filter_ = nullptr;
};

// A mesh deformed by blend-shape weights (0..100) and by bones (one bone per vertex).
class SkinnedMeshRenderer : public Renderer {
 public:
  ~SkinnedMeshRenderer() override;
  const MeshPtr& SharedMesh() const { return mesh_; }
  void SetSharedMesh(MeshPtr mesh);
  // Draws a copy of the mesh drawn (or its source again) that differs at most in its colours: the
  // blend shape weights stay, and the deformed mesh is kept and takes the new colours, so a swap in
  // play allocates nothing. Any other mesh is set as `SetSharedMesh` sets it.
  void SwapMesh(MeshPtr mesh);
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;
  // Bone i moves the vertices whose bone index is i; the mesh's bind poses map mesh space to bone space.
  void SetBones(std::vector<SceneObject*> bones) {
    bones_ = std::move(bones);
    dirty_ = true;
  }
  const std::vector<SceneObject*>& Bones() const { return bones_; }
  const Mesh* MeshForDraw() override;
  const Mesh* MeshForBounds() const override { return mesh_.get(); }
  void ObjectGone(SceneObject* obj);

 private:
  bool BonesMoved();
  void Deform();
  MeshPtr mesh_;
  MeshPtr deformed_;
  std::vector<float> weights_;
  std::vector<SceneObject*> bones_;
  std::vector<Matrix4> boneMatrices_;
  std::vector<Vector3> scratchPositions_, scratchNormals_;
  uint32_t deformedFrom_ = 0;
  uint32_t sourceVersion_ = 0;
  bool dirty_ = true;
  bool colorsStale_ = false;  // the deformed mesh still has the colours of the mesh swapped out
};

}  // namespace Korvane
