/*
 * Draws the garage icons from distance formulas instead of image files. Get looks an icon and look
 * up in a cache and calls Draw on a miss; Draw samples Shape at every pixel centre, turns the
 * coverage into alpha and applies the look. Shape builds each icon from Segment and Box distances
 * and plain circles, joining parts with max and cutting holes by subtraction. Coloured goes
 * straight to Draw with its own tint and bypasses the cache.
 */
#include "content/garage/GarageIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Korvane::GarageIcons {
namespace {

constexpr int SIZE = 96;

// Distance from p to the stretch between a and b. The clamp on h holds the nearest point between
// the ends, which gives strokes round caps. The two ends must differ, since the division is by
// their squared distance.
float Segment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h);
}

// Signed distance to a rounded box, negative inside. The half sizes include the corner radius: r
// is taken off first and given back at the end, so a larger r rounds the corners without making
// the box grow.
float Box(Vector2 p, Vector2 centre, Vector2 half, float r) {
  Vector2 d = glm::abs(p - centre) - half + Vector2(r);
  return glm::length(glm::max(d, Vector2(0))) + std::min(std::max(d.x, d.y), 0.f) - r;
}

// Coverage (0..1) of each icon at p in -1..1 (y up), from signed distances softened over a pixel.
float Shape(Icon icon, Vector2 p) {
  const float px = 2.f / SIZE;
  // Half coverage lies exactly on the outline, and the fade runs about 0.016 to either side of it,
  // one and a half pixels in all.
  auto fill = [px](float d) { return std::clamp(0.5f - d / (1.5f * px), 0.f, 1.f); };
  // Takes a distance to a line and a half width: a ring at radius 0.68 with w 0.1 covers radii
  // 0.58 to 0.78.
  auto stroke = [&](float d, float w) { return fill(d - w); };
  switch (icon) {
    case Icon::Customise: {  // a spray can with a puff
      float can = fill(Box(p, {-0.15f, -0.2f}, {0.32f, 0.55f}, 0.12f));
      float cap = fill(Box(p, {-0.15f, 0.47f}, {0.14f, 0.12f}, 0.04f));
      float puff = 0.f;
      for (Vector2 c : {Vector2(0.45f, 0.62f), Vector2(0.62f, 0.42f), Vector2(0.66f, 0.74f)})
        puff = std::max(puff, fill(glm::length(p - c) - 0.09f));
      return std::max({can, cap, puff});
    }
    case Icon::Drive: {  // a steering wheel
      float r = glm::length(p);
      float ring = stroke(std::fabs(r - 0.68f), 0.1f);
      float hub = fill(r - 0.2f);
      float spokes = std::min(
          {Segment(p, {0, 0}, {-0.66f, -0.05f}), Segment(p, {0, 0}, {0.66f, -0.05f}), Segment(p, {0, 0}, {0, -0.66f})});
      return std::max({ring, hub, stroke(spokes, 0.08f)});
    }
    case Icon::Tasks: {  // three ticks and lines
      float a = 0;
      for (int i = 0; i < 3; ++i) {
        float y = 0.55f - 0.55f * static_cast<float>(i);
        float tick =
            std::min(Segment(p, {-0.75f, y}, {-0.6f, y - 0.14f}), Segment(p, {-0.6f, y - 0.14f}, {-0.38f, y + 0.14f}));
        a = std::max({a, stroke(tick, 0.06f), stroke(Segment(p, {-0.15f, y}, {0.75f, y}), 0.07f)});
      }
      return a;
    }
    case Icon::Unlock: {  // a garage with its door
      float roof = stroke(std::min(Segment(p, {-0.8f, 0.25f}, {0, 0.8f}), Segment(p, {0, 0.8f}, {0.8f, 0.25f})), 0.08f);
      float walls = stroke(
          std::min(Segment(p, {-0.62f, 0.3f}, {-0.62f, -0.75f}), Segment(p, {0.62f, 0.3f}, {0.62f, -0.75f})), 0.07f);
      float door = 0;
      for (int i = 0; i < 4; ++i) {
        // The slats sit at y 0.12, -0.13, -0.38 and -0.63, each 0.14 tall, so a gap of 0.11 shows
        // between them.
        float y = 0.12f - 0.25f * static_cast<float>(i);
        door = std::max(door, fill(Box(p, {0, y}, {0.42f, 0.07f}, 0.02f)));
      }
      return std::max({roof, walls, door});
    }
    case Icon::Cash: {  // a banknote with a coin mark
      float note = fill(Box(p, {0, 0}, {0.85f, 0.5f}, 0.1f));
      float hole = fill(glm::length(p) - 0.24f);
      // One box less a slightly smaller one leaves a thin frame line. It and the coin mark are
      // subtracted in part, so they show as paler areas of the note rather than as holes.
      float inner = fill(Box(p, {0, 0}, {0.7f, 0.36f}, 0.06f)) - fill(Box(p, {0, 0}, {0.62f, 0.29f}, 0.04f));
      return std::clamp(note - 0.55f * hole - 0.4f * inner, 0.f, 1.f);
    }
    case Icon::Gold: {  // a coin with a rim and a star-like mark
      float r = glm::length(p);
      float coin = fill(r - 0.8f);
      float rim = stroke(std::fabs(r - 0.62f), 0.04f);
      float a = std::atan2(p.y, p.x);
      // The radius swings with the angle between 0.14 and 0.38 and peaks five times a turn, which
      // makes a soft five-pointed star that stays inside the rim.
      float star = fill(r - (0.26f + 0.12f * std::cos(5.f * a)));
      return std::clamp(coin - 0.45f * rim - 0.45f * star, 0.f, 1.f);
    }
    case Icon::Repair: {  // a spanner
      float shaft = stroke(Segment(p, {-0.55f, -0.55f}, {0.3f, 0.3f}), 0.12f);
      float head = fill(glm::length(p - Vector2(0.42f, 0.42f)) - 0.32f);
      // The square's far corner at (0.67, 0.67) lies 0.35 from the head's centre, beyond its
      // radius of 0.32, so the cut breaks through the edge and opens the jaw.
      float jaw = fill(Box(p - Vector2(0.55f, 0.55f), {0, 0}, {0.12f, 0.12f}, 0.0f));
      return std::clamp(std::max(shaft, head) - jaw, 0.f, 1.f);
    }
    case Icon::Video: {  // a play triangle in a rounded frame
      float frame = fill(Box(p, {0, 0}, {0.8f, 0.58f}, 0.16f));
      Vector2 q = p - Vector2(0.05f, 0);
      // The largest of the half-plane distances is the triangle: its left edge is at q.x -0.22 and
      // its tip at q.x 0.34, where 0.17 / 0.5 ends.
      float tri = std::max({-q.x - 0.22f, q.x * 0.5f + std::fabs(q.y) * 0.87f - 0.17f});
      return std::clamp(frame - fill(tri), 0.f, 1.f);
    }
    case Icon::DecalSide: {  // a car's side with a star on the door
      float body = fill(Box(p, {0, -0.2f}, {0.85f, 0.22f}, 0.1f));
      float cabin = fill(Box(p, {-0.1f, 0.14f}, {0.45f, 0.2f}, 0.12f));
      float wheels = std::max(fill(glm::length(p - Vector2(-0.5f, -0.45f)) - 0.17f),
                              fill(glm::length(p - Vector2(0.5f, -0.45f)) - 0.17f));
      float a = std::atan2(p.y + 0.18f, p.x), r = glm::length(p - Vector2(0, -0.18f));
      float star = fill(r - (0.1f + 0.06f * std::cos(5.f * a)));
      return std::clamp(std::max({body, cabin, wheels}) - star, 0.f, 1.f);
    }
    case Icon::DecalTop: {  // a car seen from above with a stripe over hood and roof
      float body = fill(Box(p, {0, 0}, {0.42f, 0.85f}, 0.22f));
      float glass = fill(Box(p, {0, 0.12f}, {0.3f, 0.18f}, 0.06f)) + fill(Box(p, {0, -0.42f}, {0.3f, 0.1f}, 0.05f));
      float stripe = fill(Box(p, {0, 0}, {0.08f, 0.85f}, 0.02f));
      // Where the stripe crosses a window the sum is 1 - 0.6 - 0.45, below zero, so the clamp
      // leaves that spot clear.
      return std::clamp(body - 0.6f * std::min(glass, 1.f) - 0.45f * stripe, 0.f, 1.f);
    }
    case Icon::Wheel: {  // a tyre round a five-spoke rim
      float r = glm::length(p), a = std::atan2(p.y, p.x);
      float tyre = stroke(std::fabs(r - 0.7f), 0.14f);
      float rim = stroke(std::fabs(r - 0.46f), 0.05f);
      // atan2 can be negative and fmod keeps the sign, so a full turn is added first. The smaller
      // of m and step - m is then the angle to the nearest spoke, and times r it is a width, so
      // spokes don't widen outwards.
      float step = 2.f * Math::PI / 5.f, m = std::fmod(a + 2.f * Math::PI, step);
      float spoke = r < 0.46f && std::min(m, step - m) * r < 0.07f ? 1.f : 0.f;
      return std::max({tyre, rim, spoke, fill(r - 0.13f)});
    }
    case Icon::Light: {  // a headlamp with beams
      float lamp = fill(glm::length((p - Vector2(-0.35f, 0)) * Vector2(1.f, 0.8f)) - 0.38f);
      float beams = 0;
      for (float y : {0.35f, 0.f, -0.35f}) beams = std::max(beams, stroke(Segment(p, {0.15f, y * 0.6f}, {0.8f, y}), 0.06f));
      return std::max(lamp, beams);
    }
    case Icon::Window: {  // a side window with a glint
      Vector2 q = p - Vector2(0, 0.05f);
      // The sides lean inwards with height: the half width is 0.94 at the bottom edge and about
      // 0.47 at the top.
      float pane = std::max({-q.y - 0.4f, q.y - 0.45f, std::fabs(q.x) + q.y * 0.55f - 0.72f});
      float glint = stroke(Segment(p, {-0.35f, -0.2f}, {-0.05f, 0.32f}), 0.05f) +
                    stroke(Segment(p, {-0.1f, -0.25f}, {0.12f, 0.12f}), 0.035f);
      return std::clamp(fill(pane) - std::min(glint, 1.f), 0.f, 1.f);
    }
    case Icon::Lock: {  // a padlock
      float body = fill(Box(p, {0, -0.25f}, {0.55f, 0.42f}, 0.1f));
      // The ring is cut off below y 0.15. The body reaches up to 0.17, so it hides the hard cut.
      float shackle = stroke(std::fabs(glm::length((p - Vector2(0, 0.2f)) * Vector2(1.f, 0.9f)) - 0.33f), 0.09f) *
                      (p.y > 0.15f ? 1.f : 0.f);
      float hole = fill(glm::length(p - Vector2(0, -0.18f)) - 0.1f) + fill(Box(p, {0, -0.38f}, {0.04f, 0.14f}, 0.02f));
      return std::clamp(std::max(body, shackle) - std::min(hole, 1.f), 0.f, 1.f);
    }
    case Icon::SortArrow: {  // an arrow pointing right with bars of falling length
      float shaft = stroke(Segment(p, {-0.7f, 0}, {0.45f, 0}), 0.09f);
      float head = stroke(std::min(Segment(p, {0.72f, 0}, {0.3f, 0.38f}), Segment(p, {0.72f, 0}, {0.3f, -0.38f})), 0.09f);
      return std::max(shaft, head);
    }
    case Icon::Back: {  // an arrow pointing left
      float shaft = stroke(Segment(p, {-0.55f, 0}, {0.7f, 0}), 0.1f);
      float head = stroke(std::min(Segment(p, {-0.62f, 0}, {-0.15f, 0.45f}), Segment(p, {-0.62f, 0}, {-0.15f, -0.45f})), 0.1f);
      return std::max(shaft, head);
    }
  }
  return 0.f;
}

