// Builds meshes in code from simple parts: boxes, bevelled boxes, cylinders, planes and extrusions,
// each in the current vertex colour and placed by the current transform. Faces are flat-shaded
// except the sides of cylinders. Finish with Build().
#pragma once
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace Korvane {

class MeshBuilder {
 public:
  MeshBuilder& SetColor(const Color& c) {
    color_ = c.ToColor32();
    return *this;
  }
  MeshBuilder& SetColor(const Color32& c) {
    color_ = c;
    return *this;
  }
  // Parts added after this are placed by the matrix (mesh space); Identity() resets.
  MeshBuilder& SetTransform(const Matrix4& m) {
    transform_ = m;
    return *this;
  }
  MeshBuilder& SetTransform(const Vector3& position, const Quaternion& rotation = Quaternion(1, 0, 0, 0),
                            const Vector3& scale = Vector3(1));
  MeshBuilder& SetBone(uint8_t bone) {
    bone_ = bone;
    return *this;
  }

  // Corners in order around the face; the winding is fixed so the face looks along `outward`.
  MeshBuilder& Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward);
  MeshBuilder& Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);
  MeshBuilder& Box(const Vector3& center, const Vector3& size);
  // A box whose edges are cut at 45 degrees by `bevel` (clamped to half the smallest side).
  MeshBuilder& BevelBox(const Vector3& center, const Vector3& size, float bevel);
  // Upright along y, centred on `center`; smooth sides, flat caps.
  MeshBuilder& Cylinder(const Vector3& center, float radius, float height, int segments = 16);
  // Flat on y = center.y facing up, with segX x segZ cells.
  MeshBuilder& Plane(const Vector3& center, float width, float length, int segX = 1, int segZ = 1);
  // A simple polygon in the xy plane (either winding), extruded along z from z0 to z1, capped.
  MeshBuilder& Extrusion(const std::vector<Vector2>& profile, float z0, float z1);
  // Appends another builder's geometry under the current transform.
  MeshBuilder& Append(const MeshBuilder& other);

  size_t VertexCount() const { return vertices_.size(); }
  MeshPtr Build(const std::string& name) const;

 private:
  uint32_t AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv);
  std::vector<Vector3> vertices_, normals_;
  std::vector<Color32> colors_;
  std::vector<Vector2> uv_;
  std::vector<uint8_t> bones_;
  std::vector<uint32_t> indices_;
  Color32 color_{255, 255, 255, 255};
  Matrix4 transform_{1.f};
  uint8_t bone_ = 0;
  bool usesBones_ = false;
};

}  // namespace Korvane
