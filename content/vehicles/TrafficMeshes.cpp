/*
 * Builds the bodies, paint masks, lamps and railway cars in code. A car body starts as a plan of
 * side outlines, which BuildCar extrudes across the width and fits with panes, lamps and trim,
 * while a Tracker notes the surface kind of each vertex. ReadyBody then builds the mesh, writes
 * kind and position into the UVs and adds a dent shape for each damage area. ShapeOf holds the
 * matching measurements for wheels, colliders and lamps, and both the dents and the paint mask
 * read them, so outline and shape must be changed together. Railway cars skip all this and carry
 * plain vertex colours.
 */
#include "content/vehicles/TrafficMeshes.h"

#include <algorithm>
#include <cmath>

#include "content/vehicles/VehiclePaint.h"
#include "engine/render/MeshBuilder.h"

namespace Korvane::TrafficMeshes {
namespace {

using namespace VehiclePaint;

// Profiles are drawn from the side: builder x is the vehicle's z, builder y its height, and the
// extrusion runs across its width (builder z is the vehicle's x).
Matrix4 SideView() {
  // Each column says where a builder axis goes: the point (1.97, 0.42, 0.9) lands at (0.9, 0.42,
  // 1.97). Swapping two axes is a mirror and not a rotation, so a quaternion could not stand in
  // for this matrix.
  Matrix4 m(0.f);
  m[0] = Vector4(0, 0, 1, 0);
  m[1] = Vector4(0, 1, 0, 0);
  m[2] = Vector4(1, 0, 0, 0);
  m[3] = Vector4(0, 0, 0, 1);
  return m;
}

Bounds Box(Vector3 min, Vector3 max) {
  Bounds b;
  b.SetMinMax(min, max);
  return b;
}

// Over a wheel from its back to its front, in 30 degree steps.
void Arch(std::vector<Vector2>& p, float axle, float wheelRadius, float archRadius) {
  // Seven points, counted in whole degrees so that the last one is exactly 0. For an axle at 1.25,
  // wheel radius 0.40 and arch radius 0.50 they run from (0.75, 0.40) over (1.25, 0.90) to (1.75,
  // 0.40).
  for (int deg = 180; deg >= 0; deg -= 30) {
    const float a = static_cast<float>(deg) * Math::DEG2RAD;
    p.emplace_back(axle + archRadius * std::cos(a), wheelRadius + archRadius * std::sin(a));
  }
}

// The outline of a convex polygon moved inwards by d on every edge.
std::vector<Vector2> Inset(const std::vector<Vector2>& poly, float d) {
  std::vector<Vector2> p = poly;
  // The sum is twice the signed area, and only its sign matters: negative means clockwise, and the
  // points are then reversed. The result is therefore counter-clockwise whatever came in, and its
  // points need not match the input by index.
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& a = p[i];
    const Vector2& b = p[(i + 1) % p.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(p.begin(), p.end());
  const size_t n = p.size();
  std::vector<Vector2> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // Lines of the edges before and after vertex i, each shifted inwards (to the left of a
    // counter-clockwise outline) by d; the new vertex is where they meet.
    const Vector2 a0 = p[(i + n - 1) % n], a1 = p[i], b1 = p[(i + 1) % n];
    const Vector2 da = glm::normalize(a1 - a0), db = glm::normalize(b1 - a1);
    const Vector2 na(-da.y, da.x), nb(-db.y, db.x);
    const Vector2 pa = a0 + na * d, pb = a1 + nb * d;
    const float cross = da.x * db.y - da.y * db.x;
    // The two edges run in one line, so their shifted lines have no single meeting point; the
    // vertex just moves straight in.
    if (std::fabs(cross) < 1e-5f) {
      out.push_back(a1 + na * d);
      continue;
    }
    const Vector2 w = pb - pa;
    // Solves for how far along the first line the second one crosses it. For the corner (0, 0) of
    // a unit square and d = 0.1, pa is (0.1, 1), pb is (0, 0.1) and t is 0.9, which gives (0.1,
    // 0.1). Nothing stops a d too large for the polygon from turning it inside out.
    const float t = (w.x * db.y - w.y * db.x) / cross;
    out.push_back(pa + da * t);
  }
  return out;
}

// The part of a convex polygon with x (the vehicle's z) between lo and hi.
std::vector<Vector2> ClipX(const std::vector<Vector2>& poly, float lo, float hi) {
  // Cuts at one vertical line, keeping one side: points on the kept side are copied, and where an
  // edge crosses the line the crossing point is added.
  auto clip = [](const std::vector<Vector2>& in, float x, bool keepAbove) {
    std::vector<Vector2> out;
    for (size_t i = 0; i < in.size(); ++i) {
      const Vector2 a = in[i], b = in[(i + 1) % in.size()];
      const bool ina = keepAbove ? a.x >= x : a.x <= x;
      const bool inb = keepAbove ? b.x >= x : b.x <= x;
      if (ina) out.push_back(a);
      if (ina != inb) {
        // Reached only when one end is kept and the other is not, so the two x values differ and
        // the division cannot be by zero.
        const float t = (x - a.x) / (b.x - a.x);
        out.push_back(a + (b - a) * t);
      }
    }
    return out;
  };
  std::vector<Vector2> p = clip(poly, lo, true);
  // Fewer than three points is no area. Callers get an empty list then, which BuildCar checks
  // before extruding.
  if (p.size() < 3) return {};
  p = clip(p, hi, false);
  return p.size() < 3 ? std::vector<Vector2>{} : p;
}

// Every vertex added since the last mark gets that surface kind.
struct Tracker {
  // Kept by reference, so the builder must outlive the tracker.
  MeshBuilder& b;
  std::vector<int> kinds;
  // Resizing fills only the new entries: with 100 vertices marked Paint and 40 more added, marking
  // Glass sets entries 100 to 139. Each group needs its Mark before the next begins, and the last
  // one too, because PaintUVs reads an entry for every vertex.
  void Mark(int kind) { kinds.resize(b.VertexCount(), kind); }
};

// A thin pane in the plane of the outline's edge a->c, inset along it and slightly proud of it.
void Pane(MeshBuilder& b, Vector2 a, Vector2 c, Vector2 inside, float inset, float halfWidth) {
  const Vector2 t = glm::normalize(c - a);
  // One of the two directions square to the edge; the next line turns it round if it points
  // towards the inside of the cabin, so the order of a and c does not matter.
  Vector2 n(t.y, -t.x);
  if (glm::dot(n, (a + c) * 0.5f - inside) < 0) n = -n;
  // Standing 0.015 off the surface keeps the glass from flickering against the paint behind it.
  // The edge must be longer than twice the inset, or the ends change places.
  const Vector2 p0 = a + t * inset + n * 0.015f, p1 = c - t * inset + n * 0.015f;
  b.Quad(Vector3(-halfWidth, p0.y, p0.x), Vector3(halfWidth, p0.y, p0.x), Vector3(halfWidth, p1.y, p1.x),
         Vector3(-halfWidth, p1.y, p1.x), Vector3(0, n.y, n.x));
}

// The mean of the corners, which for a convex outline lies inside it; that is all Pane needs. The
// list must not be empty.
Vector2 Centroid(const std::vector<Vector2>& p) {
  Vector2 c(0);
  for (const Vector2& v : p) c += v;
  return c / static_cast<float>(p.size());
}

// What a car-like body is made of.
struct CarPlan {
  std::vector<Vector2> lower;  // side outline of the lower body
  std::vector<Vector2> cabin;  // side outline of the glasshouse (convex)
  float halfWidth = 0.9f, cabinHalfWidth = 0.8f;
  // An index below 0 means no pane, as for the van's rear.
  int frontPane = 0, backPane = -1;     // cabin edges i -> i+1 that carry the windscreen and rear window
  float sideFrom = -1.f, sideTo = 1.f;  // side windows between these z
  float pillar = 0.f;                   // with a pillar here (outside the range: none)
  float headY = 0.65f, headX = 0.58f;   // head lamps
  Vector3 headSize{0.40f, 0.16f, 0.08f};
  float tailY = 0.85f, tailX = 0.62f;  // tail lamps
  Vector3 tailSize{0.32f, 0.18f, 0.07f};
  float frontZ = 2.f, backZ = -2.f;  // bumper faces
  float bumperY = 0.40f;
  float mirrorZ = 0.8f, mirrorY = 1.08f;
};

// Vertices are grouped by surface kind, with a Mark closing each group: paint, glass, head lamps,
// tail lamps, trim. A part added after the wrong Mark takes on that kind's look.
void BuildCar(MeshBuilder& b, Tracker& t, const CarPlan& c) {
  b.SetTransform(SideView());
  b.Extrusion(c.lower, -c.halfWidth, c.halfWidth);
  b.Extrusion(c.cabin, -c.cabinHalfWidth, c.cabinHalfWidth);
  b.SetTransform(Matrix4(1.f));
  for (float s : {-1.f, 1.f})
    b.BevelBox({s * (c.halfWidth + 0.06f), c.mirrorY, c.mirrorZ}, {0.14f, 0.12f, 0.17f}, 0.02f);
  t.Mark(Paint);

  const Vector2 inside = Centroid(c.cabin);
  const size_t n = c.cabin.size();
  if (c.frontPane >= 0)
    Pane(b, c.cabin[static_cast<size_t>(c.frontPane)], c.cabin[(static_cast<size_t>(c.frontPane) + 1) % n], inside,
         0.07f, c.cabinHalfWidth - 0.08f);
  if (c.backPane >= 0)
    Pane(b, c.cabin[static_cast<size_t>(c.backPane)], c.cabin[(static_cast<size_t>(c.backPane) + 1) % n], inside, 0.06f,
         c.cabinHalfWidth - 0.10f);
  // Shrinking the cabin outline leaves a painted frame round the side windows.
  const std::vector<Vector2> window = Inset(c.cabin, 0.08f);
  b.SetTransform(SideView());
  for (float s : {-1.f, 1.f}) {
    // Each window is a slab 0.012 thick that starts 0.002 inside the cabin wall and ends 0.010
    // outside it, so no gap shows behind it.
    const float x = s * (c.cabinHalfWidth + 0.004f);
    const bool pillared = c.pillar > c.sideFrom && c.pillar < c.sideTo;
    if (pillared) {
      // The pillar takes 0.14 out of the window: with the hatchback's pillar at -0.35 the glass
      // runs from -1.62 to -0.42 and from -0.28 to 0.95.
      for (const auto& part : {ClipX(window, c.sideFrom, c.pillar - 0.07f), ClipX(window, c.pillar + 0.07f, c.sideTo)})
        if (!part.empty()) b.Extrusion(part, x - 0.006f, x + 0.006f);
    } else if (auto part = ClipX(window, c.sideFrom, c.sideTo); !part.empty()) {
      b.Extrusion(part, x - 0.006f, x + 0.006f);
    }
  }
  b.SetTransform(Matrix4(1.f));
  t.Mark(Glass);

  // Most of the lamp is sunk into the body: with a depth of 0.08 its face stands 0.016 ahead of
  // frontZ.
  for (float s : {-1.f, 1.f}) b.BevelBox({s * c.headX, c.headY, c.frontZ - c.headSize.z * 0.3f}, c.headSize, 0.025f);
  t.Mark(Light1);
  for (float s : {-1.f, 1.f}) b.BevelBox({s * c.tailX, c.tailY, c.backZ + c.tailSize.z * 0.3f}, c.tailSize, 0.02f);
  t.Mark(Light2);

  const float w = 2.f * c.halfWidth + 0.04f;
  b.BevelBox({0, c.bumperY, c.frontZ}, {w, 0.20f, 0.17f}, 0.05f);
  b.BevelBox({0, c.bumperY + 0.02f, c.backZ}, {w, 0.22f, 0.16f}, 0.05f);
  // A grille between the lamps that stops 0.04 short of each. With the default lamps it is 2 *
  // 0.58 - 0.40 - 0.08 = 0.68 wide.
  b.Box({0, c.headY - 0.03f, c.frontZ + 0.01f}, {2.f * c.headX - c.headSize.x - 0.08f, 0.12f, 0.04f});
  for (float s : {-1.f, 1.f})
    b.Box({s * (c.halfWidth + 0.01f), 0.36f, 0.f}, {0.05f, 0.1f, (c.frontZ - c.backZ) * 0.35f});
  t.Mark(Trim);
}

// One dent per area: deepest in its middle, a third as deep at its edges.
void Dents(Body& body, const Shape& shape, bool roofFirst) {
  const std::vector<Vector3>& v = body.mesh->Vertices();
  // One direction per area in the fixed order front, back, left, right, roof, each pointing into
  // the body. The shape must list its five areas in this order, since the code below picks them by
  // number.
  const Vector3 push[] = {{0, -0.25f, -1}, {0, -0.2f, 1}, {1, -0.1f, 0}, {-1, -0.1f, 0}, {0, -1, 0}};
  // Cars up to a half width of 1 dent by 0.16; the lorry, at 1.22, by about 0.195.
  const float depth = 0.16f * std::max(1.f, shape.halfWidth);
  const float frontZ = shape.areas[0].box.Min().z, backZ = shape.areas[1].box.Max().z,
              roofY = shape.areas[4].box.Min().y;
  // Gives each vertex exactly one area. With roofFirst anything above the roof line is roof, as on
  // the cars. The lorry tests front and back first, so its high cab counts as front and only the
  // middle of the trailer's top as roof.
  auto areaOf = [&](const Vector3& p) {
    if (roofFirst && p.y >= roofY) return 4;
    if (p.z > frontZ) return 0;
    if (p.z < backZ) return 1;
    if (!roofFirst && p.y >= roofY) return 4;
    return p.x < 0.f ? 2 : 3;
  };
  const size_t count = shape.areas.size();
  body.groups.resize(count);
  std::vector<BlendShape> shapes(count);
  for (size_t a = 0; a < count; ++a) {
    shapes[a].name = std::string("Dent") + shape.areas[a].name;
    shapes[a].deltaVertices.assign(v.size(), Vector3(0));
  }
  for (size_t i = 0; i < v.size(); ++i) {
    const auto a = static_cast<size_t>(areaOf(v[i]));
    body.groups[a].vertexColorIndexes.push_back(static_cast<int>(i));
    const Bounds& box = shape.areas[a].box;
    // Scales the distance from the box's middle so that 1 is a face of the box. The lower limit on
    // the extents avoids dividing by zero for a flat box.
    const Vector3 q = (v[i] - box.center) / glm::max(box.extents, Vector3(1e-3f));
    // The largest of the three distances counts, capped at 1 because a vertex may lie outside its
    // area's box.
    const float edge = std::min(1.f, std::max({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)}));
    // With a depth of 0.16 the dent is 0.16 in the middle, 0.134 half way out (1 - 0.65 * 0.25 =
    // 0.8375) and 0.056 at the edge.
    shapes[a].deltaVertices[i] = Math::Normalized(push[a]) * (depth * (1.f - 0.65f * edge * edge));
  }
  for (size_t a = 0; a < count; ++a) {
    DamageGroup& g = body.groups[a];
    // The name is copied out first, because the next line moves the shape away.
    g.blendShapeName = shapes[a].name;
    g.blendShapeIndex = body.mesh->AddBlendShape(std::move(shapes[a]));
    g.color = Color32(255, 255, 255, 255);
  }
}

// The surface kind in the whole part of u, where it lies along the body (and up it) in the rest.
void PaintUVs(MeshPtr& mesh, const Tracker& t, const Shape& shape) {
  std::vector<Vector2> uv(mesh->VertexCount());
  const auto& v = mesh->Vertices();
  for (size_t i = 0; i < v.size(); ++i) {
    // Stopping at 0.999 keeps the fraction below 1. The front bumper reaches past half the length,
    // and without the limit its vertices would spill into the next surface kind.
    const float along = std::clamp((v[i].z + shape.length * 0.5f) / shape.length, 0.f, 0.999f);
    // A vertex in the middle of the body's length gets its kind plus 0.5. The height is a share of
    // the shape's height, the same measure that PaintMask uses for its rows.
    uv[i] = Vector2(static_cast<float>(t.kinds[i]) + along, std::clamp(v[i].y / shape.height, 0.f, 1.f));
  }
  mesh->SetUV(std::move(uv));
  mesh->RecalculateBounds();
}

std::vector<Vector2> LowerWithArches(Vector2 rearBottom, float sill, float back, float front, float wheelR, float archR,
                                     const std::vector<Vector2>& frontAndTop, float rearSill) {
  // Runs forwards along the underside, over both wheels, and then takes the given points up the
  // nose and back along the top, which makes the outline counter-clockwise. The sill may lie below
  // the wheel centre; the arch then gets a short upright leg at each end. The first given point
  // has to lie ahead of the front arch.
  std::vector<Vector2> p{rearBottom, {rearSill, sill}, {back - archR, sill}};
  Arch(p, back, wheelR, archR);
  p.insert(p.end(), {{back + archR, sill}, {front - archR, sill}});
  Arch(p, front, wheelR, archR);
  p.emplace_back(front + archR, sill);
  p.insert(p.end(), frontAndTop.begin(), frontAndTop.end());
  return p;
}

CarPlan HatchbackPlan() {
  CarPlan c;
  c.lower = LowerWithArches({-1.95f, 0.42f}, 0.30f, -1.25f, 1.25f, 0.40f, 0.50f,
                            {{1.85f, 0.30f},
                             {1.97f, 0.42f},
                             {1.99f, 0.64f},
                             {1.90f, 0.82f},
                             {1.15f, 0.97f},
                             {-1.80f, 1.02f},
                             {-1.95f, 0.90f}},
                            -1.85f);
  // The order is front base, front top, rear top, rear base. Edge 0 is thus the windscreen and
  // edge 2 the rear window, and CarShape takes the roof's height and length from the same
  // positions.
  c.cabin = {{1.05f, 0.97f}, {0.20f, 1.56f}, {-1.50f, 1.60f}, {-1.84f, 1.00f}};
  c.halfWidth = 0.90f;
  c.cabinHalfWidth = 0.80f;
  c.frontPane = 0;
  c.backPane = 2;
  c.sideFrom = -1.62f;
  c.sideTo = 0.95f;
  c.pillar = -0.35f;
  c.headY = 0.68f;
  c.tailY = 0.86f;
  c.frontZ = 1.97f;
  c.backZ = -1.96f;
  c.mirrorZ = 0.82f;
  return c;
}

// The police car is built from this plan too, so a change here alters both.
CarPlan SaloonPlan() {
  CarPlan c;
  c.lower = LowerWithArches({-2.36f, 0.45f}, 0.30f, -1.45f, 1.50f, 0.40f, 0.50f,
                            {{2.22f, 0.30f},
                             {2.36f, 0.44f},
                             {2.37f, 0.62f},
                             {2.25f, 0.78f},
                             {1.10f, 0.90f},
                             {-1.75f, 0.95f},
                             {-2.28f, 0.90f},
                             {-2.37f, 0.72f}},
                            -2.22f);
  c.cabin = {{1.05f, 0.90f}, {0.25f, 1.40f}, {-0.95f, 1.42f}, {-1.80f, 0.95f}};
  c.halfWidth = 0.92f;
  c.cabinHalfWidth = 0.80f;
  c.frontPane = 0;
  c.backPane = 2;
  c.sideFrom = -1.65f;
  c.sideTo = 0.98f;
  c.pillar = -0.30f;
  c.headY = 0.66f;
  c.tailY = 0.80f;
  c.tailX = 0.60f;
  c.tailSize = {0.46f, 0.15f, 0.07f};
  c.frontZ = 2.37f;
  c.backZ = -2.36f;
  c.mirrorZ = 0.85f;
  c.mirrorY = 1.0f;
  return c;
}

CarPlan VanPlan() {
  CarPlan c;
  c.lower = LowerWithArches(
      {-2.50f, 0.40f}, 0.32f, -1.70f, 1.65f, 0.43f, 0.53f,
      {{2.35f, 0.32f}, {2.50f, 0.45f}, {2.52f, 0.80f}, {2.40f, 1.05f}, {1.70f, 1.20f}, {-2.50f, 1.20f}}, -2.42f);
  c.cabin = {{1.70f, 1.20f}, {0.95f, 2.20f}, {-2.45f, 2.25f}, {-2.52f, 1.20f}};
  c.halfWidth = 1.00f;
  c.cabinHalfWidth = 0.98f;
  c.frontPane = 0;
  // No rear window, and the side windows below cover only the cab doors, from 0.15 to 1.62. The
  // pillar at 10 lies outside that range, so the glass stays in one piece.
  c.backPane = -1;
  c.sideFrom = 0.15f;
  c.sideTo = 1.62f;
  c.pillar = 10.f;
  c.headY = 0.78f;
  c.headX = 0.66f;
  c.headSize = {0.42f, 0.20f, 0.08f};
  c.tailY = 0.80f;
  c.tailX = 0.84f;
  c.tailSize = {0.14f, 0.44f, 0.06f};
  c.frontZ = 2.52f;
  c.backZ = -2.51f;
  c.bumperY = 0.42f;
  c.mirrorZ = 1.45f;
  c.mirrorY = 1.45f;
  return c;
}

void BuildLorry(MeshBuilder& b, Tracker& t) {
  constexpr float cabHW = 1.15f, trailerHW = 1.22f;
  // Axle, wheel radius and lamp places are repeated by hand in ShapeOf's lorry, so a change here
  // must be made there as well.
  const float frontAxle = 3.75f, wheelR = 0.52f, archR = 0.62f;
  std::vector<Vector2> cab{{2.45f, 0.50f}, {frontAxle - archR, 0.50f}};
  Arch(cab, frontAxle, wheelR, archR);
  cab.insert(
      cab.end(),
      {{frontAxle + archR, 0.50f}, {4.70f, 0.50f}, {4.82f, 0.70f}, {4.83f, 1.45f}, {4.72f, 1.60f}, {2.45f, 1.60f}});
  const std::vector<Vector2> cabUpper{{4.74f, 1.60f}, {4.45f, 2.95f}, {2.55f, 3.02f}, {2.45f, 1.60f}};
  b.SetTransform(SideView());
  b.Extrusion(cab, -cabHW, cabHW);
  b.Extrusion(cabUpper, -(cabHW - 0.04f), cabHW - 0.04f);
  b.SetTransform(Matrix4(1.f));
  // The box trailer, and a wind deflector over the cab.
  b.BevelBox({0, 2.38f, -1.28f}, {2 * trailerHW, 2.45f, 7.04f}, 0.06f);
  b.BevelBox({0, 3.12f, 3.0f}, {2.1f, 0.2f, 0.9f}, 0.05f);
  for (float s : {-1.f, 1.f}) b.BevelBox({s * (cabHW + 0.08f), 2.05f, 4.45f}, {0.10f, 0.42f, 0.16f}, 0.02f);
  t.Mark(Paint);

  const Vector2 inside = Centroid(cabUpper);
  Pane(b, cabUpper[0], cabUpper[1], inside, 0.08f, cabHW - 0.14f);
  b.SetTransform(SideView());
  // Keeps only the front part of the cab's side, so the sleeper part behind 3.15 stays painted.
  const std::vector<Vector2> window = ClipX(Inset(cabUpper, 0.10f), 3.15f, 4.6f);
  for (float s : {-1.f, 1.f}) {
    const float x = s * (cabHW - 0.04f + 0.004f);
    b.Extrusion(window, x - 0.006f, x + 0.006f);
  }
  b.SetTransform(Matrix4(1.f));
  t.Mark(Glass);

  for (float s : {-1.f, 1.f}) b.BevelBox({s * 0.82f, 0.86f, 4.81f}, {0.44f, 0.22f, 0.08f}, 0.03f);
  t.Mark(Light1);
  for (float s : {-1.f, 1.f}) b.BevelBox({s * 1.0f, 0.95f, -4.83f}, {0.36f, 0.16f, 0.06f}, 0.02f);
  t.Mark(Light2);

  b.BevelBox({0, 0.62f, 4.82f}, {2.36f, 0.28f, 0.18f}, 0.05f);
  b.Box({0, 1.2f, 4.84f}, {1.3f, 0.5f, 0.04f});
  b.Box({0, 0.95f, -1.2f}, {1.0f, 0.4f, 7.2f});                                     // chassis
  for (float s : {-1.f, 1.f}) b.Box({s * 1.1f, 1.0f, -0.2f}, {0.08f, 0.3f, 3.4f});  // side skirts
  b.Box({0, 0.85f, -4.86f}, {2.3f, 0.16f, 0.12f});                                  // rear under-run bar
  t.Mark(Trim);
}

void ReadyBody(Body& body, MeshBuilder& b, Tracker& t, const Shape& shape, bool roofFirst, const char* name) {
  // The mesh has to exist first: both calls below read its vertices, and the tracker's kinds match
  // them by index.
  body.mesh = b.Build(name);
  PaintUVs(body.mesh, t, shape);
  Dents(body, shape, roofFirst);
}

Shape CarShape(const CarPlan& c, float length, float height, float wheelR, std::vector<float> axles, float roofY,
               float frontArea, float backArea) {
  Shape s;
  s.length = length;
  s.height = height;
  s.halfWidth = c.halfWidth;
  s.wheelRadius = wheelR;
  s.wheelX = c.halfWidth - 0.06f;
  s.axles = std::move(axles);
  // The bumper's face is 0.085 ahead of the plan's frontZ, so 0.09 takes in the whole car.
  // DressVehicle places the rays and the light pool from this value.
  s.frontZ = c.frontZ + 0.09f;
  s.rayHeight = 0.62f;
  const float hw = c.halfWidth + 0.04f;
  // Front and back take the ends over the full width, left and right share the middle, and the
  // roof sits on top. On the hatchback the front area runs from z 1.10 to 2.06, and the roof from
  // height 1.00 to 1.60.
  s.areas = {
      {"Front", Box({-hw, 0.28f, frontArea}, {hw, roofY, c.frontZ + 0.09f})},
      {"Back", Box({-hw, 0.28f, c.backZ - 0.09f}, {hw, roofY, backArea})},
      {"Left", Box({-hw, 0.28f, backArea}, {0.f, roofY, frontArea})},
      {"Right", Box({0.f, 0.28f, backArea}, {hw, roofY, frontArea})},
      {"Roof", Box({-c.cabinHalfWidth, roofY, c.cabin.back().x}, {c.cabinHalfWidth, c.cabin[2].y, c.cabin.front().x})},
  };
  for (float side : {-1.f, 1.f}) s.headlights.emplace_back(side * c.headX, c.headY, c.frontZ + 0.02f);
  return s;
}

}  // namespace

