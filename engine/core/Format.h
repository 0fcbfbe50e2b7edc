// Numbers as the player sees them. Writes into caller buffers so the frame loop need not allocate.
#pragma once
#include <cstddef>
#include <string>

namespace Korvane::Format {

// Thousands grouping with the device's separator (',' here): 1234567 -> "1,234,567".
std::string Thousands(long long value);
// Exactly one decimal place: 1.25 -> "1.3"; "km" is added by the caller.
std::string OneDecimal(float value);
// Truncated whole percentage: 0.999 -> "99%", 1 -> "100%", and every two-decimal ratio exact
// (0.29 -> "29%", though the float lies just below it). NaN shows "0%".
std::string Percent(float ratio);
int PercentValue(float ratio);

// Allocation-free forms; return the number of characters written (buffer always terminated).
int Thousands(char* out, size_t size, long long value);
int OneDecimal(char* out, size_t size, float value);
int Percent(char* out, size_t size, float ratio);

}  // namespace Korvane::Format
