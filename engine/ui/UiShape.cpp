/*
 * Turns a shape description into triangles with a soft edge, and tests points against the same
 * shape. TessellateShape builds the outline, cuts it to the filled part with a half-plane or a
 * turning ray, and passes the closed path to Emit, which fans it from a centre and adds the
 * fringe. ShapeCovers does not use that polygon but computes a distance and a fill fraction, so a
 * change to the fill rules has to be made in both. The outline and path live in two static
 * vectors, so tessellation must not run on two threads at once.
 */
#include "engine/ui/UiShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Korvane {
namespace {
constexpr float TWO_PI = 2.f * Math::PI;
constexpr float FRINGE = 0.5f;  // half of the smoothed band, in pixels

// Angles run counter-clockwise from the positive x axis, with y up.
float OriginAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right: return 0.f;
    case FillOrigin::Top: return Math::PI * 0.5f;
    case FillOrigin::Left: return Math::PI;
    case FillOrigin::Bottom: return -Math::PI * 0.5f;
  }
  return 0.f;
}
bool FromHighEdge(FillOrigin origin) { return origin == FillOrigin::Right || origin == FillOrigin::Top; }

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// A half size of 50 x 20 limits a radius of 30 to 20. The clamp needs an upper bound of at least
// 0, which holds because both public functions turn away half sizes that are not positive first.
float EffectiveRadius(const UiShapeDesc& s) { return std::clamp(s.radius, 0.f, std::min(s.half.x, s.half.y)); }

// Counter-clockwise outline of the rounded rectangle.
void Outline(const UiShapeDesc& s, std::vector<Vector2>& out) {
  out.clear();
  float r = EffectiveRadius(s);
  if (r < 0.5f) {
    out.push_back(Vector2(-s.half.x, -s.half.y));
    out.push_back(Vector2(s.half.x, -s.half.y));
    out.push_back(Vector2(s.half.x, s.half.y));
    out.push_back(Vector2(-s.half.x, s.half.y));
    return;
  }
  // Enough segments that the chord strays well under a pixel from the arc.
  int n = std::clamp(int(std::ceil(std::sqrt(r) * 1.2f)), 2, 24);
  // Bottom right, top right, top left, bottom left: this order has to match the start angles
  // below, which begin at -90 degrees and advance by 90 per corner.
  const Vector2 centers[4] = {Vector2(s.half.x - r, -s.half.y + r), Vector2(s.half.x - r, s.half.y - r),
                              Vector2(-s.half.x + r, s.half.y - r), Vector2(-s.half.x + r, -s.half.y + r)};
  for (int corner = 0; corner < 4; ++corner) {
    float start = -Math::PI * 0.5f + corner * Math::PI * 0.5f;
    // Both ends of the arc are included: a radius of 16 gives n = 5 and so six points per corner.
    for (int i = 0; i <= n; ++i) {
      float a = start + (Math::PI * 0.5f) * i / n;
      Vector2 p = centers[corner] + r * Vector2(std::cos(a), std::sin(a));
      // Arcs of a circle (or of a pill's short sides) meet without a straight edge between them.
      if (!out.empty() && glm::length(p - out.back()) < 1e-3f) continue;
      out.push_back(p);
    }
  }
  // The path is closed implicitly, so a last point equal to the first would form an edge of no
  // length.
  if (out.size() > 1 && glm::length(out.back() - out.front()) < 1e-3f) out.pop_back();
}

// Keeps the part of a convex polygon where dot(p, normal) <= limit.
void ClipHalfPlane(const std::vector<Vector2>& in, const Vector2& normal, float limit, std::vector<Vector2>& out) {
  // The output is cleared before the input is read, so they must be different vectors.
  out.clear();
  size_t n = in.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2& a = in[i];
    const Vector2& b = in[(i + 1) % n];
    float da = glm::dot(a, normal) - limit, db = glm::dot(b, normal) - limit;
    if (da <= 0) out.push_back(a);
    // The fraction is where the edge meets the line: distances of -1 and 3 give 0.25. The strict
    // signs keep a vertex lying exactly on the line from being added twice.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
}

