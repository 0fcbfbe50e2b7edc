#include "engine/core/Random.h"

#include <cmath>

namespace Korvane::Random {
namespace {
// xoshiro128** : small state, fast, and the same sequence on every platform.
uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Seed(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  s[0] = static_cast<uint32_t>(a);
  s[1] = static_cast<uint32_t>(a >> 32);
  s[2] = static_cast<uint32_t>(b);
  s[3] = static_cast<uint32_t>(b >> 32);
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t NextU32() {
  uint32_t result = Rotl(s[1] * 5, 7) * 9;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Value() {
  // 24 bits over 2^24 - 1 steps, so both 0 and 1 are reachable exactly.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

int Range(int min, int max) {
  if (max == min) return min;
  if (max > min) {
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
  }
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
  return static_cast<int>(min - static_cast<int64_t>(NextU32() % span));
}

float Range(float min, float max) {
  float v = Value();
  if (v >= 1.f) return max;
  return min + (max - min) * v;
}

Vector3 OnUnitSphere() {
  float z = Range(-1.f, 1.f);
  float a = Range(0.f, 2.f * Math::PI);
  float r = std::sqrt(std::fmax(0.f, 1.f - z * z));
  return Vector3(r * std::cos(a), r * std::sin(a), z);
}

Vector3 InsideUnitSphere() {
  // The radius is drawn first, as the desktop build always did: the order of an operator's operands
  // differs between compilers.
  const float radius = std::cbrt(Value());
  return OnUnitSphere() * radius;
}

}  // namespace Korvane::Random
