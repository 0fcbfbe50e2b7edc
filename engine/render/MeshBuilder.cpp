/*
 * Turns simple shapes into parallel vertex arrays and an index list, which Build copies into a
 * Mesh. Boxes, planes and extrusions break down into Quad and Triangle, which settle the winding
 * and the flat normal; the sides of Cylinder and the whole of Append write indices themselves, so
 * they handle mirrored transforms on their own. Colour, bone and transform are read as vertices
 * are added, so set them before the shape they apply to.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Korvane {

// Scale acts first, then rotation, then translation: with scale 2, no rotation and position (5, 0,
// 0), the point (1, 0, 0) lands at (7, 0, 0). The new transform replaces the old one and does not
// stack on it.
MeshBuilder& MeshBuilder::SetTransform(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  transform_ = glm::translate(Matrix4(1.f), position) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1.f), scale);
  return *this;
}

uint32_t MeshBuilder::AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
  // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1) the
  // normal (1, 1, 0) becomes (0.5, 1, 0) before normalising. The transform must be invertible,
  // which rules out a zero scale on an axis.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform_)));
  vertices_.push_back(Vector3(transform_ * Vector4(p, 1.f)));
  normals_.push_back(Math::Normalized(normalMatrix * n));
  colors_.push_back(color_);
  uv_.push_back(uv);
  bones_.push_back(bone_);
  if (bone_ != 0) usesBones_ = true;
  return static_cast<uint32_t>(vertices_.size() - 1);
}

MeshBuilder& MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
  Vector3 n = glm::cross(b - a, c - a);
  // In a left-handed world this cross product points at the viewer who sees a, b, c clockwise, so
  // a negative dot product means the corners run the wrong way round.
  bool flip = glm::dot(n, outward) < 0.f;
  // A mirroring transform turns the winding round once more, so the choice is inverted.
  if (glm::determinant(glm::mat3(transform_)) < 0.f) flip = !flip;
  Vector3 face = Math::Normalized(glm::dot(n, outward) < 0.f ? -n : n);
  uint32_t ia = AddVertex(a, face, Vector2(0, 0));
  uint32_t ib = AddVertex(b, face, Vector2(1, 0));
  uint32_t ic = AddVertex(c, face, Vector2(1, 1));
  if (flip) std::swap(ib, ic);
  indices_.insert(indices_.end(), {ia, ib, ic});
  return *this;
}

MeshBuilder& MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                               const Vector3& outward) {
  Vector3 n = glm::cross(b - a, c - a);
  // If a, b and c lie on a line or coincide, the other half of the quad gives the normal.
  if (glm::dot(n, n) < 1e-12f) n = glm::cross(c - a, d - a);
  bool flip = glm::dot(n, outward) < 0.f;
  if (glm::determinant(glm::mat3(transform_)) < 0.f) flip = !flip;
  Vector3 face = Math::Normalized(glm::dot(n, outward) < 0.f ? -n : n);
  uint32_t ia = AddVertex(a, face, Vector2(0, 1));
  uint32_t ib = AddVertex(b, face, Vector2(1, 1));
  uint32_t ic = AddVertex(c, face, Vector2(1, 0));
  uint32_t id = AddVertex(d, face, Vector2(0, 0));
  if (flip)
    indices_.insert(indices_.end(), {ia, ic, ib, ia, id, ic});
  else
    indices_.insert(indices_.end(), {ia, ib, ic, ia, ic, id});
  return *this;
}

MeshBuilder& MeshBuilder::Box(const Vector3& c, const Vector3& size) { return BevelBox(c, size, 0.f); }

MeshBuilder& MeshBuilder::BevelBox(const Vector3& c, const Vector3& size, float bevel) {
  Vector3 h = glm::abs(size) * 0.5f;
  // The bevel cannot pass half the smallest side, or the inset faces would turn inside out: size
  // (2, 1, 1) with bevel 0.8 gives b = 0.5.
  float b = std::clamp(bevel, 0.f, std::min({h.x, h.y, h.z}));
  // Face `axis` at side `s`: a rectangle inset by the bevel on the two other axes.
  auto corner = [&](int axis, float s, float u, float v) {
    int ua = (axis + 1) % 3, va = (axis + 2) % 3;
    Vector3 p;
    p[axis] = s * h[axis];
    p[ua] = u * (h[ua] - b);
    p[va] = v * (h[va] - b);
    return c + p;
  };
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.f, 1.f}) {
      Vector3 out(0);
      out[axis] = s;
      Quad(corner(axis, s, -1, -1), corner(axis, s, 1, -1), corner(axis, s, 1, 1), corner(axis, s, -1, 1), out);
    }
  if (b <= 0.f) return *this;
  // Edge chamfers: between the faces of axes i and j, running along the third axis k.
  for (int k = 0; k < 3; ++k) {
    int i = (k + 1) % 3, j = (k + 2) % 3;
    for (float si : {-1.f, 1.f})
      for (float sj : {-1.f, 1.f}) {
        // onI picks the edge on the face of axis i, otherwise the one on face j. The calls below
        // run along one edge and back along the other, so the corners stay in order.
        auto pt = [&](bool onI, float sk) {
          Vector3 p;
          p[k] = sk * (h[k] - b);
          p[i] = onI ? si * h[i] : si * (h[i] - b);
          p[j] = onI ? sj * (h[j] - b) : sj * h[j];
          return c + p;
        };
        Vector3 out(0);
        out[i] = si;
        out[j] = sj;
        Quad(pt(true, -1), pt(true, 1), pt(false, 1), pt(false, -1), out);
      }
  }
  // Corner triangles.
  for (float sx : {-1.f, 1.f})
    for (float sy : {-1.f, 1.f})
      for (float sz : {-1.f, 1.f}) {
        Vector3 s(sx, sy, sz);
        Vector3 px = c + Vector3(sx * h.x, sy * (h.y - b), sz * (h.z - b));
        Vector3 py = c + Vector3(sx * (h.x - b), sy * h.y, sz * (h.z - b));
        Vector3 pz = c + Vector3(sx * (h.x - b), sy * (h.y - b), sz * h.z);
        Triangle(px, py, pz, s);
      }
  return *this;
}

MeshBuilder& MeshBuilder::Cylinder(const Vector3& c, float radius, float height, int segments) {
  segments = std::max(3, segments);
  float hy = height * 0.5f;
  // The sides bypass Quad to share vertices between segments, so the winding for mirrored
  // transforms is chosen here.
  bool mirrored = glm::determinant(glm::mat3(transform_)) < 0.f;
  auto ring = [&](int i) {
    float a = 2.f * Math::PI * static_cast<float>(i) / static_cast<float>(segments);
    return Vector3(std::cos(a), 0, std::sin(a));
  };
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  // One extra column repeats the first position with u = 1 instead of 0, so the texture does not
  // run backwards across the last segment. 16 segments give 34 side vertices, bottom and top
  // alternating.
  for (int i = 0; i <= segments; ++i) {
    Vector3 d = ring(i);
    float u = static_cast<float>(i) / static_cast<float>(segments);
    AddVertex(c + d * radius + Vector3(0, -hy, 0), d, Vector2(u, 0));
    AddVertex(c + d * radius + Vector3(0, hy, 0), d, Vector2(u, 1));
  }
  for (int i = 0; i < segments; ++i) {
    uint32_t b0 = base + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    // The angle grows from +x towards +z, so b0, t0, t1 winds clockwise seen from outside.
    if (mirrored)
      indices_.insert(indices_.end(), {b0, t1, t0, b0, b1, t1});
    else
      indices_.insert(indices_.end(), {b0, t0, t1, b0, t1, b1});
  }
  for (float s : {-1.f, 1.f}) {
    Vector3 out(0, s, 0);
    Vector3 center = c + Vector3(0, s * hy, 0);
    for (int i = 0; i < segments; ++i) Triangle(center, center + ring(i) * radius, center + ring(i + 1) * radius, out);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Plane(const Vector3& c, float width, float length, int segX, int segZ) {
  segX = std::max(1, segX);
  segZ = std::max(1, segZ);
  float x0 = c.x - width * 0.5f, z0 = c.z - length * 0.5f;
  float dx = width / static_cast<float>(segX), dz = length / static_cast<float>(segZ);
  for (int iz = 0; iz < segZ; ++iz)
    for (int ix = 0; ix < segX; ++ix) {
      float xa = x0 + dx * static_cast<float>(ix), za = z0 + dz * static_cast<float>(iz);
      // Each cell has four vertices of its own and the full 0 to 1 uv range, so a texture repeats
      // once per cell.
      Quad(Vector3(xa, c.y, za), Vector3(xa, c.y, za + dz), Vector3(xa + dx, c.y, za + dz), Vector3(xa + dx, c.y, za),
           Vector3(0, 1, 0));
    }
  return *this;
}

namespace {
// Shoelace formula: positive for a counter-clockwise outline, so the unit square (0,0), (1,0),
// (1,1), (0,1) gives 1 and its reverse -1.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, which keeps an ear from
// being cut along another vertex.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
  auto cross = [](const Vector2& o, const Vector2& u, const Vector2& v) {
    return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
  };
  float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; returns index triples.
std::vector<int> Triangulate(const std::vector<Vector2>& p) {
  std::vector<int> idx(p.size()), out;
  for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
  int guard = static_cast<int>(p.size() * p.size()) + 8;
  while (idx.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      const Vector2 &a = p[ia], &b = p[ib], &c = p[ic];
      if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) continue;  // reflex
      bool inside = false;
      for (int j : idx)
        if (j != ia && j != ib && j != ic && InTriangle(p[j], a, b, c)) inside = true;
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      // Positions in idx shift after this, so the scan starts again from the front; the values
      // still refer to p.
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: give up on the rest
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}
}  // namespace

MeshBuilder& MeshBuilder::Extrusion(const std::vector<Vector2>& profileIn, float z0, float z1) {
  if (profileIn.size() < 3) return *this;
  std::vector<Vector2> p = profileIn;
  // Both Triangulate and the outward vectors below assume counter-clockwise order.
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  // The caps below face -z at z0 and +z at z1, which is outward only with z0 the smaller.
  if (z1 < z0) std::swap(z0, z1);
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2& a = p[i];
    const Vector2& b = p[(i + 1) % n];
    // Counter-clockwise outline: the outside of edge a->b is to its right.
    Vector3 out(b.y - a.y, a.x - b.x, 0);
    Quad(Vector3(a, z0), Vector3(b, z0), Vector3(b, z1), Vector3(a, z1), out);
  }
  std::vector<int> tri = Triangulate(p);
  for (size_t t = 0; t + 2 < tri.size(); t += 3) {
    const Vector2 &a = p[tri[t]], &b = p[tri[t + 1]], &c = p[tri[t + 2]];
    Triangle(Vector3(a, z0), Vector3(b, z0), Vector3(c, z0), Vector3(0, 0, -1));
    Triangle(Vector3(a, z1), Vector3(b, z1), Vector3(c, z1), Vector3(0, 0, 1));
  }
  return *this;
}

MeshBuilder& MeshBuilder::Append(const MeshBuilder& other) {
  // Taken before anything is added, to offset the other builder's indices: with 24 vertices here,
  // its triangle 0, 1, 2 becomes 24, 25, 26.
  auto base = static_cast<uint32_t>(vertices_.size());
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform_)));
  bool flip = glm::determinant(glm::mat3(transform_)) < 0.f;
  for (size_t i = 0; i < other.vertices_.size(); ++i) {
    vertices_.push_back(Vector3(transform_ * Vector4(other.vertices_[i], 1.f)));
    normals_.push_back(Math::Normalized(normalMatrix * other.normals_[i]));
    // Colour and bone come from the other builder, not from the current settings of this one.
    colors_.push_back(other.colors_[i]);
    uv_.push_back(other.uv_[i]);
    bones_.push_back(other.bones_[i]);
  }
  usesBones_ = usesBones_ || other.usesBones_;
  for (size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
    uint32_t a = base + other.indices_[i], b = base + other.indices_[i + 1], c = base + other.indices_[i + 2];
    if (flip) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
  }
  return *this;
}

// Copies the arrays, so the builder can be extended and built again.
MeshPtr MeshBuilder::Build(const std::string& name) const {
  auto mesh = std::make_shared<Mesh>(name);
  // Vertices go first: SetVertices resizes the other attributes to fit, and SetTriangles drops
  // triangles whose indices name no vertex.
  mesh->SetVertices(vertices_);
  mesh->SetNormals(normals_);
  mesh->SetColors(colors_);
  mesh->SetUV(uv_);
  mesh->SetTriangles(indices_);
  if (usesBones_) mesh->SetBoneIndices(bones_);
  return mesh;
}

}  // namespace Korvane
