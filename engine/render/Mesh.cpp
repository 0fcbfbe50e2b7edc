/*
 * Stores a mesh's vertex attributes, triangles, blend shapes and skinning data on the CPU side.
 * Normals, colours and UVs have one entry per vertex: SetVertices resizes them through
 * FitAttributes, and the other setters refuse a list of another length. SetVertices therefore
 * comes first, followed by the attributes and triangles that are checked against it. Methods that
 * change mesh data finish with MarkChanged, while RecalculateBounds leaves that to its caller.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/GpuDevice.h"

namespace Korvane {
namespace {
uint32_t NextMeshId() {
  static uint32_t next = 0;
  return ++next;
}
}  // namespace

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(NextMeshId()) {}

Mesh::~Mesh() {
  // GPU buffers can only be released by the device that made them. Ids are compared because the
  // handle's device may be gone and another one current; the handle is then left alone.
  if (gpu_.a != 0)
    if (GpuDevice* d = GpuDevice::Current(); d && d->Id() == gpu_.device) d->ReleaseMesh(gpu_);
}

// The copy has its own id and no GPU buffers yet. Blend shapes are shared by pointer until one
// side adds a shape; see AddBlendShape.
MeshPtr Mesh::Copy() const {
  auto m = std::make_shared<Mesh>(name_);
  m->vertices_ = vertices_;
  m->normals_ = normals_;
  m->colors_ = colors_;
  m->uv_ = uv_;
  m->indices_ = indices_;
  m->blendShapes_ = blendShapes_;
  m->boneIndices_ = boneIndices_;
  m->bindPoses_ = bindPoses_;
  m->bounds_ = bounds_;
  return m;
}

// A list of the wrong length is replaced as a whole, not extended: going from 4 to 5 vertices
// resets all normals to straight up, all colours to white and all UVs to zero. Bone indices stay
// empty if there were none.
void Mesh::FitAttributes() {
  size_t n = vertices_.size();
  if (normals_.size() != n) normals_.assign(n, Vector3(0, 1, 0));
  if (colors_.size() != n) colors_.assign(n, Color32(255, 255, 255, 255));
  if (uv_.size() != n) uv_.assign(n, Vector2(0));
  if (!boneIndices_.empty() && boneIndices_.size() != n) boneIndices_.assign(n, 0);
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  FitAttributes();
  RecalculateBounds();
  MarkChanged();
}

void Mesh::SetNormals(std::vector<Vector3> n) {
  if (n.size() != vertices_.size()) {
    Log::Warning("Mesh " + name_ + ": normal count differs from vertex count; ignored.");
    return;
  }
  normals_ = std::move(n);
  MarkChanged();
}

void Mesh::SetColors(std::vector<Color32> c) {
  if (c.size() != vertices_.size()) {
    Log::Warning("Mesh " + name_ + ": colour count differs from vertex count; ignored.");
    return;
  }
  colors_ = std::move(c);
  MarkChanged();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
  if (uv.size() != vertices_.size()) {
    Log::Warning("Mesh " + name_ + ": uv count differs from vertex count; ignored.");
    return;
  }
  uv_ = std::move(uv);
  MarkChanged();
}

void Mesh::SetTriangles(std::vector<uint32_t> indices) {
  // Indices beyond the last full triangle are cut off: 8 indices give 8 - 2 = 6, and the cut is
  // reported along with any triangles that point past the vertices.
  size_t whole = indices.size() - indices.size() % 3;
  indices_.clear();
  indices_.reserve(whole);
  bool dropped = whole != indices.size();
  for (size_t i = 0; i < whole; i += 3) {
    if (indices[i] >= vertices_.size() || indices[i + 1] >= vertices_.size() || indices[i + 2] >= vertices_.size()) {
      dropped = true;
      continue;
    }
    indices_.insert(indices_.end(), {indices[i], indices[i + 1], indices[i + 2]});
  }
  if (dropped) Log::Warning("Mesh " + name_ + ": triangles with bad indices dropped.");
  MarkChanged();
}

// Writes into the existing storage and changes nothing unless both lengths match. The bounds stay
// as they were, so a caller that needs them to follow must call RecalculateBounds.
bool Mesh::OverwritePositions(const std::vector<Vector3>& v, const std::vector<Vector3>& n) {
  if (v.size() != vertices_.size() || n.size() != normals_.size()) return false;
  std::copy(v.begin(), v.end(), vertices_.begin());
  std::copy(n.begin(), n.end(), normals_.begin());
  MarkChanged();
  return true;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size(), Vector3(0));
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const Vector3& a = vertices_[indices_[i]];
    const Vector3& b = vertices_[indices_[i + 1]];
    const Vector3& c = vertices_[indices_[i + 2]];
    // Clockwise front faces in a left-handed world: (b - a) x (c - a) points out of the front.
    Vector3 f = glm::cross(b - a, c - a);
    // The cross product is left unnormalized, so its length is twice the triangle's area and large
    // triangles weigh more in the average. For a = (0,0,0), b = (0,1,0), c = (1,0,0) it is
    // (0,0,-1).
    n[indices_[i]] += f;
    n[indices_[i + 1]] += f;
    n[indices_[i + 2]] += f;
  }
  for (auto& v : n) v = Math::Normalized(v);
  normals_ = std::move(n);
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from the first vertex instead of zero keeps the box from stretching to the origin
  // when the mesh lies away from it.
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (const auto& v : vertices_) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
  bounds_.SetMinMax(mn, mx);
}

void Mesh::GetColors(std::vector<Color32>& out) const { out.assign(colors_.begin(), colors_.end()); }

bool Mesh::WriteColors(const std::vector<Color32>& colors) {
  if (colors.size() != colors_.size()) {
    Log::Warning("Mesh " + name_ + ": colour list of the wrong length not written.");
    return false;
  }
  std::copy(colors.begin(), colors.end(), colors_.begin());
  MarkChanged();
  return true;
}

// Returns the new shape's index, or -1 if its deltas do not fit the vertices; normal deltas may be
// left out. A list shared with a copy of the mesh is duplicated before the shape is added.
int Mesh::AddBlendShape(BlendShape shape) {
  if (shape.deltaVertices.size() != vertices_.size() ||
      (!shape.deltaNormals.empty() && shape.deltaNormals.size() != vertices_.size())) {
    Log::Warning("Mesh " + name_ + ": blend shape " + shape.name + " does not match the vertices.");
    return -1;
  }
  if (!blendShapes_)
    blendShapes_ = std::make_shared<std::vector<BlendShape>>();
  else if (blendShapes_.use_count() > 1)
    blendShapes_ = std::make_shared<std::vector<BlendShape>>(*blendShapes_);  // copies keep theirs
  blendShapes_->push_back(std::move(shape));
  MarkChanged();
  return static_cast<int>(blendShapes_->size()) - 1;
}

// With duplicate names the first shape wins.
int Mesh::GetBlendShapeIndex(const std::string& name) const {
  for (int i = 0; i < BlendShapeCount(); ++i)
    if ((*blendShapes_)[static_cast<size_t>(i)].name == name) return i;
  return -1;
}

// The pointer refers into the list, so do not keep it across AddBlendShape, which may move the
// elements.
const BlendShape* Mesh::GetBlendShape(int index) const {
  return index >= 0 && index < BlendShapeCount() ? &(*blendShapes_)[static_cast<size_t>(index)] : nullptr;
}

void Mesh::SetBoneIndices(std::vector<uint8_t> bones) {
  if (bones.size() != vertices_.size()) {
    Log::Warning("Mesh " + name_ + ": bone index count differs from vertex count; ignored.");
    return;
  }
  boneIndices_ = std::move(bones);
  MarkChanged();
}

void Mesh::SetBindPoses(std::vector<Matrix4> poses) {
  bindPoses_ = std::move(poses);
  MarkChanged();
}

}  // namespace Korvane
