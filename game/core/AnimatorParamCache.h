// Animation parameter identifiers the road vehicles set every lane change, jump and crash, hashed
// once per process instead of at each use.
#pragma once

namespace Korvane {

class AnimatorParamCache {
 public:
  static int Crashed() { return Get().crashed; }
  static int Jumped() { return Get().jumped; }
  static int Direction() { return Get().direction; }

 private:
  struct Table {
    int crashed, jumped, direction;
  };
  static const Table& Get();
};

}  // namespace Korvane