// Each shape is made once, on the first call, and the reference stays good until the program ends.
const Shape& ShapeOf(Model model) {
  static const Shape hatch = CarShape(HatchbackPlan(), 3.95f, 1.62f, 0.40f, {1.25f, -1.25f}, 1.0f, 1.1f, -1.1f);
  static const Shape saloon = CarShape(SaloonPlan(), 4.75f, 1.45f, 0.40f, {1.50f, -1.45f}, 0.94f, 1.35f, -1.3f);
  static const Shape police = [] {
    Shape s = CarShape(SaloonPlan(), 4.75f, 1.45f, 0.40f, {1.50f, -1.45f}, 0.94f, 1.35f, -1.3f);
    // The saloon's roof is about 1.41 high at this z, so the bar, which has its origin at its
    // foot, stands right on it.
    s.lightBar = Vector3(0.f, 1.41f, -0.30f);
    return s;
  }();
  static const Shape van = CarShape(VanPlan(), 5.05f, 2.3f, 0.43f, {1.65f, -1.70f}, 1.2f, 1.4f, -1.6f);
  static const Shape lorry = [] {
    Shape s;
    s.length = 9.7f;
    s.height = 3.6f;
    s.halfWidth = 1.22f;
    s.wheelRadius = 0.52f;
    s.wheelX = 1.0f;
    // Listed from front to back, because DressVehicle takes the first axle as the front wheels and
    // the last as the back ones.
    s.axles = {3.75f, -2.70f, -3.95f};
    s.frontZ = 4.92f;
    s.rayHeight = 0.9f;
    // The heights and the border at 2.42, just behind the cab, also steer how Dents sorts the
    // vertices.
    s.areas = {
        {"Front", Box({-1.18f, 0.5f, 2.42f}, {1.18f, 3.05f, 4.92f})},
        {"Back", Box({-1.25f, 0.75f, -4.9f}, {1.25f, 3.62f, -3.3f})},
        {"Left", Box({-1.25f, 0.75f, -3.3f}, {0.f, 3.0f, 2.42f})},
        {"Right", Box({0.f, 0.75f, -3.3f}, {1.25f, 3.0f, 2.42f})},
        {"Roof", Box({-1.25f, 3.0f, -3.3f}, {1.25f, 3.62f, 2.42f})},
    };
    for (float side : {-1.f, 1.f}) s.headlights.emplace_back(side * 0.82f, 0.86f, 4.86f);
    return s;
  }();
  switch (model) {
    case Model::Hatchback:
      return hatch;
    case Model::Saloon:
      return saloon;
    case Model::Van:
      return van;
    case Model::Lorry:
      return lorry;
    case Model::Police:
      return police;
  }
  return hatch;
}

