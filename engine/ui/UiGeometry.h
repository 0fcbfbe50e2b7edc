// Plane geometry of the interface: rectangles and 2D affine frames. Screen space is in pixels with the
// origin at the bottom-left corner and y up, the same space touches are hit-tested in.
#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace Korvane {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr UiRect() = default;
  constexpr UiRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  float XMin() const { return x; }
  float YMin() const { return y; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vector2 Min() const { return Vector2(x, y); }
  Vector2 Max() const { return Vector2(x + width, y + height); }
  Vector2 Size() const { return Vector2(width, height); }
  Vector2 Center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
  // Edges included, so a touch on the border of a button counts.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const UiRect&) const = default;
};

// p' = (a*x + c*y + tx, b*x + d*y + ty).
struct UiMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static UiMatrix Translate(const Vector2& t) { return UiMatrix{1, 0, 0, 1, t.x, t.y}; }
  static UiMatrix Scale(const Vector2& s) { return UiMatrix{s.x, 0, 0, s.y, 0, 0}; }
  // Counter-clockwise on screen for a positive angle (y up).
  static UiMatrix Rotate(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return UiMatrix{cs, sn, -sn, cs, 0, 0};
  }
  UiMatrix operator*(const UiMatrix& o) const {
    return UiMatrix{a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                    b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vector2 Apply(const Vector2& p) const { return Vector2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
  Vector2 ApplyVector(const Vector2& v) const { return Vector2(a * v.x + c * v.y, b * v.x + d * v.y); }
  float Determinant() const { return a * d - b * c; }
  // A collapsed frame (scale 0) has no inverse; the result maps everything to the origin.
  UiMatrix Inverse() const {
    float det = Determinant();
    if (det == 0.f || !std::isfinite(det)) return UiMatrix{0, 0, 0, 0, 0, 0};
    float id = 1.f / det;
    UiMatrix r{d * id, -b * id, -c * id, a * id, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  // Length of the x and y axes: how many screen pixels one local unit spans.
  Vector2 AxisScale() const { return Vector2(std::hypot(a, b), std::hypot(c, d)); }
};

// Where an element sits: its local rectangle (relative to its pivot) and the map from local units to
// screen pixels.
struct UiFrame {
  UiMatrix toScreen;
  UiRect rect;

  bool ContainsScreenPoint(const Vector2& screen) const { return rect.Contains(toScreen.Inverse().Apply(screen)); }
  Vector2 ScreenToLocal(const Vector2& screen) const { return toScreen.Inverse().Apply(screen); }
  Vector2 ScreenCenter() const { return toScreen.Apply(rect.Center()); }
};

}  // namespace Korvane
