#include "content/vehicles/CarMeshes.h"

#include <algorithm>
#include <cmath>

#include "content/vehicles/VehiclePaint.h"
#include "engine/render/MeshBuilder.h"

namespace Korvane::CarMeshes {
namespace {

constexpr float ARCH_RADIUS = 0.53f;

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

void Arch(std::vector<Vector2>& p, float axle, float wheelRadius, float archRadius) {
  // Over the wheel from its back to its front, in 30 degree steps.
  for (int deg = 180; deg >= 0; deg -= 30) {
    float a = static_cast<float>(deg) * Math::DEG2RAD;
    p.emplace_back(axle + archRadius * std::cos(a), wheelRadius + archRadius * std::sin(a));
  }
}

std::vector<Vector2> LowerBodyProfile(const CarShape& s) {
  const float r = s.WheelRadius(), arch = ARCH_RADIUS * s.wheelScale;
  std::vector<Vector2> p(s.rear);
  p.emplace_back(s.backAxle - arch, s.sill);
  Arch(p, s.backAxle, r, arch);
  p.insert(p.end(), {{s.backAxle + arch, s.sill}, {s.frontAxle - arch, s.sill}});
  Arch(p, s.frontAxle, r, arch);
  p.emplace_back(s.frontAxle + arch, s.sill);
  p.insert(p.end(), s.front.begin(), s.front.end());
  return p;
}

float CabinTop(const CarShape& s) {
  float top = s.bodyTop;
  for (const Vector2& c : s.cabin) top = std::max(top, c.y);
  return top;
}

struct Tracker {
  MeshBuilder& b;
  std::vector<int> kinds;  // per vertex
  void Mark(int kind) { kinds.resize(b.VertexCount(), kind); }
};

// A thin slab in the plane of the segment a->b of the cabin outline, inset on all sides, slightly
// proud of the surface: a windscreen or rear window.
void SlantedPane(MeshBuilder& b, Vector2 a, Vector2 c, float inset, float halfWidth, Vector2 mid) {
  Vector2 d = c - a;
  float len = glm::length(d);
  Vector2 t = d / len;
  Vector2 n(t.y, -t.x);
  Vector2 p0 = a + t * inset, p1 = c - t * inset;
  // Pick the normal pointing away from the cabin's middle.
  if (glm::dot(n, (p0 + p1) * 0.5f - mid) < 0) n = -n;
  p0 += n * 0.012f;
  p1 += n * 0.012f;
  Vector3 w0(-halfWidth, p0.y, p0.x), w1(halfWidth, p0.y, p0.x), w2(halfWidth, p1.y, p1.x), w3(-halfWidth, p1.y, p1.x);
  b.Quad(w0, w1, w2, w3, Vector3(0, n.y, n.x));
}

// The side glass follows the cabin outline a little inside it, from the belt line up.
void SideWindows(MeshBuilder& b, const CarShape& s, float side) {
  const float x = side * (s.cabinHalfWidth + 0.006f);
  const Vector2* c = s.cabin;
  const float foot = s.bodyTop + 0.07f;
  const std::vector<Vector2> glass{{c[0].x - 0.14f, foot},
                                   {c[1].x + 0.02f, c[1].y - 0.08f},
                                   {c[2].x + 0.04f, c[2].y - 0.08f},
                                   {c[3].x + 0.10f, std::max(foot + 0.05f, c[3].y - 0.03f)},
                                   {c[4].x + 0.12f, foot}};
  b.SetTransform(SideView());
  b.Extrusion(glass, x - 0.004f, x + 0.004f);
  b.SetTransform(Matrix4(1.f));
}

// The pillar between the door windows, in paint over the glass.
void Pillar(MeshBuilder& b, const CarShape& s) {
  const float z = (s.cabin[1].x + s.cabin[2].x) * 0.5f;
  const float top = std::min(s.cabin[1].y, s.cabin[2].y);
  const float h = top - s.bodyTop;
  for (float side : {-1.f, 1.f})
    b.Box({side * (s.cabinHalfWidth + 0.012f), s.bodyTop + h * 0.5f, z}, {0.02f, h, 0.09f});
}

void Dents(Body& body, const CarShape& shape) {
  const std::vector<Vector3>& v = body.mesh->Vertices();
  const auto areas = DamageAreas(shape);
  const Vector3 push[] = {{0, -0.25f, -1}, {0, -0.2f, 1}, {1, -0.1f, 0}, {-1, -0.1f, 0}, {0, -1, 0}};
  constexpr float DEPTH = 0.17f;
  body.groups.resize(areas.size());
  std::vector<BlendShape> shapes(areas.size());
  for (size_t a = 0; a < areas.size(); ++a) {
    shapes[a].name = std::string("Dent") + areas[a].name;
    shapes[a].deltaVertices.assign(v.size(), Vector3(0));
  }
  for (size_t i = 0; i < v.size(); ++i) {
    int a = AreaOf(shape, v[i]);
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

const CarShape& Hatchback() {
  static const CarShape shape;
  return shape;
}

const std::vector<DamageArea>& DamageAreas() {
  static const std::vector<DamageArea> areas = DamageAreas(Hatchback());
  return areas;
}

namespace {
float FrontEdge(const CarShape& s) { return s.frontAxle - 0.08f; }
float BackEdge(const CarShape& s) { return s.backAxle + 0.05f; }
float RoofEdge(const CarShape& s) { return s.bodyTop + 0.04f; }
}  // namespace

std::vector<DamageArea> DamageAreas(const CarShape& s) {
  auto box = [](Vector3 mn, Vector3 mx) {
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
  };
  const float x = s.halfWidth + 0.03f, low = s.sill - 0.02f;
  const float roofBack = s.bedWallTop > 0 ? s.tailZ - 0.06f : s.cabin[4].x - 0.04f;
  return {
      {"Front", box({-x, low, FrontEdge(s)}, {x, s.bodyTop, s.noseZ + 0.07f})},
      {"Back", box({-x, low, s.tailZ - 0.06f}, {x, s.bodyTop + 0.03f, BackEdge(s)})},
      {"Left", box({-x, low, BackEdge(s)}, {0.f, s.bodyTop, FrontEdge(s)})},
      {"Right", box({0.f, low, BackEdge(s)}, {x, s.bodyTop, FrontEdge(s)})},
      {"Roof", box({-(s.cabinHalfWidth + 0.03f), s.bodyTop, roofBack},
                   {s.cabinHalfWidth + 0.03f, CabinTop(s) + 0.03f, s.cabin[0].x + 0.02f})},
  };
}

int AreaOf(const Vector3& p) { return AreaOf(Hatchback(), p); }

int AreaOf(const CarShape& s, const Vector3& p) {
  if (p.y >= RoofEdge(s)) return 4;
  if (p.z > FrontEdge(s)) return 0;
  if (p.z < BackEdge(s)) return 1;
  return p.x < 0.f ? 2 : 3;
}

Vector3 WheelCentre(int wheelIndex) { return WheelCentre(Hatchback(), wheelIndex); }

Vector3 WheelCentre(const CarShape& s, int wheelIndex) {
  const float r = s.WheelRadius();
  switch (wheelIndex) {
    case 0:
      return {-s.wheelX, r, s.frontAxle};
    case 1:
      return {s.wheelX, r, s.frontAxle};
    case 2:
      return {s.wheelX, r, s.backAxle};
    default:
      return {-s.wheelX, r, s.backAxle};
  }
}

Body BuildBody() { return BuildBody(Hatchback()); }

Body BuildBody(const CarShape& s) {
  using namespace VehiclePaint;
  MeshBuilder b;
  b.SetColor(Color32(0, 0, 0, 255));
  Tracker t{b, {}};
  const float hw = s.halfWidth;

  b.SetTransform(SideView());
  b.Extrusion(LowerBodyProfile(s), -hw, hw);
  b.Extrusion(std::vector<Vector2>(std::begin(s.cabin), std::end(s.cabin)), -s.cabinHalfWidth, s.cabinHalfWidth);
  b.SetTransform(Matrix4(1.f));
  // Mirrors.
  for (float side : {-1.f, 1.f})
    b.BevelBox({side * (hw + 0.05f), s.bodyTop + 0.08f, s.cabin[0].x - 0.18f}, {0.14f, 0.11f, 0.16f}, 0.02f);
  if (s.bedWallTop > 0) {
    // A load bed: two side walls and a tailgate from the cabin back to the tail.
    const float from = s.cabin[4].x, to = s.tailZ + 0.02f, h = s.bedWallTop - s.bodyTop;
    for (float side : {-1.f, 1.f})
      b.Box({side * (hw - 0.05f), s.bodyTop + h * 0.5f, (from + to) * 0.5f}, {0.1f, h, from - to});
    b.Box({0.f, s.bodyTop + h * 0.5f, to + 0.05f}, {2 * hw - 0.2f, h, 0.1f});
  }
  Pillar(b, s);
  t.Mark(Paint);

  const Vector2 mid((s.cabin[0].x + s.cabin[4].x) * 0.5f, (s.bodyTop + CabinTop(s)) * 0.5f);
  SlantedPane(b, s.cabin[0], s.cabin[1], 0.07f, s.cabinHalfWidth - 0.08f, mid);
  SlantedPane(b, s.cabin[2], s.cabin[3], 0.05f, s.cabinHalfWidth - 0.10f, mid);
  SideWindows(b, s, -1.f);
  SideWindows(b, s, 1.f);
  t.Mark(Glass);

  for (float side : {-1.f, 1.f})
    b.BevelBox({side * (hw - 0.33f), s.headLamp.x, s.headLamp.y}, {0.42f, 0.15f, 0.08f}, 0.025f);
  t.Mark(Light1);
  for (float side : {-1.f, 1.f})
    b.BevelBox({side * (hw - 0.29f), s.tailLamp.x, s.tailLamp.y}, {0.36f, 0.17f, 0.07f}, 0.02f);
  t.Mark(Light2);

  b.BevelBox({0, s.sill + 0.10f, s.noseZ}, {2 * hw + 0.04f, 0.19f, 0.17f}, 0.05f);
  b.BevelBox({0, s.sill + 0.12f, s.tailZ}, {2 * hw + 0.04f, 0.21f, 0.16f}, 0.05f);
  b.Box({0, s.headLamp.x - 0.06f, s.noseZ + 0.03f}, {0.62f, 0.13f, 0.04f});
  const float between = (s.frontAxle - s.backAxle) - 2 * ARCH_RADIUS * s.wheelScale;
  for (float side : {-1.f, 1.f})
    b.Box({side * (hw + 0.01f), s.sill + 0.05f, (s.frontAxle + s.backAxle) * 0.5f}, {0.05f, 0.1f, between});
  if (s.roofRack) {
    const float top = CabinTop(s);
    for (float side : {-1.f, 1.f})
      b.Box({side * (s.cabinHalfWidth - 0.12f), top + 0.06f, (s.cabin[1].x + s.cabin[2].x) * 0.5f},
            {0.06f, 0.06f, (s.cabin[1].x - s.cabin[2].x) * 0.9f});
  }
  t.Mark(Trim);

  b.SetTransform(Vector3(-0.52f, s.sill + 0.06f, s.tailZ - 0.05f), Math::Euler(90, 0, 0));
  b.Cylinder(Vector3(0), 0.05f, 0.12f, 10);
  b.SetTransform(Matrix4(1.f));
  for (float side : {-1.f, 1.f}) b.Box({side * (hw + 0.005f), s.bodyTop - 0.13f, 0.15f}, {0.02f, 0.04f, 0.16f});
  t.Mark(Chrome);

  Body body;
  body.mesh = b.Build((std::string(s.name) + "Body").c_str());
  // Masks run along the car (u) and up it (v), with the belt line at v = 0.6 on every car, so one
  // paint job reads alike on a low coupe and a tall van.
  const float back = s.tailZ - 0.11f, length = s.Length() + 0.22f, top = CabinTop(s) + 0.07f;
  std::vector<Vector2> uv(body.mesh->VertexCount());
  const auto& v = body.mesh->Vertices();
  for (size_t i = 0; i < v.size(); ++i) {
    float along = std::clamp((v[i].z - back) / length, 0.f, 0.999f);
    float up = v[i].y <= s.bodyTop ? 0.6f * v[i].y / s.bodyTop : 0.6f + 0.4f * (v[i].y - s.bodyTop) / (top - s.bodyTop);
    uv[i] = Vector2(static_cast<float>(t.kinds[i]) + along, std::clamp(up, 0.f, 1.f));
  }
  body.mesh->SetUV(std::move(uv));
  body.mesh->RecalculateBounds();
  Dents(body, s);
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

// Traffic is seen small and passing: its wheels keep the player's outline, colours and turning spokes
// with a third of the faces.
MeshPtr BuildTrafficRim() {
  MeshBuilder b;
  Quaternion alongX = Math::Euler(0, 0, 90);
  b.SetColor(Color32(255, 0, 0, 255));
  b.SetTransform(Vector3(0), alongX);
  b.Cylinder(Vector3(0), RIM_RADIUS, WHEEL_WIDTH + 0.02f, 10);
  b.SetColor(Color32(0, 255, 0, 255));
  const float y0 = RIM_RADIUS * 0.075f, y1 = RIM_RADIUS * 0.925f, w = 0.035f;
  for (float side : {-1.f, 1.f})
    for (int k = 0; k < 5; ++k) {
      Quaternion spin = Math::Euler(static_cast<float>(k) * 72.f, 0, 0);
      b.SetTransform(Vector3(side * (WHEEL_WIDTH * 0.5f + 0.022f), 0, 0), spin);
      b.Quad(Vector3(0, y0, -w), Vector3(0, y1, -w), Vector3(0, y1, w), Vector3(0, y0, w), Vector3(side, 0, 0));
    }
  b.SetColor(Color32(0, 0, 255, 255));
  b.SetTransform(Vector3(0), alongX);
  b.Cylinder(Vector3(0), 0.085f, WHEEL_WIDTH + 0.06f, 8);
  return b.Build("TrafficRim");
}

MeshPtr BuildTrafficTyre() {
  MeshBuilder b;
  b.SetColor(Color32(255, 0, 0, 255));
  b.SetTransform(Vector3(0), Math::Euler(0, 0, 90));
  b.Cylinder(Vector3(0), WHEEL_RADIUS - 0.01f, WHEEL_WIDTH, 12);
  return b.Build("TrafficTyre");
}

MeshPtr BuildShadow() {
  // Dark in the middle, clear at the rim: the alpha of the vertex colours carries the softness. Eight
  // cells a side already round it off at the size cars are seen.
  constexpr int N = 8;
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