Body BuildBody(Model model) {
  MeshBuilder b;
  b.SetColor(Color32(0, 0, 0, 255));
  // Takes the builder by reference, so it must come after it.
  Tracker t{b, {}};
  Body body;
  const Shape& shape = ShapeOf(model);
  switch (model) {
    case Model::Hatchback:
      BuildCar(b, t, HatchbackPlan());
      ReadyBody(body, b, t, shape, true, "HatchbackBody");
      break;
    case Model::Saloon:
      BuildCar(b, t, SaloonPlan());
      ReadyBody(body, b, t, shape, true, "SaloonBody");
      break;
    case Model::Police:
      // The same plan as the saloon but a mesh of its own, so the two models' dent shapes and
      // damage copies stay apart.
      BuildCar(b, t, SaloonPlan());
      ReadyBody(body, b, t, shape, true, "PoliceBody");
      break;
    case Model::Van:
      BuildCar(b, t, VanPlan());
      ReadyBody(body, b, t, shape, true, "VanBody");
      break;
    case Model::Lorry:
      BuildLorry(b, t);
      ReadyBody(body, b, t, shape, false, "LorryBody");
      break;
  }
  return body;
}

TexturePtr PaintMask(Model model) {
  constexpr int W = 32, H = 64;
  const Shape& shape = ShapeOf(model);
  auto tex = std::make_shared<Texture>(W, H, "TrafficPaintMask");
  const Color32 c1(255, 0, 0, 255), c2(0, 255, 0, 255), c3(0, 0, 255, 255);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Sampled at the middle of each texel, over the same length and height range that PaintUVs
      // writes. On the hatchback a row is 1.62 / 64, about 0.025 high, so the stripe from 0.52 to
      // 0.60 takes rows 21 to 23; a stripe thinner than a row could vanish.
      const float along = (static_cast<float>(x) + 0.5f) / W;             // 0 at the back
      const float h = (static_cast<float>(y) + 0.5f) / H * shape.height;  // metres up
      Color32 c = c1;
      switch (model) {
        case Model::Hatchback:
        case Model::Saloon:
          if (h > shape.areas[4].box.Min().y + 0.35f)
            c = c3;  // roof
          else if (h > 0.52f && h < 0.60f)
            c = c2;  // a thin stripe along the side
          break;
        case Model::Police:
          if (h > shape.areas[4].box.Min().y + 0.3f)
            c = c3;
          else if (h > 0.38f && h < 0.74f && along > 0.24f && along < 0.72f)
            c = c2;  // the doors' band
          break;
        case Model::Van:
          if (h < 0.62f)
            c = c2;  // two-tone: darker below
          else if (h > 1.55f && h < 1.72f && along < 0.62f)
            c = c3;  // a band along the box
          break;
        case Model::Lorry:
          // On a length of 9.7 this border lies at z 2.33, in the gap between trailer and cab, so
          // no panel is cut by it.
          if (along > 0.74f)
            c = c1;  // the cab
          else if (h > 2.05f && h < 2.45f)
            c = c3;  // the trailer's stripe
          else
            c = c2;
          break;
      }
      tex->SetPixel(x, y, c);
    }
  tex->Apply();
  return tex;
}

