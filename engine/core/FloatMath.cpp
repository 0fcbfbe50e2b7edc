#include "engine/core/FloatMath.h"

#include <cstdint>
#include <cstring>

// No <cmath> here: this file defines the C library's float functions, and their declarations differ in
// whether they are marked noexcept between the two C libraries. What it needs of them are compiler built-ins
// that are exact (sqrt, copysign, the class tests).

namespace Korvane::Math {
namespace {

constexpr double PI = 3.141592653589793116;  // nearest doubles
constexpr double PI_2 = 1.570796326794896558;
constexpr double PI_4 = 0.785398163397448279;
constexpr double PI3_4 = 2.356194490192344837;
constexpr double INV_PI_2 = 0.636619772367581382;
// pi/2 as a 25-bit head and the rest: a multiple below 2^26 of the head is exact in a double.
constexpr double PI_2_HEAD = 1.57079631090164184570;
constexpr double PI_2_TAIL = 1.58932547735281966916e-8;
constexpr float LARGE = 67108864.f;  // 2^26
// The first 224 bits of 2/pi, for the exact reduction of large angles.
constexpr uint32_t TWO_OVER_PI[7] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                     0xDB629599, 0x3C439041, 0xFE5163AB};

__extension__ typedef unsigned __int128 U128;
__extension__ typedef __int128 I128;

struct Reduced {
  double r;  // x minus the nearest multiple of pi/2, in [-pi/4, pi/4]
  int quadrant;  // that multiple, modulo 4
};

// A float at or above 2^26 is m 2^e with a 24-bit integer m and e >= 3. Its multiple of 2/pi modulo 4
// needs only the bits of 2/pi from weight 2^(1-e) on: 88 of them give the fraction to 2^-62.
Reduced ReduceLarge(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int e = static_cast<int>((bits >> 23) & 0xff) - 150;
  const U128 m = (bits & 0x7fffff) | 0x800000;
  U128 window = 0;
  for (int j = 0; j < 88; ++j) {
    const int i = e - 1 + j;  // 1-based bit of 2/pi, weight 2^(1-j) once multiplied by 2^e
    window = (window << 1) | ((TWO_OVER_PI[(i - 1) / 32] >> (31 - (i - 1) % 32)) & 1);
  }
  constexpr U128 ONE = static_cast<U128>(1) << 86;  // 1.0 in this fixed point
  const U128 product = (m * window) & ((ONE << 2) - 1);  // x 2/pi modulo 4
  int quadrant = static_cast<int>(product >> 86);
  I128 fraction = static_cast<I128>(product & (ONE - 1));
  if (fraction >= static_cast<I128>(ONE >> 1)) {
    fraction -= static_cast<I128>(ONE);
    ++quadrant;
  }
  double r = static_cast<double>(fraction) * 0x1p-86 * PI_2;
  if (bits >> 31) {
    r = -r;
    quadrant = -quadrant;
  }
  return {r, quadrant & 3};
}

Reduced Reduce(float x) {
  if (x >= LARGE || x <= -LARGE) return ReduceLarge(x);
  const double d = x;
  const double t = d * INV_PI_2;
  const long long k = static_cast<long long>(t >= 0 ? t + 0.5 : t - 0.5);
  const double kd = static_cast<double>(k);
  return {(d - kd * PI_2_HEAD) - kd * PI_2_TAIL, static_cast<int>(k & 3)};
}

// Taylor series on [-pi/4, pi/4]: the first omitted terms are below 1e-16 of the result.
double SinKernel(double r) {
  const double z = r * r;
  double p = -1.0 / 1307674368000.0;
  p = p * z + 1.0 / 6227020800.0;
  p = p * z - 1.0 / 39916800.0;
  p = p * z + 1.0 / 362880.0;
  p = p * z - 1.0 / 5040.0;
  p = p * z + 1.0 / 120.0;
  p = p * z - 1.0 / 6.0;
  return r + r * z * p;
}

double CosKernel(double r) {
  const double z = r * r;
  double p = 1.0 / 20922789888000.0;
  p = p * z - 1.0 / 87178291200.0;
  p = p * z + 1.0 / 479001600.0;
  p = p * z - 1.0 / 3628800.0;
  p = p * z + 1.0 / 40320.0;
  p = p * z - 1.0 / 720.0;
  p = p * z + 1.0 / 24.0;
  p = p * z - 0.5;
  return 1.0 + z * p;
}

void SinCosD(float x, double& s, double& c) {
  if (__builtin_isnan(x) || __builtin_isinf(x)) {
    s = c = static_cast<double>(x) - x;  // NaN
    return;
  }
  if (x == 0) {  // the series would lose the sign of a negative zero
    s = x;
    c = 1.0;
    return;
  }
  const Reduced red = Reduce(x);
  const double ks = SinKernel(red.r), kc = CosKernel(red.r);
  switch (red.quadrant) {
    case 0: s = ks, c = kc; break;
    case 1: s = kc, c = -ks; break;
    case 2: s = -ks, c = -kc; break;
    default: s = -kc, c = ks; break;
  }
}

// atan on [0, 1]: above tan(pi/8) through atan(u) = pi/4 + atan((u - 1) / (u + 1)), then the series,
// whose 22 terms leave less than 1e-17 at |v| = tan(pi/8).
double AtanUnit(double u) {
  double base = 0.0;
  if (u > 0.41421356237309503) {
    u = (u - 1.0) / (u + 1.0);
    base = PI_4;
  }
  const double z = u * u;
  double p = 0.0;
  for (int n = 21; n >= 1; --n) p = p * z + ((n & 1) ? -1.0 : 1.0) / (2 * n + 1);
  return base + (u + u * z * p);
}

bool IsNan(double v) { return __builtin_isnan(v); }
bool IsInf(double v) { return __builtin_isinf(v); }

// atan2 in double, with C's answers for zeros and infinities.
double Atan2D(double y, double x) {
  if (IsNan(x) || IsNan(y)) return x + y;
  const bool left = __builtin_signbit(x);
  const double ay = y < 0 ? -y : y, ax = x < 0 ? -x : x;
  double a;
  if (ay == 0) {
    if (!left) return y;  // keeps the zero's sign
    a = PI;
  } else if (IsInf(ax)) {
    a = IsInf(ay) ? (left ? PI3_4 : PI_4) : (left ? PI : 0.0);
  } else if (IsInf(ay) || ax == 0) {
    a = PI_2;
  } else {
    a = ay <= ax ? AtanUnit(ay / ax) : PI_2 - AtanUnit(ax / ay);
    if (left) a = PI - a;
  }
  return __builtin_copysign(a, y);
}

}  // namespace

