/*
 * Registers renderers with RenderRegistry and gives the render system a mesh, a world matrix and
 * bounds for them. Creation adds a renderer, enabling and disabling switch its live state, and
 * destruction takes it out again. The matrix and bounds are worked out on demand in RefreshCache
 * and kept until the transform or mesh changes. MeshRenderer draws the mesh of a MeshFilter on its
 * object; SkinnedMeshRenderer refreshes its bone matrices in MeshForDraw and rebuilds a private
 * deformed copy when an input has changed.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Visibility.h"

namespace Korvane {

// ---- Renderer ----

Renderer::~Renderer() {
  // The registry was handed this raw pointer, so it must let go before the memory is freed, even
  // if OnDestroy did not run.
  RenderRegistry::Unwatch(this);
  RenderRegistry::SetLive(this, false);
  RenderRegistry::Remove(this);
}

void Renderer::OnCreate() { RenderRegistry::Add(this); }

void Renderer::OnEnable() { RenderRegistry::SetLive(this, true); }

void Renderer::OnDisable() { RenderRegistry::SetLive(this, false); }

void Renderer::OnDestroy() {
  RenderRegistry::Unwatch(this);
  RenderRegistry::SetLive(this, false);
  RenderRegistry::Remove(this);
}

bool Renderer::IsVisible() const {
  // Say pass 7 ran last and did not mark this renderer. The first read stores 7 in
  // askedBeforePass_, so SeenByLastRun answers. Once pass 8 has run, 7 no longer matches and only
  // a MarkVisible(8) gives true.
  if (watchIndex < 0 && !IsDestroyed()) {
    RenderRegistry::Watch(const_cast<Renderer*>(this));
    askedBeforePass_ = VisibilityPass::LastPassId();
  }
  // 0 means never marked, so it must not match a last pass id of 0.
  if (visiblePass_ != 0 && visiblePass_ == VisibilityPass::LastPassId()) return true;
  if (askedBeforePass_ == 0 || askedBeforePass_ != VisibilityPass::LastPassId()) return false;
  // The last pass did not look at this renderer (it decided only the watched ones): decide it now.
  VisibilityPass* pass = VisibilityPass::Latest();
  return pass && pass->SeenByLastRun(*this);
}

void Renderer::WatchVisibility() {
  if (!IsDestroyed()) RenderRegistry::Watch(this);
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
  sharedMaterial_ = std::move(material);
  // The material may be in use elsewhere, so the next GetMaterial has to clone it rather than hand
  // it out for writing.
  ownsMaterial_ = false;
}

Material& Renderer::GetMaterial() {
  if (!ownsMaterial_ || !sharedMaterial_) {
    sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone() : Material::Create("Standard");
    // The copy replaces the shared pointer, so SharedMaterial() returns it too from now on.
    ownsMaterial_ = true;
  }
  return *sharedMaterial_;
}

void Renderer::SetPropertyBlock(const PropertyBlock& block) {
  block_.CopyFrom(block);
  // An empty block hashes to 0, the same value ClearPropertyBlock leaves.
  blockHash_ = block_.IsEmpty() ? 0 : block_.ContentHash();
}

void Renderer::ClearPropertyBlock() {
  block_.Clear();
  blockHash_ = 0;
}

void Renderer::RefreshCache() const {
  uint64_t tv = Object().TransformVersion();
  const Mesh* mesh = MeshForBounds();
  uint32_t mv = mesh ? mesh->Version() : 0;
  // The pointer is compared as well as the version, since two different meshes can have equal
  // version numbers.
  if (tv == cachedTransform_ && mesh == cachedMeshPtr_ && mv == cachedMesh_) return;
  cachedTransform_ = tv;
  cachedMeshPtr_ = mesh;
  cachedMesh_ = mv;
  world_ = Object().LocalToWorld();
  if (!mesh) {
    // Without a mesh the box is a point at the object's position.
    bounds_ = Bounds(Object().Position(), Vector3(0));
    return;
  }
  const Bounds& lb = mesh->LocalBounds();
  // A transformed box: centre moves with the matrix, extents by the absolute rotation-scale part.
  Vector3 c = Vector3(world_ * Vector4(lb.center, 1.f));
  glm::mat3 m(world_);
  Vector3 e(0);
  // Absolute values keep the extents positive under rotation. Extents (1,2,0) turned 90 degrees
  // about z have columns (0,1,0) and (-1,0,0), giving 1*(0,1,0) + 2*(1,0,0) = (2,1,0).
  for (int i = 0; i < 3; ++i) e += glm::abs(m[i]) * lb.extents[i];
  bounds_.center = c;
  bounds_.extents = e;
}

Bounds Renderer::GetBounds() const {
  RefreshCache();
  return bounds_;
}

const Matrix4& Renderer::WorldMatrix() const {
  RefreshCache();
  return world_;
}

// ---- MeshRenderer ----

void MeshRenderer::OnCreate() {
  Renderer::OnCreate();
  filter_ = Object().GetComponent<MeshFilter>();
}

MeshFilter* MeshRenderer::Filter() const {
  // While no filter is found the lookup repeats on each call, so a filter added after the renderer
  // is still picked up.
  if (!filter_ || filter_->IsDestroyed()) filter_ = Object().GetComponent<MeshFilter>();
  return filter_;
}

const Mesh* MeshRenderer::MeshForDraw() { return MeshForBounds(); }

const Mesh* MeshRenderer::MeshForBounds() const {
  MeshFilter* f = Filter();
  return f ? f->SharedMesh().get() : nullptr;
}

// ---- SkinnedMeshRenderer ----

SkinnedMeshRenderer::~SkinnedMeshRenderer() { RenderRegistry::Remove(this); }

void SkinnedMeshRenderer::SetSharedMesh(MeshPtr mesh) {
  mesh_ = std::move(mesh);
  deformed_.reset();
  colorsStale_ = false;
  // One weight per blend shape, all back to 0; other methods use this size as the valid index
  // range.
  weights_.assign(mesh_ ? static_cast<size_t>(mesh_->BlendShapeCount()) : 0, 0.f);
  dirty_ = true;
  RenderRegistry::Add(this);
}

void SkinnedMeshRenderer::SwapMesh(MeshPtr mesh) {
  if (!mesh_ || !mesh || mesh->VertexCount() != mesh_->VertexCount() ||
      mesh->BlendShapeCount() != mesh_->BlendShapeCount()) {
    SetSharedMesh(std::move(mesh));
    return;
  }
  mesh_ = std::move(mesh);
  // Relabels the existing copy as made from the new mesh, so Deform reuses it instead of copying
  // again. Its colours are still the old ones, hence colorsStale_.
  if (deformed_) deformedFrom_ = mesh_->Id();
  colorsStale_ = true;
  dirty_ = true;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= static_cast<int>(weights_.size())) return;
  if (weights_[index] == weight) return;
  weights_[index] = weight;
  dirty_ = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && index < static_cast<int>(weights_.size()) ? weights_[index] : 0.f;
}

void SkinnedMeshRenderer::ObjectGone(SceneObject* obj) {
  for (auto& b : bones_)
    if (b == obj) {
      // The slot stays, because removing it would shift the later bones away from the vertex
      // indices that name them. BonesMoved uses the identity matrix for a null bone.
      b = nullptr;
      dirty_ = true;
    }
}

// Refills boneMatrices_ as well as reporting a change, so it must run before Deform reads them.
bool SkinnedMeshRenderer::BonesMoved() {
  if (!mesh_ || bones_.empty() || mesh_->BoneIndices().empty()) return false;
  const auto& poses = mesh_->BindPoses();
  boneMatrices_.resize(bones_.size(), Matrix4(1.f));
  Matrix4 toLocal = Object().WorldToLocal();
  bool moved = false;
  for (size_t i = 0; i < bones_.size(); ++i) {
    Matrix4 m(1.f);
    // Read right to left: the bind pose takes mesh space to bone space, the bone takes that to the
    // world, and toLocal brings it back to this object's space.
    if (bones_[i]) m = toLocal * bones_[i]->LocalToWorld() * (i < poses.size() ? poses[i] : Matrix4(1.f));
    if (m != boneMatrices_[i]) {
      boneMatrices_[i] = m;
      moved = true;
    }
  }
  return moved;
}

// Needs a non-null mesh_, which MeshForDraw checks. Blend shapes are added first, so the bones
// move the already shaped vertices.
void SkinnedMeshRenderer::Deform() {
  const auto& v = mesh_->Vertices();
  const auto& n = mesh_->Normals();
  scratchPositions_.assign(v.begin(), v.end());
  scratchNormals_.assign(n.begin(), n.end());
  for (size_t s = 0; s < weights_.size(); ++s) {
    // Weights are percentages: 50 adds half of the shape's deltas.
    float w = weights_[s] / 100.f;
    if (w == 0.f) continue;
    const BlendShape* shape = mesh_->GetBlendShape(static_cast<int>(s));
    for (size_t i = 0; i < scratchPositions_.size(); ++i) scratchPositions_[i] += shape->deltaVertices[i] * w;
    if (!shape->deltaNormals.empty())
      for (size_t i = 0; i < scratchNormals_.size(); ++i) scratchNormals_[i] += shape->deltaNormals[i] * w;
  }
  const auto& bones = mesh_->BoneIndices();
  if (!bones.empty() && !boneMatrices_.empty()) {
    for (size_t i = 0; i < scratchPositions_.size(); ++i) {
      // A bone index beyond the matrix list falls back to bone 0.
      size_t b = bones[i] < boneMatrices_.size() ? bones[i] : 0;
      const Matrix4& m = boneMatrices_[b];
      scratchPositions_[i] = Vector3(m * Vector4(scratchPositions_[i], 1.f));
      scratchNormals_[i] = glm::mat3(m) * scratchNormals_[i];
    }
  }
  if (!deformed_ || deformedFrom_ != mesh_->Id()) {
    deformed_ = mesh_->Copy();
    deformed_->MarkDynamic();
    deformedFrom_ = mesh_->Id();
  }
  deformed_->OverwritePositions(scratchPositions_, scratchNormals_);
}

const Mesh* SkinnedMeshRenderer::MeshForDraw() {
  if (!mesh_) return nullptr;
  // Called on its own line, not inside the condition below, where a true dirty_ would skip it and
  // leave old bone matrices.
  bool moved = BonesMoved();
  bool anyWeight = std::any_of(weights_.begin(), weights_.end(), [](float w) { return w != 0.f; });
  bool skinned = !bones_.empty() && !mesh_->BoneIndices().empty();
  // Nothing deforms, so the source is drawn directly. dirty_ stays set, and a later weight still
  // triggers a rebuild.
  if (!anyWeight && !skinned) return mesh_.get();
  // The source mesh may have been written (vertex colours): the copy follows it.
  bool sourceChanged = colorsStale_ || mesh_->Version() != sourceVersion_;
  if (dirty_ || moved || sourceChanged || !deformed_) {
    Deform();
    // Comes after Deform, which may only now have created deformed_.
    if (sourceChanged) deformed_->WriteColors(mesh_->Colors());
    sourceVersion_ = mesh_->Version();
    colorsStale_ = false;
    dirty_ = false;
  }
  return deformed_.get();
}

}  // namespace Korvane