MeshPtr BuildLightBar() {
  MeshBuilder b;
  b.SetColor(Color32(40, 44, 52, 255));
  // The foot spans heights 0 to 0.1, and the two lamps sink 0.01 into it with 0.08 between them.
  b.BevelBox({0, 0.05f, 0}, {1.2f, 0.1f, 0.34f}, 0.03f);
  for (int k = 0; k < 2; ++k) {
    const float s = k == 0 ? -1.f : 1.f;
    // Red on the left half, blue on the right; alpha 0 marks a lamp.
    b.SetColor(k == 0 ? Color32(255, 0, 0, 0) : Color32(0, 0, 255, 0));
    b.BevelBox({s * 0.3f, 0.19f, 0}, {0.52f, 0.2f, 0.3f}, 0.06f);
  }
  return b.Build("PoliceLightBar");
}

MeshPtr BuildGlow() {
  MeshBuilder b;
  b.Quad(Vector3(-0.5f, -0.5f, 0), Vector3(0.5f, -0.5f, 0), Vector3(0.5f, 0.5f, 0), Vector3(-0.5f, 0.5f, 0),
         Vector3(0, 0, 1));
  MeshPtr mesh = b.Build("HeadlightGlow");
  // The glow shader takes its shape from the UVs: bright in the middle, nothing at the rim.
  std::vector<Vector2> uv;
  for (const Vector3& v : mesh->Vertices()) uv.emplace_back(v.x + 0.5f, v.y + 0.5f);
  // Set after Build, because the UVs are worked out from the finished vertices: the corner (-0.5,
  // -0.5) becomes (0, 0) and the middle (0.5, 0.5). The quad has size 1, and callers scale it.
  mesh->SetUV(std::move(uv));
  return mesh;
}

