/*
 * Writes numbers as text into a caller's buffer, cutting what does not fit, and returns the length
 * kept. The std::string overloads run the same code on a local buffer.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>

namespace Korvane::Format {

int Thousands(char* out, size_t size, long long value) {
  if (size == 0) return 0;
  char digits[32];
  // Negating as unsigned keeps the lowest long long valid, whose magnitude has no signed
  // counterpart.
  unsigned long long v = value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  char tmp[48];
  int len = 0;
  if (value < 0) tmp[len++] = '-';
  for (int i = n - 1; i >= 0; --i) {
    tmp[len++] = digits[i];
    // Here i is the number of digits still to come, so 1234567 gets commas after the 1 and the 4.
    if (i > 0 && i % 3 == 0) tmp[len++] = ',';
  }
  int w = len < static_cast<int>(size) - 1 ? len : static_cast<int>(size) - 1;
  for (int i = 0; i < w; ++i) out[i] = tmp[i];
  out[w] = '\0';
  return w;
}

int OneDecimal(char* out, size_t size, float value) {
  int n = std::snprintf(out, size, "%.1f", static_cast<double>(value));
  // snprintf returns the length the full text needs, so a cut text is reported as size - 1.
  return n < 0 ? 0 : (n < static_cast<int>(size) ? n : static_cast<int>(size) - 1);
}

std::string Thousands(long long value) {
  char buf[48];
  Thousands(buf, sizeof buf, value);
  return buf;
}

std::string OneDecimal(float value) {
  char buf[48];
  OneDecimal(buf, sizeof buf, value);
  return buf;
}

int PercentValue(float ratio) {
  // Written as a negated test so that NaN also gives 0; the limit keeps the percentage within int.
  if (!(std::fabs(ratio) < 1e7f)) return 0;
  // A float holds a two-decimal ratio only to about 6e-8 of it, so 0.29 is 28.999999... percent. The
  // nudge below a ten-thousandth of a percent lifts such values to their whole percentage while
  // 0.999 stays 99.
  const double p = static_cast<double>(ratio) * 100.0;
  return static_cast<int>(std::trunc(p + (p >= 0 ? 1e-4 : -1e-4)));
}

int Percent(char* out, size_t size, float ratio) {
  int n = std::snprintf(out, size, "%d%%", PercentValue(ratio));
  return n < 0 ? 0 : (n < static_cast<int>(size) ? n : static_cast<int>(size) - 1);
}

std::string Percent(float ratio) {
  char buf[24];
  Percent(buf, sizeof buf, ratio);
  return buf;
}

}  // namespace Korvane::Format