// The part of the outline swept by a ray turning from angle `start` by `sweep` radians (negative:
// clockwise), as a path that begins at the centre. Angles are measured in the shape's proportions
// (the outline divided by its half size), so a quarter fill covers a quarter of any rectangle.
void RadialPath(const std::vector<Vector2>& outline, const Vector2& half, float start, float sweep,
                std::vector<Vector2>& out) {
  // For a sharp square of half size 10, starting at the top and sweeping a quarter clockwise, the
  // path is (0,0), (0,10), (10,10), (10,0).
  out.clear();
  out.push_back(Vector2(0, 0));
  const size_t n = outline.size();
  const float dir = sweep >= 0 ? 1.f : -1.f;
  const float span = std::fabs(sweep);
  // How far the ray has turned from the start when it reaches p, from 0 to a full turn. Starting
  // at the top and going clockwise, a point on the right is a quarter turn away. fmod keeps the
  // sign, hence the correction for negative results.
  auto turnOf = [&](const Vector2& p) {
    Vector2 q = p / half;
    float t = dir * (std::atan2(q.y, q.x) - start);
    t = std::fmod(t, TWO_PI);
    return t < 0 ? t + TWO_PI : t;
  };
  auto at = [&](size_t i) -> const Vector2& {
    // Walk the outline in the sweep's direction.
    return dir > 0 ? outline[i % n] : outline[(n - (i % n)) % n];
  };
  // Finds where the ray crosses edge a-b in the scaled proportions, then applies that fraction to
  // the unscaled edge, which is valid because scaling keeps ratios along a line. An edge parallel
  // to the ray yields a.
  auto rayHit = [&](const Vector2& a, const Vector2& b, float angle) {
    Vector2 r(std::cos(angle), std::sin(angle));
    Vector2 qa = a / half, qb = b / half;
    float den = Cross(r, qb - qa);
    float s = den != 0 ? std::clamp(-Cross(r, qa) / den, 0.f, 1.f) : 0.f;
    return a + (b - a) * s;
  };
  // The first vertex at or after the start ray.
  size_t first = 0;
  float best = TWO_PI * 2;
  for (size_t i = 0; i < n; ++i) {
    float t = turnOf(at(i));
    if (t < best) best = t, first = i;
  }
  // Adding n - 1 steps back one vertex without taking the unsigned index below zero.
  out.push_back(rayHit(at(first + n - 1), at(first), start));
  size_t i = first;
  for (size_t k = 0; k < n; ++k, ++i) {
    float t = turnOf(at(i));
    if (k > 0 && t < turnOf(at(i - 1))) t = TWO_PI;  // wrapped past the start again
    if (t >= span) break;
    out.push_back(at(i));
  }
  // If no vertex reached the end ray, i has come full circle and the ray cuts the edge between the
  // last vertex and the first.
  out.push_back(rayHit(at(i + n - 1), at(i), start + dir * span));
}

void Emit(UiDrawList& list, const UiShapeDesc& s, const std::vector<Vector2>& path, const Vector2& fanCenter) {
  const size_t n = path.size();
  if (n < 3) return;
  float area = 0;
  // The sum is twice the signed area. Its sign gives the winding, which differs between clockwise
  // and counter-clockwise radial fills and decides which side is outward.
  for (size_t i = 0; i < n; ++i) area += Cross(path[i], path[(i + 1) % n]);
  if (std::fabs(area) < 1e-3f) return;
  const float orient = area > 0 ? 1.f : -1.f;  // +1 counter-clockwise

  Color32 solid = s.color, clear = s.color;
  clear.a = 0;
  // Coordinates follow the position in the full shape, so a partial fill uncovers the texture
  // instead of squeezing it.
  auto uvOf = [&](const Vector2& p) {
    Vector2 t(s.half.x > 0 ? p.x / s.half.x * 0.5f + 0.5f : 0.5f, s.half.y > 0 ? p.y / s.half.y * 0.5f + 0.5f : 0.5f);
    return Vector2(s.uv.x + t.x * s.uv.width, s.uv.y + t.y * s.uv.height);
  };
  // The index arithmetic below relies on this layout: the fan centre first, then an inner and an
  // outer vertex per path point, 1 + 2n in total.
  uint32_t base = list.BeginShape(s.texture, int(1 + 2 * n));
  list.AddVertex(s.toScreen.Apply(fanCenter), uvOf(fanCenter), solid);
  for (size_t i = 0; i < n; ++i) {
    const Vector2& prev = path[(i + n - 1) % n];
    const Vector2& cur = path[i];
    const Vector2& next = path[(i + 1) % n];
    // For a counter-clockwise path, a bottom edge running along (1,0) gives (0,-1), which points
    // out of the shape; orient flips this for the other winding.
    auto outward = [&](const Vector2& a, const Vector2& b) {
      Vector2 d = b - a;
      float len = glm::length(d);
      return len > 1e-6f ? Vector2(d.y, -d.x) * (orient / len) : Vector2(0, 0);
    };
    Vector2 n0 = outward(prev, cur), n1 = outward(cur, next);
    Vector2 m = n0 + n1;
    float ml = glm::length(m);
    Vector2 offset(0, 0);
    if (ml > 1e-6f) {
      m /= ml;
      // Mitre so that both edges move by the fringe, limited at sharp corners.
      float c = std::max(glm::dot(m, n0), 0.35f);
      // At a right angle c is about 0.71, so the corner moves 0.71 and both edges move 0.5. The
      // floor of 0.35 caps the offset at about 1.43.
      offset = m * (FRINGE / c);
    }
    Vector2 inner = cur - offset, outer = cur + offset;
    list.AddVertex(s.toScreen.Apply(inner), uvOf(inner), solid);
    list.AddVertex(s.toScreen.Apply(outer), uvOf(outer), clear);
  }
  for (size_t i = 0; i < n; ++i) {
    uint32_t in0 = base + 1 + 2 * uint32_t(i), out0 = in0 + 1;
    uint32_t in1 = base + 1 + 2 * uint32_t((i + 1) % n), out1 = in1 + 1;
    // One solid triangle of the fan, then two for the fringe strip, whose alpha falls from the
    // inner vertices to the outer ones. The last point joins back to the first.
    list.AddTriangle(base, in0, in1);
    list.AddTriangle(in0, out0, out1);
    list.AddTriangle(in0, out1, in1);
  }
}

