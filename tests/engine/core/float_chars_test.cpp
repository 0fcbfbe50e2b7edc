// The browser build writes floats by searching for the fewest digits; its text must read back as the
// same float and be as short as the standard library's shortest form.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/FloatChars.h"

namespace Korvane {
namespace {

std::string BySearch(float f) {
  char buffer[32];
  return std::string(buffer, FloatCharsBySearch(buffer, buffer + sizeof buffer, f));
}

TEST(FloatCharsBySearch, ReadsBackAsTheSameFloatAndIsNoLongerThanTheShortestForm) {
  std::vector<float> values = {0.f,
                               -0.f,
                               0.1f,
                               1.f / 3.f,
                               1.f,
                               -2.5f,
                               100.f,
                               1e10f,
                               123456.789f,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::max()};
  uint32_t bits = 12345;
  for (int i = 0; i < 20000; ++i) {  // bit patterns spread over every exponent
    bits = bits * 1664525u + 1013904223u;
    const float f = std::bit_cast<float>(bits);
    if (std::isfinite(f)) values.push_back(f);
  }
  for (float f : values) {
    const std::string text = BySearch(f);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(std::bit_cast<uint32_t>(std::strtof(text.c_str(), nullptr)), std::bit_cast<uint32_t>(f)) << text;
    char shortest[32];
    const std::string reference(shortest, std::to_chars(shortest, shortest + sizeof shortest, f).ptr);
    // No more significant digits; the notation may differ (1e+10 where the shortest form is 10000000000).
    auto digits = [](const std::string& s) {
      std::string d;
      for (char c : s.substr(0, s.find_first_of("eE")))
        if (c >= '0' && c <= '9') d += c;
      d.erase(0, d.find_first_not_of('0'));
      while (!d.empty() && d.back() == '0') d.pop_back();
      return d;
    };
    EXPECT_LE(digits(text).size(), digits(reference).size()) << text << " vs " << reference;
  }
  EXPECT_EQ(BySearch(0.1f), "0.1");
  EXPECT_EQ(BySearch(-2.5f), "-2.5");
}

TEST(FloatCharsBySearch, LeavesTooSmallARoomUntouched) {
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(FloatCharsBySearch(buffer, buffer + sizeof buffer, 1.f / 3.f), buffer);
  EXPECT_EQ(buffer[0], 'x');
}

}  // namespace
}  // namespace Korvane
