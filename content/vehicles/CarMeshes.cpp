#include "content/vehicles/CarMeshes.h"

#include <algorithm>
#include <cmath>

#include "content/vehicles/VehiclePaint.h"
#include "engine/render/MeshBuilder.h"

namespace Korvane::CarMeshes {
namespace {

constexpr float HALF_WIDTH = 0.95f;
constexpr float CABIN_HALF_WIDTH = 0.82f;
constexpr float WHEEL_X = 0.9f;
constexpr float FRONT_AXLE = 1.28f, BACK_AXLE = -1.30f;
constexpr float ARCH_RADIUS = 0.53f;
constexpr float BODY_TOP = 1.05f;

// Profiles are drawn from the side: builder x is the car's z (forward), builder y its height, and
// the extrusion runs across the car's width (builder z is the car's x).
Matrix4 SideView(float xOffset = 0.f) {
  Matrix4 m(0.f);
  m[0] = Vector4(0, 0, 1, 0);
  m[1] = Vector4(0, 1, 0, 0);
  m[2] = Vector4(1, 0, 0, 0);
  m[3] = Vector4(xOffset, 0, 0, 1);
  return m;
}

void Arch(std::vector<Vector2>& p, float axle) {
  // Over the wheel from its back to its front, in 30 degree steps.
  for (int deg = 180; deg >= 0; deg -= 30) {
    float a = static_cast<float>(deg) * Math::DEG2RAD;
    p.emplace_back(axle + ARCH_RADIUS * std::cos(a), WHEEL_RADIUS + ARCH_RADIUS * std::sin(a));
  }
}

std::vector<Vector2> LowerBodyProfile() {
  std::vector<Vector2> p{{-2.05f, 0.38f}, {-1.92f, 0.30f}, {BACK_AXLE - ARCH_RADIUS, 0.30f}};
  Arch(p, BACK_AXLE);
  p.insert(p.end(), {{BACK_AXLE + ARCH_RADIUS, 0.30f}, {FRONT_AXLE - ARCH_RADIUS, 0.30f}});
  Arch(p, FRONT_AXLE);
  p.insert(p.end(), {{FRONT_AXLE + ARCH_RADIUS, 0.30f},
                     {1.96f, 0.30f},
                     {2.09f, 0.42f},
                     {2.11f, 0.64f},
                     {2.02f, 0.84f},
                     {1.35f, 0.99f},
                     {0.86f, BODY_TOP},
                     {-1.78f, BODY_TOP + 0.02f},
                     {-2.02f, 1.00f},
                     {-2.11f, 0.76f}});
  return p;
}

// Cabin outline: windscreen foot, roof front, roof back, rear window foot, tail.
const Vector2 CABIN[] = {{0.84f, BODY_TOP}, {0.06f, 1.58f}, {-1.38f, 1.63f}, {-1.80f, 1.36f}, {-1.86f, BODY_TOP}};

struct Tracker {
  MeshBuilder& b;
  std::vector<int> kinds;  // per vertex
  void Mark(int kind) { kinds.resize(b.VertexCount(), kind); }
};

// A thin slab in the plane of the segment a->b of the cabin outline, inset on all sides, slightly
// proud of the surface: a windscreen or rear window.
void SlantedPane(MeshBuilder& b, Vector2 a, Vector2 c, float inset, float halfWidth) {
  Vector2 d = c - a;
  float len = glm::length(d);
  Vector2 t = d / len;
  Vector2 n(t.y, -t.x);  // the outside of a clockwise-drawn outline
  Vector2 p0 = a + t * inset, p1 = c - t * inset;
  // Pick the normal pointing away from the cabin's middle.
  Vector2 mid(-0.6f, 1.3f);
  if (glm::dot(n, (p0 + p1) * 0.5f - mid) < 0) n = -n;
  p0 += n * 0.012f;
  p1 += n * 0.012f;
  Vector3 w0(-halfWidth, p0.y, p0.x), w1(halfWidth, p0.y, p0.x), w2(halfWidth, p1.y, p1.x), w3(-halfWidth, p1.y, p1.x);
  b.Quad(w0, w1, w2, w3, Vector3(0, n.y, n.x));
}

void SideWindows(MeshBuilder& b, float side) {
  const float x = side * (CABIN_HALF_WIDTH + 0.006f);
  const std::vector<Vector2> front{
      {0.70f, BODY_TOP + 0.07f}, {0.08f, 1.50f}, {-0.50f, 1.52f}, {-0.50f, BODY_TOP + 0.07f}};
  const std::vector<Vector2> back{
      {-0.62f, BODY_TOP + 0.07f}, {-0.62f, 1.52f}, {-1.34f, 1.55f}, {-1.70f, 1.33f}, {-1.74f, BODY_TOP + 0.07f}};
  b.SetTransform(SideView());
  b.Extrusion(front, x - 0.004f, x + 0.004f);
  b.Extrusion(back, x - 0.004f, x + 0.004f);
  b.SetTransform(Matrix4(1.f));
}

void Dents(Body& body) {
  const std::vector<Vector3>& v = body.mesh->Vertices();
  const auto& areas = DamageAreas();
  const Vector3 push[] = {{0, -0.25f, -1}, {0, -0.2f, 1}, {1, -0.1f, 0}, {-1, -0.1f, 0}, {0, -1, 0}};
  constexpr float DEPTH = 0.17f;
  body.groups.resize(areas.size());
  std::vector<BlendShape> shapes(areas.size());
  for (size_t a = 0; a < areas.size(); ++a) {
    shapes[a].name = std::string("Dent") + areas[a].name;
    shapes[a].deltaVertices.assign(v.size(), Vector3(0));
  }
  for (size_t i = 0; i < v.size(); ++i) {
    int a = AreaOf(v[i]);
    body.groups[static_cast<size_t>(a)].vertexColorIndexes.push_back(static_cast<int>(i));
    // Deepest in the middle of the area, a third as deep at its edges.
    const Bounds& box = areas[static_cast<size_t>(a)].box;
    Vector3 q = (v[i] - box.center) / glm::max(box.extents, Vector3(1e-3f));
    float edge = std::min(1.f, std::max({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)}));
    float w = 1.f - 0.65f * edge * edge;
    shapes[static_cast<size_t>(a)].deltaVertices[i] = Math::Normalized(push[a]) * (DEPTH * w);
  }
  for (size_t a = 0; a < areas.size(); ++a) {
    DamageGroup& g = body.groups[a];
    g.blendShapeName = shapes[a].name;
    g.blendShapeIndex = body.mesh->AddBlendShape(std::move(shapes[a]));
    g.color = Color32(255, 255, 255, 255);
  }
}

}  // namespace