MeshPtr BuildLightPool() {
  MeshBuilder b;
  b.Plane(Vector3(0), 1.f, 1.f);
  MeshPtr mesh = b.Build("HeadlightPool");
  std::vector<Vector2> uv;
  // The plane lies flat, so z takes the place that y has in the upright glow.
  for (const Vector3& v : mesh->Vertices()) uv.emplace_back(v.x + 0.5f, v.z + 0.5f);
  mesh->SetUV(std::move(uv));
  return mesh;
}

// ---- trains ----

namespace {

constexpr float WHEEL_R = 0.45f;
constexpr float GAUGE_HALF = 0.72f;

void Bogie(MeshBuilder& b, float z) {
  b.SetColor(Color::Hex(0x2B2E35));
  b.Box({0, 0.95f, z}, {2.2f, 0.45f, 3.0f});
  for (float dz : {-0.85f, 0.85f})
    for (float s : {-1.f, 1.f}) {
      // The quarter turn lays the cylinder's axis across the track, and the height puts the lowest
      // point of the wheel on the rail. The transform is cleared after each wheel, or the next box
      // would be moved and turned with it.
      b.SetTransform(Vector3(s * GAUGE_HALF, RAIL_TOP + WHEEL_R, z + dz), Math::Euler(0, 0, 90));
      b.Cylinder(Vector3(0), WHEEL_R, 0.14f, 12);
      b.SetTransform(Matrix4(1.f));
    }
}

void Buffers(MeshBuilder& b, float z, float facing) {
  b.SetColor(Color::Hex(0x3A3F4B));
  b.Box({0, 1.45f, z}, {TRAIN_WIDTH - 0.2f, 0.35f, 0.2f});
  for (float s : {-1.f, 1.f}) {
    // Turned to lie along the track. Facing is 1 at the front and -1 at the back, so the buffers
    // stick outwards at both ends.
    b.SetTransform(Vector3(s * 0.95f, 1.45f, z + facing * 0.25f), Math::Euler(90, 0, 0));
    b.Cylinder(Vector3(0), 0.16f, 0.4f, 8);
    b.SetTransform(Matrix4(1.f));
  }
}

}  // namespace