std::vector<Vector2>& ScratchA() {
  static std::vector<Vector2> v;
  return v;
}
std::vector<Vector2>& ScratchB() {
  static std::vector<Vector2> v;
  return v;
}
}  // namespace

void TessellateShape(UiDrawList& list, const UiShapeDesc& s) {
  // Written as a negated comparison so that NaN sizes are turned away as well.
  if (!(s.half.x > 0) || !(s.half.y > 0) || s.color.a == 0) return;
  float amount = s.fill == FillMethod::None ? 1.f : Math::Clamp01(s.amount);
  if (amount <= 0.f) return;
  std::vector<Vector2>& outline = ScratchA();
  std::vector<Vector2>& path = ScratchB();
  Outline(s, outline);
  // A full shape skips the cutting, and RadialPath can therefore count on a sweep shorter than a
  // full turn.
  if (amount >= 1.f) {
    Emit(list, s, outline, Vector2(0, 0));
    return;
  }
  switch (s.fill) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical: {
      bool horizontal = s.fill == FillMethod::Horizontal;
      float h = horizontal ? s.half.x : s.half.y;
      float sign = FromHighEdge(s.origin) ? -1.f : 1.f;
      Vector2 normal = horizontal ? Vector2(sign, 0) : Vector2(0, sign);
      // With a half size of 50 and an amount of 0.25 the limit is -25. From the left this keeps x
      // <= -25, and from the right, with the normal reversed, x >= 25: a quarter of the width
      // either way.
      ClipHalfPlane(outline, normal, -h + 2.f * h * amount, path);
      // The mean of a convex polygon's vertices lies within it, so the fan does not fold over.
      Vector2 c(0, 0);
      for (auto& p : path) c += p;
      if (!path.empty()) c /= float(path.size());
      Emit(list, s, path, c);
      break;
    }
    case FillMethod::Radial: {
      float sweep = amount * TWO_PI * (s.clockwise ? -1.f : 1.f);
      RadialPath(outline, s.half, OriginAngle(s.origin), sweep, path);
      // Fan from a point inside the wedge so every triangle stays in it.
      float mid = OriginAngle(s.origin) + sweep * 0.5f;
      float reach = std::min(s.half.x, s.half.y) * 0.25f;
      // From half a turn upwards the factor is 0 and the fan starts at the shape's centre, from
      // which a wedge of that size is visible as a whole.
      Emit(list, s, path, Vector2(std::cos(mid), std::sin(mid)) * reach * (amount < 0.5f ? 1.f : 0.f));
      break;
    }
    case FillMethod::None: break;
  }
}

bool ShapeCovers(const UiShapeDesc& s, const Vector2& p) {
  if (!(s.half.x > 0) || !(s.half.y > 0)) return false;
  float r = EffectiveRadius(s);
  // Signed distance to the rounded outline, folded into one quadrant. With half size (50,20),
  // radius 10 and point (48,18), q is (8,8) and the distance 11.3 - 10 = 1.3, so the point is
  // outside, in the part the corner cuts off.
  Vector2 q = glm::abs(p) - s.half + Vector2(r);
  float dist = glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
  if (dist > 0.f) return false;
  float amount = s.fill == FillMethod::None ? 1.f : Math::Clamp01(s.amount);
  if (amount >= 1.f) return true;
  if (amount <= 0.f) return false;
  switch (s.fill) {
    case FillMethod::Horizontal: {
      float t = (p.x + s.half.x) / (2.f * s.half.x);
      return (FromHighEdge(s.origin) ? 1.f - t : t) <= amount;
    }
    case FillMethod::Vertical: {
      float t = (p.y + s.half.y) / (2.f * s.half.y);
      return (FromHighEdge(s.origin) ? 1.f - t : t) <= amount;
    }
    case FillMethod::Radial: {
      // Divided by the half size to measure angles in the same proportions as RadialPath.
      Vector2 n = p / s.half;
      float a = std::atan2(n.y, n.x) - OriginAngle(s.origin);
      if (s.clockwise) a = -a;
      float turn = a / TWO_PI;
      // Brings the turn into 0 to 1: -0.25 becomes 0.75.
      turn -= std::floor(turn);
      return turn <= amount;
    }
    case FillMethod::None: return true;
  }
  return true;
}

}  // namespace Korvane
