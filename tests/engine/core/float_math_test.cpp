// The simulation's float trigonometry: within one unit in the last place of the true value over every
// exponent, C's answers at the edges, and the C library's float names bound to it in this program.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/FloatMath.h"

namespace Korvane {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Distance from the true value in units of the float's last place there.
double UlpError(float got, long double truth) {
  const float nearest = static_cast<float>(truth);
  const float magnitude = std::fabs(nearest);
  const double ulp = magnitude == 0.f ? std::numeric_limits<float>::denorm_min()
                                      : std::nextafter(magnitude, INF) - magnitude;
  return static_cast<double>(std::fabs(static_cast<long double>(got) - truth)) / ulp;
}

TEST(FloatMath, EveryFunctionIsWithinOneUnitInTheLastPlace) {
  struct Case {
    const char* name;
    float (*ours)(float);
    long double (*truth)(long double);
  };
  const Case cases[] = {
      {"Sin", Math::Sin, [](long double x) { return sinl(x); }},
      {"Cos", Math::Cos, [](long double x) { return cosl(x); }},
      {"Tan", Math::Tan, [](long double x) { return tanl(x); }},
      {"Asin", Math::Asin, [](long double x) { return asinl(x); }},
      {"Acos", Math::Acos, [](long double x) { return acosl(x); }},
      {"Atan", Math::Atan, [](long double x) { return atanl(x); }},
      {"Atan2(x, -0.75)", [](float x) { return Math::Atan2(x, -0.75f); },
       [](long double x) { return atan2l(x, -0.75L); }},
      {"Atan2(0.3, x)", [](float x) { return Math::Atan2(0.3f, x); },
       [](long double x) { return atan2l(static_cast<long double>(0.3f), x); }},
  };
  // Bit patterns spread over every exponent of both signs, the large angles' exact reduction included.
  for (uint32_t bits = 0; bits < 0x7f800000u; bits += 4099) {
    for (uint32_t sign : {0u, 0x80000000u}) {
      const float x = std::bit_cast<float>(bits | sign);
      for (const Case& c : cases) {
        const long double truth = c.truth(x);
        const float got = c.ours(x);
        if (std::isnan(truth)) {
          ASSERT_TRUE(std::isnan(got)) << c.name << "(" << x << ")";
          continue;
        }
        ASSERT_LE(UlpError(got, truth), 1.0) << c.name << "(" << std::hexfloat << x << ") = " << got;
      }
      float s, co;
      Math::SinCos(x, s, co);
      ASSERT_EQ(std::bit_cast<uint32_t>(s), std::bit_cast<uint32_t>(Math::Sin(x)));
      ASSERT_EQ(std::bit_cast<uint32_t>(co), std::bit_cast<uint32_t>(Math::Cos(x)));
    }
  }
}

TEST(FloatMath, EdgesGiveTheCLibrarysAnswers) {
  const float pi = static_cast<float>(M_PI), halfPi = static_cast<float>(M_PI_2), quarterPi = static_cast<float>(M_PI_4);
  struct Case {
    float got, want;
  };
  const Case cases[] = {
      {Math::Sin(0.f), 0.f},         {Math::Sin(-0.f), -0.f},         {Math::Cos(-0.f), 1.f},
      {Math::Tan(-0.f), -0.f},       {Math::Sin(INF), NaN},           {Math::Cos(-INF), NaN},
      {Math::Sin(NaN), NaN},         {Math::Asin(1.f), halfPi},       {Math::Asin(-0.f), -0.f},
      {Math::Asin(1.0000001f), NaN}, {Math::Acos(-1.f), pi},          {Math::Acos(1.f), 0.f},
      {Math::Acos(-2.f), NaN},       {Math::Atan(-INF), -halfPi},     {Math::Atan(-0.f), -0.f},
      {Math::Atan2(0.f, 0.f), 0.f},  {Math::Atan2(-0.f, 0.f), -0.f},  {Math::Atan2(0.f, -0.f), pi},
      {Math::Atan2(-0.f, -1.f), -pi}, {Math::Atan2(1.f, 0.f), halfPi}, {Math::Atan2(-1.f, -0.f), -halfPi},
      {Math::Atan2(INF, INF), quarterPi}, {Math::Atan2(-INF, -INF), -3.f * quarterPi},
      {Math::Atan2(1.f, -INF), pi},  {Math::Atan2(-1.f, INF), -0.f},  {Math::Atan2(INF, 5.f), halfPi},
      {Math::Atan2(NaN, 1.f), NaN},  {Math::Atan2(1.f, NaN), NaN},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (std::isnan(cases[i].want)) {
      EXPECT_TRUE(std::isnan(cases[i].got)) << "case " << i;
    } else {
      EXPECT_EQ(std::bit_cast<uint32_t>(cases[i].got), std::bit_cast<uint32_t>(cases[i].want))
          << "case " << i << ": " << cases[i].got << " vs " << cases[i].want;
    }
  }
}

// What the shared libraries (Bullet) get when they ask the dynamic linker for the C names. Each argument
// is one where glibc's own answer is just over half a unit off and so differs from ours in the last bit.
TEST(FloatMath, TheCLibrarysFloatNamesAreBoundToIt) {
  using Unary = float (*)(float);
  struct Case {
    const char* name;
    Unary ours;
    uint32_t argument;
  };
  const Case cases[] = {{"sinf", Math::Sin, 0x3a128600},   {"cosf", Math::Cos, 0x3a0f1bbd},
                        {"tanf", Math::Tan, 0x3aca1f9a},   {"asinf", Math::Asin, 0x3a1285ef},
                        {"acosf", Math::Acos, 0x3a000911}, {"atanf", Math::Atan, 0x3a27ba3b}};
  for (const Case& c : cases) {
    auto bound = reinterpret_cast<Unary>(dlsym(RTLD_DEFAULT, c.name));
    ASSERT_NE(bound, nullptr) << c.name;
    const float x = std::bit_cast<float>(c.argument);
    EXPECT_EQ(std::bit_cast<uint32_t>(bound(x)), std::bit_cast<uint32_t>(c.ours(x))) << c.name;
  }
  auto atan2Bound = reinterpret_cast<float (*)(float, float)>(dlsym(RTLD_DEFAULT, "atan2f"));
  ASSERT_NE(atan2Bound, nullptr);
  const float y = std::bit_cast<float>(0x3a000fe6u);
  EXPECT_EQ(std::bit_cast<uint32_t>(atan2Bound(y, -0.7f)), std::bit_cast<uint32_t>(Math::Atan2(y, -0.7f)));
  auto sincosBound = reinterpret_cast<void (*)(float, float*, float*)>(dlsym(RTLD_DEFAULT, "sincosf"));
  ASSERT_NE(sincosBound, nullptr);
  const float x = std::bit_cast<float>(0x3a128600u);
  float s, c;
  sincosBound(x, &s, &c);
  EXPECT_EQ(std::bit_cast<uint32_t>(s), std::bit_cast<uint32_t>(Math::Sin(x)));
  EXPECT_EQ(std::bit_cast<uint32_t>(c), std::bit_cast<uint32_t>(Math::Cos(x)));
}

}  // namespace
}  // namespace Korvane