const std::vector<DamageArea>& DamageAreas() {
  static const std::vector<DamageArea> areas = [] {
    auto box = [](Vector3 mn, Vector3 mx) {
      Bounds b;
      b.SetMinMax(mn, mx);
      return b;
    };
    return std::vector<DamageArea>{
        {"Front", box({-0.98f, 0.28f, 1.20f}, {0.98f, 1.05f, 2.15f})},
        {"Back", box({-0.98f, 0.28f, -2.15f}, {0.98f, 1.08f, -1.25f})},
        {"Left", box({-0.98f, 0.28f, -1.25f}, {0.f, 1.05f, 1.20f})},
        {"Right", box({0.f, 0.28f, -1.25f}, {0.98f, 1.05f, 1.20f})},
        {"Roof", box({-0.85f, 1.05f, -1.90f}, {0.85f, 1.66f, 0.86f})},
    };
  }();
  return areas;
}

int AreaOf(const Vector3& p) {
  if (p.y >= 1.09f) return 4;
  if (p.z > 1.20f) return 0;
  if (p.z < -1.25f) return 1;
  return p.x < 0.f ? 2 : 3;
}

Vector3 WheelCentre(int wheelIndex) {
  switch (wheelIndex) {
    case 0:
      return {-WHEEL_X, WHEEL_RADIUS, FRONT_AXLE};
    case 1:
      return {WHEEL_X, WHEEL_RADIUS, FRONT_AXLE};
    case 2:
      return {WHEEL_X, WHEEL_RADIUS, BACK_AXLE};
    default:
      return {-WHEEL_X, WHEEL_RADIUS, BACK_AXLE};
  }
}

