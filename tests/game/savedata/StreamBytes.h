// Builds byte streams record by record for the tests: little-endian integers and floats, and strings
// with their 7-bit length prefix. Kept apart from the game's writer on purpose.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace Korvane::SaveTest {

// Grows one byte vector through chained calls, each appending at the end and returning the same
// object, so call order is stream order. Nothing is validated, which lets tests build malformed
// records as easily as good ones.
class Bytes {
 public:
  Bytes& u8(std::initializer_list<uint8_t> values) {
    b_.insert(b_.end(), values.begin(), values.end());
    return *this;
  }
  Bytes& i32(int32_t v) {
    // Shifting the unsigned value keeps negatives well defined; 10000 becomes 10 27 00 00.
    for (int i = 0; i < 4; ++i) b_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& f32(float f) {
    uint32_t v;
    // Copies the bit pattern, not the numeric value: 1.f becomes 00 00 80 3F.
    std::memcpy(&v, &f, 4);
    return i32(static_cast<int32_t>(v));
  }
  Bytes& str(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    // Low seven bits go first, with the top bit set while more follow. Length 200 gives C8 01;
    // below 128 one byte is enough.
    while (n >= 0x80) {
      b_.push_back(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    b_.push_back(static_cast<uint8_t>(n));
    b_.insert(b_.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& strs(std::initializer_list<std::string_view> values) {
    for (auto s : values) str(s);
    return *this;
  }
  Bytes& raw(const std::vector<uint8_t>& bytes) {
    b_.insert(b_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Bytes& add(const Bytes& other) {
    b_.insert(b_.end(), other.b_.begin(), other.b_.end());
    return *this;
  }
  // Refers to this object's own storage, so keep the Bytes alive, and fetch it again after
  // appending.
  const std::vector<uint8_t>& data() const { return b_; }
  size_t size() const { return b_.size(); }

 private:
  std::vector<uint8_t> b_;
};

// The names as they stand in every saved game.
inline constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The literals join into one string of 122 bytes, so its length prefix is the single byte 7A.
inline constexpr std::string_view kListOfVehicleStatus =
    "System.Collections.Generic.List`1[[VehicleStatus, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
inline constexpr std::string_view kListOfInt32 =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kListOfLevelData =
    "System.Collections.Generic.List`1[[LevelData, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";

}  // namespace Korvane::SaveTest