MeshPtr BuildLocomotive() {
  MeshBuilder b;
  const float h = LOCOMOTIVE_LENGTH / 2, hw = TRAIN_WIDTH / 2;
  for (float z : {-h + 2.8f, h - 2.8f}) Bogie(b, z);
  b.SetColor(Color::Hex(0x3A3F4B));
  b.Box({0, TRAIN_FLOOR + 0.1f, 0}, {TRAIN_WIDTH, 0.2f, LOCOMOTIVE_LENGTH});
  // Body: a long hood with the cab at the front, its nose sloping forward.
  const std::vector<Vector2> side{
      {-h, TRAIN_FLOOR + 0.2f},      {h, TRAIN_FLOOR + 0.2f},        {h, 2.4f}, {h - 1.2f, 3.25f},
      {h - 1.6f, LOCOMOTIVE_HEIGHT}, {-h + 0.3f, LOCOMOTIVE_HEIGHT}, {-h, 3.8f}};
  b.SetColor(Color::Hex(0xFFC83D));
  // Only the hood is drawn from the side; the transform is reset right after, since all other
  // parts use the vehicle's own axes.
  b.SetTransform(SideView());
  b.Extrusion(side, -hw, hw);
  b.SetTransform(Matrix4(1.f));
  // A red band along the sides and a dark roof.
  b.SetColor(Color::Hex(0xE63946));
  for (float s : {-1.f, 1.f}) b.Box({s * (hw + 0.01f), 2.05f, -0.4f}, {0.03f, 0.55f, LOCOMOTIVE_LENGTH - 1.6f});
  b.SetColor(Color::Hex(0x4A505A));
  b.Box({0, LOCOMOTIVE_HEIGHT + 0.08f, -0.8f}, {TRAIN_WIDTH - 0.5f, 0.16f, LOCOMOTIVE_LENGTH - 3.5f});
  for (float z : {-3.5f, -0.5f, 2.0f}) b.Box({0, LOCOMOTIVE_HEIGHT + 0.28f, z}, {1.0f, 0.24f, 1.1f});  // fans
  // Cab windows: the sloped windscreen and one each side.
  b.SetColor(Color::Hex(0x1B2633));
  {
    // These are two points of the side outline above, so they must change with it. The edge rises
    // towards the back, which makes the normal below point forwards and up without the check that
    // Pane needs.
    const Vector2 a(h - 1.2f, 3.25f), c(h - 1.6f, LOCOMOTIVE_HEIGHT);
    const Vector2 t = glm::normalize(c - a);
    const Vector2 n(t.y, -t.x);
    const Vector2 p0 = a + t * 0.1f + n * 0.02f, p1 = c - t * 0.12f + n * 0.02f;
    const float w = hw - 0.25f;
    b.Quad(Vector3(-w, p0.y, p0.x), Vector3(w, p0.y, p0.x), Vector3(w, p1.y, p1.x), Vector3(-w, p1.y, p1.x),
           Vector3(0, n.y, n.x));
  }
  for (float s : {-1.f, 1.f}) b.Box({s * (hw + 0.01f), 3.45f, h - 2.6f}, {0.03f, 0.6f, 1.2f});
  // Lamps: two head lamps low on the nose and one over the windscreen.
  b.SetColor(Color32(255, 246, 214, 0));
  for (float s : {-1.f, 1.f}) b.BevelBox({s * 0.9f, 2.05f, h + 0.01f}, {0.36f, 0.24f, 0.08f}, 0.03f);
  b.BevelBox({0, LOCOMOTIVE_HEIGHT - 0.1f, h - 1.55f}, {0.3f, 0.2f, 0.1f}, 0.03f);
  b.SetColor(Color32(255, 40, 40, 0));
  for (float s : {-1.f, 1.f}) b.Box({s * 1.05f, 2.3f, -h - 0.01f}, {0.22f, 0.22f, 0.04f});
  Buffers(b, h + 0.1f, 1.f);
  Buffers(b, -h - 0.1f, -1.f);
  return b.Build("Locomotive");
}