void SinCos(float x, float& sin, float& cos) {
  double s, c;
  SinCosD(x, s, c);
  sin = static_cast<float>(s);
  cos = static_cast<float>(c);
}

float Sin(float x) {
  float s, c;
  SinCos(x, s, c);
  return s;
}

float Cos(float x) {
  float s, c;
  SinCos(x, s, c);
  return c;
}

float Tan(float x) {
  double s, c;
  SinCosD(x, s, c);
  return static_cast<float>(s / c);
}

float Asin(float x) {
  const double d = x;
  if (!(d >= -1.0 && d <= 1.0)) return static_cast<float>(IsNan(d) ? d : __builtin_nan(""));
  return static_cast<float>(Atan2D(d, __builtin_sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float x) {
  const double d = x;
  if (!(d >= -1.0 && d <= 1.0)) return static_cast<float>(IsNan(d) ? d : __builtin_nan(""));
  return static_cast<float>(Atan2D(__builtin_sqrt((1.0 - d) * (1.0 + d)), d));
}

float Atan(float x) { return static_cast<float>(Atan2D(x, 1.0)); }

float Atan2(float y, float x) { return static_cast<float>(Atan2D(y, x)); }

}  // namespace Korvane::Math

// The C library's float names, for the code that calls them directly (see FloatMath.h).
extern "C" {
float sinf(float x) { return Korvane::Math::Sin(x); }
float cosf(float x) { return Korvane::Math::Cos(x); }
void sincosf(float x, float* s, float* c) { Korvane::Math::SinCos(x, *s, *c); }
float tanf(float x) { return Korvane::Math::Tan(x); }
float asinf(float x) { return Korvane::Math::Asin(x); }
float acosf(float x) { return Korvane::Math::Acos(x); }
float atanf(float x) { return Korvane::Math::Atan(x); }
float atan2f(float y, float x) { return Korvane::Math::Atan2(y, x); }
}
