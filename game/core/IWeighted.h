// Anything that can be drawn from a weighted collection: spawn records and rarities.
#pragma once

namespace Korvane {

class IWeighted {
 public:
  virtual ~IWeighted() = default;
  // Must not change while the item sits in a collection: the running total is kept, not recomputed.
  virtual float Weight() const = 0;
};

}  // namespace Korvane
