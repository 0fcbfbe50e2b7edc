/*
 * Paints the garage's small pictures pixel by pixel and hands them out as sprites. Draw walks a
 * square image and asks a picture function for the colour at each pixel centre, in 0..1
 * coordinates with y growing upwards, and Rounded supplies the tile outline that the tile pictures
 * use as alpha. Each public function keeps its result in a function-local static, so the drawing
 * happens on the first call and later calls return the same sprites.
 */
#include "content/garage/GarageArt.h"

#include <algorithm>
#include <cmath>

#include "content/audio/Synth.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Korvane::GarageArt {
namespace {

// The picture function is a template parameter, so the per-pixel call inlines.
template <class PixelFn>
SpritePtr Draw(int size, const PixelFn& pixel) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Color c = pixel((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                      (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
      Color32 b = c.ToColor32();
      uint8_t* p = &rgba[static_cast<size_t>((y * size + x) * 4)];
      p[0] = b.r, p[1] = b.g, p[2] = b.b, p[3] = b.a;
    }
  return Sprite::FromPixels(size, size, rgba.data());
}

// Coverage of a rounded square filling 0..1 less `inset`, corner radius r, softened over `soft`.
float Rounded(float x, float y, float r, float inset, float soft) {
  // Measures from an inner square of half-size 0.5 - inset - r, which the corner radius then
  // rounds off. With r 0.2 and inset 0.06 that half-size is 0.24, so at x 0.94, y 0.5 dx is 0.2,
  // the distance less r is 0 and the coverage is 0.5, the middle of the soft edge.
  float dx = std::max(std::fabs(x - 0.5f) - (0.5f - inset - r), 0.f);
  float dy = std::max(std::fabs(y - 0.5f) - (0.5f - inset - r), 0.f);
  return std::clamp(0.5f - (std::sqrt(dx * dx + dy * dy) - r) / soft, 0.f, 1.f);
}

}  // namespace

SpritePtr ColourChip() {
  static const SpritePtr s = Draw(96, [](float x, float y) {
    const float a = Rounded(x, y, 0.2f, 0.06f, 1.5f / 96.f);
    // Lighter at the top, a touch darker at the bottom: a chip of paint rather than a flat square.
    const float shade = 0.82f + 0.18f * y;
    return Color(shade, shade, shade, a);
  });
  return s;
}

SpritePtr NeutralFrame() {
  static const SpritePtr s = Draw(96, [](float x, float y) {
    const float soft = 1.5f / 96.f;
    // The smaller tile is cut out of the full one, which leaves a ring 0.05 wide along the sides,
    // about five pixels of 96.
    const float a = std::clamp(Rounded(x, y, 0.2f, 0.f, soft) - Rounded(x, y, 0.16f, 0.05f, soft), 0.f, 1.f);
    return Color(1, 1, 1, a * 0.55f);
  });
  return s;
}

SpritePtr Sheen() {
  static const SpritePtr s = Draw(96, [](float x, float y) {
    const float tile = Rounded(x, y, 0.2f, 0.06f, 1.5f / 96.f);
    const float d = (x + y) - 1.25f;
    // The band peaks at 0.35 where x + y is 1.25 and has faded to about 0.03 at 0.2 from it; above
    // y 0.8 a weak extra light rises towards the top edge.
    const float band = std::exp(-d * d * 60.f) * 0.35f + (y > 0.8f ? (y - 0.8f) * 0.6f : 0.f);
    return Color(1, 1, 1, tile * band);
  });
  return s;
}

SpritePtr GlowRays() {
  static const SpritePtr s = Draw(160, [](float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f, r = std::hypot(dx, dy) * 2.f, a = std::atan2(dy, dx);
    if (r >= 1.f) return Color(1, 1, 1, 0);
    // Twelve rays: a whole number lets the cosine meet itself where atan2 jumps from pi to -pi, so
    // no seam shows on the left.
    const float rays = 0.5f + 0.5f * std::cos(a * 12.f);
    const float falloff = std::pow(1.f - r, 1.6f);
    const float core = std::exp(-r * r * 6.f);
    return Color(1, 1, 1, std::clamp(falloff * (0.35f + 0.65f * rays) * 0.9f + core * 0.5f, 0.f, 1.f));
  });
  return s;
}

SpritePtr CardCover() {
  static const SpritePtr s = Draw(128, [](float x, float y) {
    const float soft = 1.5f / 128.f;
    const float tile = Rounded(x, y, 0.14f, 0.f, soft);
    const Color top = Color::Hex(0xFFD866), bottom = Color::Hex(0xF2A91E);
    Color c(bottom.r + (top.r - bottom.r) * y, bottom.g + (top.g - bottom.g) * y, bottom.b + (top.b - bottom.b) * y, tile);
    // Diagonal hazard bands along the bottom edge.
    if (y < 0.16f && y > 0.05f && std::fmod(x * 8.f + y * 8.f, 1.f) < 0.5f) c = Color(0.12f, 0.13f, 0.19f, tile);
    // A question mark, as distances to an arc, a stem and a dot.
    const float px = (x - 0.5f) * 2.f, py = (y - 0.56f) * 2.f;
    const float arcR = std::hypot(px, py - 0.25f);
    const float arcAngle = std::atan2(py - 0.25f, px);
    // The last test opens the lower left of the ring. The tip that stays, just under the arc's
    // centre line, has an angle near -pi and would fail the angle test, so px < -0.1 keeps it.
    const bool arc = std::fabs(arcR - 0.28f) < 0.09f && (arcAngle > -1.2f || px < -0.1f) && !(px < 0 && py < 0.2f);
    const bool stem = std::fabs(px - 0.02f) < 0.09f && py < 0.02f && py > -0.26f;
    const bool dot = std::hypot(px - 0.02f, py + 0.46f) < 0.1f;
    if (arc || stem || dot) c = Color(1.f, 1.f, 1.f, tile);
    return c;
  });
  return s;
}

const std::vector<SpritePtr>& NoiseFrames() {
  static const std::vector<SpritePtr> frames = [] {
    std::vector<SpritePtr> out;
    for (uint32_t k = 0; k < 4; ++k) {
      Synth::Noise noise(0x5747u + k * 977u);
      std::vector<float> grain(32 * 32);
      for (float& g : grain) g = noise.Next() * 0.5f + 0.5f;
      out.push_back(Draw(96, [&](float x, float y) {
        const float tile = Rounded(x, y, 0.2f, 0.06f, 1.5f / 96.f);
        // Each grain cell covers 3 by 3 pixels of the 96, and min keeps the index inside the 32
        // cells.
        const int gx = std::min(31, static_cast<int>(x * 32.f)), gy = std::min(31, static_cast<int>(y * 32.f));
        // Scan lines over the grain, like a screen without a signal.
        const float v = 0.22f + 0.3f * grain[static_cast<size_t>(gy * 32 + gx)] * (gy % 2 ? 0.8f : 1.f);
        return Color(v, v, v + 0.03f, tile * 0.9f);
      }));
    }
    return out;
  }();
  return frames;
}

}  // namespace Korvane::GarageArt
