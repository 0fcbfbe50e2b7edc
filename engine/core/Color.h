// Float RGBA (0..1) and byte RGBA colours, and a small colour gradient.
#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace Korvane {

// Declared ahead so that Color::ToColor32 can name its return type.
struct Color32;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  // From an sRGB hex code such as 0x3B4150.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1.f) {
    // Each byte is only divided by 255, so the channels stay sRGB-encoded: 0x3B4150 gives 59/255,
    // 65/255 and 80/255.
    return Color(((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha);
  }
  // Clamps each channel to 0..1 before scaling, so 1.5 becomes 255 and negative values become 0.
  Color32 ToColor32() const;
  Vector4 ToVector4() const { return Vector4(r, g, b, a); }
  bool operator==(const Color&) const = default;
  // Scales alpha along with the colour, and like the other operators does not clamp, so results
  // may leave 0..1.
  Color operator*(float s) const { return Color(r * s, g * s, b * s, a * s); }
  Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
  Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
  static Color Lerp(const Color& x, const Color& y, float t);

  static constexpr Color White() { return Color(1, 1, 1, 1); }
  static constexpr Color Black() { return Color(0, 0, 0, 1); }
  static constexpr Color Clear() { return Color(0, 0, 0, 0); }
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  Color ToColor() const { return Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f); }
  bool operator==(const Color32&) const = default;
};

// Colour keys at times 0..1, evaluated by linear interpolation; up to 8 keys, no heap.
struct Gradient {
  struct Key {
    float time;
    Color color;
  };
  std::array<Key, 8> keys{};
  int count = 0;
  // Keys must be added in ascending time, since Evaluate scans them in order; once the array is
  // full, further keys are ignored.
  void Add(float time, const Color& c) {
    if (count < static_cast<int>(keys.size())) keys[count++] = {time, c};
  }
  // Holds the first colour before the first key and the last one after the last key; without keys
  // it gives white.
  Color Evaluate(float t) const;
};

}  // namespace Korvane
