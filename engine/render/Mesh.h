// Meshes built in code: positions, normals, 8-bit vertex colours, one uv set, triangles, blend shapes
// and (for skinned meshes) one bone per vertex. Front faces wind clockwise seen from outside, as in a
// left-handed world.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Korvane {

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;  // at weight 100
  std::vector<Vector3> deltaNormals;   // may be empty
};

class Mesh {
 public:
  explicit Mesh(std::string name = "");
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // A copy with the same name and data (not dynamic unless marked). Blend shapes are never changed
  // once added but by adding more, so copies share them until one adds its own.
  MeshPtr Copy() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  uint32_t Id() const { return id_; }

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Color32>& Colors() const { return colors_; }
  const std::vector<Vector2>& UV() const { return uv_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  size_t VertexCount() const { return vertices_.size(); }

  // Setting vertices resizes normals, colours and uvs to match (white, zero) when they differ in size.
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetColors(std::vector<Color32> c);
  void SetUV(std::vector<Vector2> uv);
  // Indices that name no vertex are dropped with their triangle (logged once).
  void SetTriangles(std::vector<uint32_t> indices);
  // Overwrites positions and normals in place (same counts only), for meshes deformed every frame.
  bool OverwritePositions(const std::vector<Vector3>& v, const std::vector<Vector3>& n);
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& LocalBounds() const { return bounds_; }

  // Vertex colours as a list, for dynamic meshes that mark damage: the list is reused, so reading
  // and writing in a loop allocates nothing once it has grown.
  void GetColors(std::vector<Color32>& out) const;
  // A list of another length is refused (logged), so a stale list cannot corrupt the mesh.
  bool WriteColors(const std::vector<Color32>& colors);

  void MarkDynamic() { dynamic_ = true; }
  bool IsDynamic() const { return dynamic_; }

  // Blend shapes.
  int AddBlendShape(BlendShape shape);  // refused (-1) when the vertex count differs
  int BlendShapeCount() const { return blendShapes_ ? static_cast<int>(blendShapes_->size()) : 0; }
  int GetBlendShapeIndex(const std::string& name) const;
  const BlendShape* GetBlendShape(int index) const;

  // Skinning: the bone of each vertex and the bind pose of each bone (mesh space to bone space).
  void SetBoneIndices(std::vector<uint8_t> bones);
  void SetBindPoses(std::vector<Matrix4> poses);
  const std::vector<uint8_t>& BoneIndices() const { return boneIndices_; }
  const std::vector<Matrix4>& BindPoses() const { return bindPoses_; }

  uint32_t Version() const { return version_; }
  void MarkChanged() { ++version_; }
  GpuHandle& Gpu() const { return gpu_; }

 private:
  void FitAttributes();
  std::string name_;
  uint32_t id_;
  std::vector<Vector3> vertices_, normals_;
  std::vector<Color32> colors_;
  std::vector<Vector2> uv_;
  std::vector<uint32_t> indices_;
  std::shared_ptr<std::vector<BlendShape>> blendShapes_;  // shared with copies
  std::vector<uint8_t> boneIndices_;
  std::vector<Matrix4> bindPoses_;
  Bounds bounds_;
  bool dynamic_ = false;
  uint32_t version_ = 1;
  mutable GpuHandle gpu_;
};

}  // namespace Korvane
