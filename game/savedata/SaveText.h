// Quoting text taken from a save (or from JSON meant to become one) in a message: control bytes, which
// would drive a terminal or cut a log line at a NUL, are shown escaped, and a long text is cut short.
#pragma once
#include <string>
#include <string_view>

namespace Korvane::Data {

// The text with every control character (C0, DEL and the C1 range as UTF-8) written as \xNN, and a
// backslash as \\, so that what is shown is always one line of printable text.
inline std::string Escaped(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(s.size());
  auto hex = [&](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f) {
      hex(c);
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == 0xc2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(s[i + 1]) <= 0x9f) {
      hex(c);
      hex(static_cast<unsigned char>(s[++i]));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Escaped and in double quotes, cut after the first 80 bytes of the text.
inline std::string Quoted(std::string_view s) {
  constexpr size_t kShown = 80;
  size_t shown = std::min(s.size(), kShown);
  // Not inside a UTF-8 sequence.
  while (shown < s.size() && shown > 0 && (static_cast<unsigned char>(s[shown]) & 0xC0) == 0x80) --shown;
  return "\"" + Escaped(s.substr(0, shown)) + (shown < s.size() ? "\"..." : "\"");
}

}  // namespace Korvane::Data
