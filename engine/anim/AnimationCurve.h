// A keyframed float curve: cubic Hermite between keys with per-key tangents (slopes per second),
// held flat before the first key and after the last. At a key's time it gives the key's value
// exactly, so clips land on their end values and root motion sums to the authored distance.
#pragma once
#include <initializer_list>
#include <vector>

namespace Korvane {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key; infinity makes the segment before a step
  float outTangent = 0;  // slope leaving the key; infinity makes the segment after a step
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; keys at the same time keep the last one.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight lines between (time, value) points.
  static AnimationCurve Linear(std::initializer_list<std::pair<float, float>> points);
  // Zero slope at every key: eases in and out of each one.
  static AnimationCurve Smooth(std::initializer_list<std::pair<float, float>> points);
  // Jumps from key to key.
  static AnimationCurve Steps(std::initializer_list<std::pair<float, float>> points);
  static AnimationCurve Constant(float value);

  float Evaluate(float time) const;
  bool Empty() const { return keys_.empty(); }
  const std::vector<Keyframe>& Keys() const { return keys_; }
  float StartTime() const { return keys_.empty() ? 0.f : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace Korvane
