/*
 * Draws round icons in code: polygon tests and distance formulas decide which samples of a disc
 * are white, and Draw averages the samples into pixels for a sprite. Each public function draws
 * its icon on the first call, keeps it in a local static and hands the same sprite to later
 * callers.
 */
#include "content/laneobjects/PickupIcons.h"

#include <cmath>
#include <vector>

#include "content/laneobjects/LaneObjectLook.h"

namespace Korvane::PickupIcons {
namespace {

// Counts the edges that a ray towards larger x crosses; an odd count means inside. A corner level
// with the point counts as below it, so level edges are skipped and the division never meets a
// zero height. j starts at the last corner to close the outline.
bool InPolygon(const std::vector<Vector2>& p, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
  return in;
}

// A disc of the colour with a dark rim and the glyph in white; 4 x 4 samples a pixel for smooth edges.
// The glyph says whether x, y (in -1..1, y up) is inside; a template parameter, so the call inlines.
template <class Shape>
SpritePtr Draw(const Color& disc, const Shape& glyph) {
  std::vector<uint8_t> px(static_cast<size_t>(SIZE * SIZE * 4));
  constexpr int SS = 4;
  const Color rim(disc.r * 0.55f, disc.g * 0.55f, disc.b * 0.55f, 1);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < SS; ++sy)
        for (int sx = 0; sx < SS; ++sx) {
          // Samples lie at the centres of a 4 x 4 grid: pixel 0, sample 0 gives 0.125 / 128 * 2 -
          // 1, about -0.998. Row 0 therefore holds the lowest v.
          const float u = ((static_cast<float>(x) + (sx + 0.5f) / SS) / SIZE) * 2 - 1;
          const float v = ((static_cast<float>(y) + (sy + 0.5f) / SS) / SIZE) * 2 - 1;
          const float d = std::sqrt(u * u + v * v);
          if (d > 0.98f) continue;
          const Color c = glyph(u, v) ? Color(1, 1, 1, 1) : (d > 0.86f ? rim : disc);
          r += c.r;
          g += c.g;
          b += c.b;
          a += 1;
        }
      const float n = SS * SS;
      uint8_t* p = &px[static_cast<size_t>((y * SIZE + x) * 4)];
      // Straight alpha: the colour of the covered part, the coverage as alpha.
      const float cover = a > 0 ? a : 1;
      // Dividing by the covered samples alone keeps edge pixels from darkening; 8 of 16 covered
      // gives alpha 127.
      p[0] = static_cast<uint8_t>(255.f * r / cover);
      p[1] = static_cast<uint8_t>(255.f * g / cover);
      p[2] = static_cast<uint8_t>(255.f * b / cover);
      p[3] = static_cast<uint8_t>(255.f * a / n);
    }
  return Sprite::FromPixels(SIZE, SIZE, px.data());
}

}  // namespace

SpritePtr ForceField() {
  static const SpritePtr s = Draw(LaneObjectLook::FORCE_FIELD, [](float x, float y) {
    static const std::vector<Vector2> outer = {{0, -0.62f}, {0.46f, -0.26f}, {0.5f, 0.4f}, {0, 0.56f}, {-0.5f, 0.4f}, {-0.46f, -0.26f}};
    static const std::vector<Vector2> inner = {{0, -0.42f}, {0.3f, -0.18f}, {0.33f, 0.28f}, {0, 0.39f}, {-0.33f, 0.28f}, {-0.3f, -0.18f}};
    // Cutting away only the right half of the inner outline leaves the left half solid.
    return InPolygon(outer, x, y) && !(InPolygon(inner, x, y) && x > 0);
  });
  return s;
}

SpritePtr Magnet() {
  static const SpritePtr s = Draw(LaneObjectLook::MAGNET, [](float x, float y) {
    // Arms and bend both span 0.2 to 0.46 from the centre line, so they join at cy.
    const float cy = -0.05f, dx = x, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
    const bool arms = y >= cy && y <= 0.5f && std::fabs(x) >= 0.2f && std::fabs(x) <= 0.46f;
    const bool bend = y < cy && d >= 0.2f && d <= 0.46f;
    return arms || bend;
  });
  return s;
}

SpritePtr Rocket() {
  static const SpritePtr s = Draw(LaneObjectLook::ROCKET, [](float x, float y) {
    // Turned 35 degrees, flying up and to the right.
    const float c = std::cos(0.61f), sn = std::sin(0.61f);
    // Turns the sample instead of the shape: the nose at (0, 0.56) appears near (0.32, 0.46).
    const float u = c * x - sn * y, v = sn * x + c * y;
    static const std::vector<Vector2> body = {{-0.13f, -0.36f}, {0.13f, -0.36f}, {0.13f, 0.26f}, {0, 0.56f}, {-0.13f, 0.26f}};
    static const std::vector<Vector2> finL = {{-0.13f, -0.08f}, {-0.13f, -0.34f}, {-0.33f, -0.4f}};
    static const std::vector<Vector2> finR = {{0.13f, -0.08f}, {0.33f, -0.4f}, {0.13f, -0.34f}};
    static const std::vector<Vector2> flame = {{-0.08f, -0.4f}, {0.08f, -0.4f}, {0, -0.62f}};
    return InPolygon(body, u, v) || InPolygon(finL, u, v) || InPolygon(finR, u, v) || InPolygon(flame, u, v);
  });
  return s;
}

}  // namespace Korvane::PickupIcons
