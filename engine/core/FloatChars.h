// The shortest decimal text that reads back as the same float, as std::to_chars gives it. Standard
// libraries without float to_chars (the browser build's) use FloatCharsBySearch instead: the fewest
// significant digits that read back. No terminating zero; both return the end of the text, or first
// when the text does not fit (16 characters always do).
#pragma once
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace Korvane {

inline char* FloatCharsBySearch(char* first, char* last, float f) {
  char text[32];
  int n = 0;
  for (int digits = 1; digits <= 9; ++digits) {  // 9 significant digits always read back
    n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(text, nullptr) == f) break;
  }
  if (n < 0 || n > last - first) return first;
  for (int i = 0; i < n; ++i) first[i] = text[i];
  return first + n;
}

inline char* ShortestFloatChars(char* first, char* last, float f) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
  return std::to_chars(first, last, f).ptr;
#else
  return FloatCharsBySearch(first, last, f);
#endif
}

}  // namespace Korvane