Body BuildBody() {
  using namespace VehiclePaint;
  MeshBuilder b;
  b.SetColor(Color32(0, 0, 0, 255));
  Tracker t{b, {}};

  b.SetTransform(SideView());
  b.Extrusion(LowerBodyProfile(), -HALF_WIDTH, HALF_WIDTH);
  b.Extrusion(std::vector<Vector2>(std::begin(CABIN), std::end(CABIN)), -CABIN_HALF_WIDTH, CABIN_HALF_WIDTH);
  b.SetTransform(Matrix4(1.f));
  // Mirrors.
  for (float s : {-1.f, 1.f}) b.BevelBox({s * (HALF_WIDTH + 0.05f), 1.13f, 0.66f}, {0.14f, 0.11f, 0.16f}, 0.02f);
  t.Mark(Paint);

  SlantedPane(b, CABIN[0], CABIN[1], 0.07f, CABIN_HALF_WIDTH - 0.08f);
  SlantedPane(b, CABIN[2], CABIN[3], 0.05f, CABIN_HALF_WIDTH - 0.10f);
  SideWindows(b, -1.f);
  SideWindows(b, 1.f);
  t.Mark(Glass);

  for (float s : {-1.f, 1.f}) b.BevelBox({s * 0.62f, 0.72f, 2.085f}, {0.42f, 0.15f, 0.08f}, 0.025f);
  t.Mark(Light1);
  for (float s : {-1.f, 1.f}) b.BevelBox({s * 0.66f, 0.86f, -2.07f}, {0.36f, 0.17f, 0.07f}, 0.02f);
  t.Mark(Light2);

  b.BevelBox({0, 0.40f, 2.08f}, {1.94f, 0.19f, 0.17f}, 0.05f);
  b.BevelBox({0, 0.42f, -2.09f}, {1.94f, 0.21f, 0.16f}, 0.05f);
  b.Box({0, 0.66f, 2.11f}, {0.62f, 0.13f, 0.04f});
  for (float s : {-1.f, 1.f}) b.Box({s * (HALF_WIDTH + 0.01f), 0.35f, -0.01f}, {0.05f, 0.1f, 1.5f});
  t.Mark(Trim);

  b.SetTransform(Vector3(-0.52f, 0.36f, -2.14f), Math::Euler(90, 0, 0));
  b.Cylinder(Vector3(0), 0.05f, 0.12f, 10);
  b.SetTransform(Matrix4(1.f));
  for (float s : {-1.f, 1.f}) b.Box({s * (HALF_WIDTH + 0.005f), 0.92f, 0.15f}, {0.02f, 0.04f, 0.16f});
  t.Mark(Chrome);

  Body body;
  body.mesh = b.Build("PlayerCarBody");
  std::vector<Vector2> uv(body.mesh->VertexCount());
  const auto& v = body.mesh->Vertices();
  for (size_t i = 0; i < v.size(); ++i) {
    float along = std::clamp((v[i].z + 2.2f) / 4.4f, 0.f, 0.999f);
    uv[i] = Vector2(static_cast<float>(t.kinds[i]) + along, std::clamp(v[i].y / 1.7f, 0.f, 1.f));
  }
  body.mesh->SetUV(std::move(uv));
  body.mesh->RecalculateBounds();
  Dents(body);
  return body;
}

MeshPtr BuildRim() {
  MeshBuilder b;
  Quaternion alongX = Math::Euler(0, 0, 90);
  b.SetColor(Color32(255, 0, 0, 255));
  b.SetTransform(Vector3(0), alongX);
  b.Cylinder(Vector3(0), RIM_RADIUS, WHEEL_WIDTH + 0.02f, 14);
  // Five spokes on each face turn with the wheel, so the spin shows.
  b.SetColor(Color32(0, 255, 0, 255));
  for (float side : {-1.f, 1.f})
    for (int k = 0; k < 5; ++k) {
      Quaternion spin = Math::Euler(static_cast<float>(k) * 72.f, 0, 0);
      b.SetTransform(Vector3(side * (WHEEL_WIDTH * 0.5f + 0.012f), 0, 0), spin);
      b.Box(Vector3(0, RIM_RADIUS * 0.5f, 0), Vector3(0.02f, RIM_RADIUS * 0.85f, 0.07f));
    }
  b.SetColor(Color32(0, 0, 255, 255));
  b.SetTransform(Vector3(0), alongX);
  b.Cylinder(Vector3(0), 0.085f, WHEEL_WIDTH + 0.06f, 10);
  return b.Build("PlayerCarRim");
}

MeshPtr BuildTyre() {
  MeshBuilder b;
  b.SetColor(Color32(255, 0, 0, 255));
  b.SetTransform(Vector3(0), Math::Euler(0, 0, 90));
  b.Cylinder(Vector3(0), WHEEL_RADIUS - 0.02f, WHEEL_WIDTH, 18);
  // Chunky tread blocks around the tread.
  for (int k = 0; k < 12; ++k) {
    b.SetTransform(Vector3(0), Math::Euler(static_cast<float>(k) * 30.f, 0, 0));
    b.Box(Vector3(0, WHEEL_RADIUS - 0.02f, 0), Vector3(WHEEL_WIDTH * 0.9f, 0.04f, 0.11f));
  }
  return b.Build("PlayerCarTyre");
}

MeshPtr BuildShadow() {
  // Dark in the middle, clear at the rim: the alpha of the vertex colours carries the softness.
  constexpr int N = 12;
  MeshBuilder b;
  b.Plane(Vector3(0), 1.f, 1.f, N, N);
  MeshPtr mesh = b.Build("CarShadow");
  std::vector<Color32> colors(mesh->VertexCount());
  const auto& v = mesh->Vertices();
  for (size_t i = 0; i < v.size(); ++i) {
    // A rounded blob: full in the middle, fading out towards the rim of an ellipse.
    float r = std::sqrt(std::pow(std::fabs(v[i].x) * 2.f, 3.f) + std::pow(std::fabs(v[i].z) * 2.f, 3.f));
    float a = std::clamp((1.f - r) * 1.6f, 0.f, 1.f);
    colors[i] = Color32(10, 12, 20, static_cast<uint8_t>(190.f * a));
  }
  mesh->SetColors(std::move(colors));
  return mesh;
}

}  // namespace Korvane::CarMeshes
