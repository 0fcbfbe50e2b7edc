// A small checked reader for the interface's content records (tasks, ranks): every field read with
// its type and range, every unknown field a fault, every fault one message in the content's format
// `<file>: field "<field>": <problem>`, thrown as ContentFault and caught by the loader.
#pragma once
#include <cmath>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"

namespace Korvane::Content {

// A loader wraps one JSON object in a reader, calls a typed method for each field, then calls
// Done. The readers go through Get, which notes the key before looking it up, so Done must come
// last or it reports fields not yet asked for. An absent optional field leaves the caller's
// variable untouched, so defaults belong there before the read. The first fault throws, and values
// read before it stay written.
struct ContentFault {
  std::string message;
};

class JsonFields {
 public:
  using json = nlohmann::json;

  JsonFields(std::string file, const json& object, std::string prefix = "")
      : file_(std::move(file)), object_(object), prefix_(std::move(prefix)) {
    if (!object_.is_object()) Fail("", "must be an object");
  }

  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    const std::string field = prefix_ + key;
    if (field.empty()) throw ContentFault{file_ + ": " + problem};
    throw ContentFault{file_ + ": field \"" + field + "\": " + problem};
  }

  // The pointer is into the object, and null means absent. A JSON null counts as present, so the
  // typed readers reject it.
  const json* Get(const char* key, bool required = false) {
    known_.insert(key);
    auto it = object_.find(key);
    if (it == object_.end()) {
      if (required) Fail(key, "missing");
      return nullptr;
    }
    return &*it;
  }

  void Int(const char* key, int& out, long long min, long long max, bool required = false) {
    const json* v = Get(key, required);
    if (!v) return;
    if (!v->is_number_integer() && !v->is_number_unsigned()) Fail(key, "must be an integer");
    // Checked unsigned first: 18446744073709551615 read as long long would turn into -1 and could
    // pass a range that allows it.
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(max))
      Fail(key, Range(min, max));
    const long long i = v->get<long long>();
    if (i < min || i > max) Fail(key, Range(min, max));
    // The narrowing keeps the value only while the caller's min and max both fit an int.
    out = static_cast<int>(i);
  }

  void Float(const char* key, float& out, double min, double max, bool required = false) {
    const json* v = Get(key, required);
    if (!v) return;
    if (!v->is_number()) Fail(key, "must be a number");
    const double d = v->get<double>();
    // NaN compares false with both limits, so the range test alone would let it through.
    if (!std::isfinite(d) || d < min || d > max) Fail(key, "is out of range [" + Num(min) + ", " + Num(max) + "]");
    out = static_cast<float>(d);
  }

  void String(const char* key, std::string& out, bool required = false, bool nonEmpty = true) {
    const json* v = Get(key, required);
    if (!v) return;
    if (!v->is_string()) Fail(key, "must be a string");
    out = v->get<std::string>();
    if (nonEmpty && out.empty()) Fail(key, "must not be empty");
  }

  // "#RRGGBB" or "#RRGGBBAA".
  void Colour(const char* key, Color& out, bool required = false) {
    std::string s;
    String(key, s, required);
    // String rejects an empty value, so empty here means absent and the caller's colour stays.
    if (s.empty()) return;
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) Fail(key, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    const unsigned long v = std::stoul(s.substr(1), nullptr, 16);
    // With eight digits the last two are alpha: "#FF800040" gives colour FF8000 and alpha 64/255,
    // about 0.25.
    out = s.size() == 7 ? Color::Hex(static_cast<uint32_t>(v))
                        : Color::Hex(static_cast<uint32_t>(v >> 8), static_cast<float>(v & 0xFF) / 255.f);
  }

  const json& Array(const char* key) {
    const json* v = Get(key, true);
    if (!v->is_array()) Fail(key, "must be an array");
    return *v;
  }

  // Any key no reader asked for is a fault: a misspelt field would otherwise be ignored.
  void Done() const {
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (!known_.count(it.key())) Fail(it.key(), "unknown field");
  }

  const std::string& File() const { return file_; }
  // Passed to a nested reader, "ranks" and 2 make its faults name "ranks[2].title".
  std::string Prefix(const char* key, size_t index) const { return prefix_ + key + "[" + std::to_string(index) + "]."; }

 private:
  static std::string Num(double v) {
    std::string s = std::to_string(v);
    // The decimal point stops the trim: 10.000000 becomes "10." and then "10", not "1".
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  static std::string Range(long long min, long long max) {
    return "is out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]";
  }

  std::string file_;
  // Held by reference, so the JSON must outlive the reader.
  const json& object_;
  std::string prefix_;
  std::set<std::string> known_;
};

}  // namespace Korvane::Content
