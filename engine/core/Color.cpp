/*
 * Converts float colours to bytes and blends them; a gradient finds the two keys around t and
 * hands their colours to Color::Lerp.
 */
#include "engine/core/Color.h"

namespace Korvane {

Color32 Color::ToColor32() const {
  auto b8 = [](float v) { return static_cast<uint8_t>(Math::RoundToInt(Math::Clamp01(v) * 255.f)); };
  return Color32(b8(r), b8(g), b8(b), b8(a));
}

Color Color::Lerp(const Color& x, const Color& y, float t) {
  t = Math::Clamp01(t);
  if (t >= 1.f) return y;
  return Color(Math::LerpUnclamped(x.r, y.r, t), Math::LerpUnclamped(x.g, y.g, t), Math::LerpUnclamped(x.b, y.b, t),
               Math::LerpUnclamped(x.a, y.a, t));
}

Color Gradient::Evaluate(float t) const {
  if (count == 0) return Color::White();
  if (t <= keys[0].time) return keys[0].color;
  // The first key not before t ends the search: with keys at 0.2 and 0.6, t = 0.3 gives u = 0.25.
  for (int i = 1; i < count; ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float u = span > 0 ? (t - keys[i - 1].time) / span : 1.f;
      return Color::Lerp(keys[i - 1].color, keys[i].color, u);
    }
  }
  return keys[count - 1].color;
}

}  // namespace Korvane