SpritePtr Draw(Icon icon, Look look, const Color& tint = Color::White()) {
  std::vector<uint8_t> rgba(SIZE * SIZE * 4);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      Vector2 p((static_cast<float>(x) + 0.5f) / SIZE * 2.f - 1.f, (static_cast<float>(y) + 0.5f) / SIZE * 2.f - 1.f);
      // Sampling a little beyond the unit square shrinks the icon by 1.12, which leaves a margin
      // around it. The badge below uses the unscaled p and so keeps its place in the corner.
      float a = Shape(icon, p * 1.12f);
      Color c(tint.r, tint.g, tint.b, a * tint.a);
      // Grey replaces the tint altogether, so a disabled icon ignores the colour passed in.
      if (look == Look::Disabled) c = Color(0.72f, 0.74f, 0.78f, a * 0.7f);
      if (look == Look::Highlight) {
        // A red badge with a white ring at the top right: something waits behind the button.
        float d = glm::length(p - Vector2(0.68f, 0.68f));
        if (d < 0.3f) c = d < 0.22f ? Color::Hex(0xFF1744) : Color(1, 1, 1, 1);
        c.a = std::max(c.a, std::clamp((0.3f - d) * SIZE * 0.5f, 0.f, 1.f));
        // Outside the badge the icon's own coverage applies again.
        if (d >= 0.3f) c.a = a;
      }
      Color32 b = c.ToColor32();
      uint8_t* o = &rgba[static_cast<size_t>((y * SIZE + x) * 4)];
      o[0] = b.r, o[1] = b.g, o[2] = b.b, o[3] = b.a;
    }
  return Sprite::FromPixels(SIZE, SIZE, rgba.data());
}

}  // namespace

// Each pair of icon and look is drawn once, and later calls share that sprite. The map has no
// lock, so calls must not overlap from several threads.
SpritePtr Get(Icon icon, Look look) {
  static std::map<std::pair<int, int>, SpritePtr> made;
  auto key = std::make_pair(static_cast<int>(icon), static_cast<int>(look));
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  return made[key] = Draw(icon, look);
}

}  // namespace Korvane::GarageIcons

namespace Korvane::GarageIcons {
// Every call draws a new sprite, so a caller that needs it repeatedly should keep the result.
SpritePtr Coloured(Icon icon, const Color& color) { return Draw(icon, Look::Normal, color); }
}  // namespace Korvane::GarageIcons