// Kinds repeat after three. Underframe, bogies and buffers are common to all, and only the load on
// top differs.
MeshPtr BuildWagon(int kind) {
  MeshBuilder b;
  const float h = WAGON_LENGTH / 2, hw = TRAIN_WIDTH / 2;
  for (float z : {-h + 2.4f, h - 2.4f}) Bogie(b, z);
  b.SetColor(Color::Hex(0x3A3F4B));
  b.Box({0, TRAIN_FLOOR + 0.1f, 0}, {TRAIN_WIDTH, 0.2f, WAGON_LENGTH});
  // The height left between the top of the floor slab and the wagon's full height.
  const float body = WAGON_HEIGHT - TRAIN_FLOOR - 0.2f;
  switch (kind % 3) {
    case 0: {  // box car with ribs and a sliding door
      b.SetColor(Color::Hex(0x2A9D8F));
      b.BevelBox({0, TRAIN_FLOOR + 0.2f + body / 2, 0}, {TRAIN_WIDTH, body, WAGON_LENGTH - 0.3f}, 0.08f);
      b.SetColor(Color::Hex(0x23867A));
      for (float z = -h + 1.0f; z < h - 0.5f; z += 1.25f)
        for (float s : {-1.f, 1.f})
          b.Box({s * (hw + 0.02f), TRAIN_FLOOR + 0.2f + body / 2, z}, {0.05f, body - 0.2f, 0.12f});
      b.SetColor(Color::Hex(0xF2F2E9));
      // The door's face lies 0.01 further out than the ribs, so it covers those that cross it.
      for (float s : {-1.f, 1.f})
        b.Box({s * (hw + 0.04f), TRAIN_FLOOR + 0.35f + body / 2, 0}, {0.03f, body - 0.6f, 2.2f});
      break;
    }
    case 1: {  // tank car
      b.SetColor(Color::Hex(0xC9CED6));
      // The centre is one radius above the floor line, so the tank sinks 0.2 into the slab and
      // rests on it without a gap.
      b.SetTransform(Vector3(0, TRAIN_FLOOR + 1.35f, 0), Math::Euler(90, 0, 0));
      b.Cylinder(Vector3(0), 1.35f, WAGON_LENGTH - 0.8f, 18);
      b.SetTransform(Matrix4(1.f));
      b.SetColor(Color::Hex(0xE63946));
      b.Box({0, TRAIN_FLOOR + 2.75f, 0}, {0.9f, 0.2f, 0.9f});
      b.SetColor(Color::Hex(0x3A3F4B));
      for (float z : {-h + 1.2f, h - 1.2f}) b.Box({0, TRAIN_FLOOR + 0.4f, z}, {2.4f, 0.5f, 0.5f});
      break;
    }
    default: {  // container flat: two containers
      const Color colors[2] = {Color::Hex(0xF4A261), Color::Hex(0x457B9D)};
      for (int k = 0; k < 2; ++k) {
        // Leaves 0.3 between the two containers and 0.35 free at each end, whatever the wagon's
        // length.
        const float z = (k == 0 ? -1.f : 1.f) * (WAGON_LENGTH / 4 - 0.1f);
        b.SetColor(colors[k]);
        b.BevelBox({0, TRAIN_FLOOR + 0.2f + 1.3f, z}, {TRAIN_WIDTH - 0.2f, 2.6f, WAGON_LENGTH / 2 - 0.5f}, 0.05f);
        b.SetColor(colors[k] * 0.85f);
        // Nine ribs a side, from -2 to 2; the limit of 2.01 makes sure the last one is drawn. They
        // stand 0.04 proud of the container wall.
        for (float s : {-1.f, 1.f})
          for (float dz = -2.0f; dz <= 2.01f; dz += 0.5f)
            b.Box({s * (hw - 0.08f), TRAIN_FLOOR + 1.5f, z + dz}, {0.04f, 2.4f, 0.1f});
      }
      break;
    }
  }
  Buffers(b, h + 0.1f, 1.f);
  Buffers(b, -h - 0.1f, -1.f);
  return b.Build("Wagon" + std::to_string(kind % 3));
}

}  // namespace Korvane::TrafficMeshes
