// A list of weighted items from which one is drawn with probability weight / total weight.
// Road modules, lane objects, vehicles and unlock rarities are all chosen through it.
#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/IWeighted.h"

namespace Korvane {

template <class T>
class WeightedCollection {
  static_assert(std::is_base_of_v<IWeighted, T>, "items must be weighted");

 public:
  WeightedCollection() = default;
  explicit WeightedCollection(const std::vector<T*>& items) {
    items_.reserve(items.size());
    for (T* item : items) Add(item);
  }

  // A missing item is logged and ignored, so one bad record does not spoil the table.
  void Add(T* item) {
    if (!item) {
      Log::Info("Null Item");
      return;
    }
    totalWeight_ += item->Weight();
    items_.push_back(item);
    ++count_;
  }

  void RemoveAt(int index) {
    if (index < 0 || index > static_cast<int>(items_.size()) - 1) return;
    totalWeight_ -= items_[index]->Weight();
    items_.erase(items_.begin() + index);
    --count_;
  }

  void Clear() {
    totalWeight_ = 0;
    count_ = 0;
    items_.clear();
  }

  // Out of range is a caller error; the bounds-checked read reports it.
  T* operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
  int Count() const { return count_; }
  float TotalWeight() const { return totalWeight_; }

  T* GetRandomItem() const {
    T* item = nullptr;
    int index = -1;
    TryGetItemFor(Random::Value(), item, index);
    return item;
  }
  bool TryGetRandomItem(T*& item) const {
    int index = -1;
    return TryGetItemFor(Random::Value(), item, index);
  }
  bool TryGetRandomItem(T*& item, int& index) const { return TryGetItemFor(Random::Value(), item, index); }

  // The draw for a given uniform value v in [0, 1]. Exactly one random value is consumed per draw
  // by the operations above, also when the collection is empty. The first item whose running sum
  // reaches v * total wins, so ties go to the earlier item. With v = 1 float rounding can leave the
  // final sum just below the target: the draw then finds nothing, which callers treat as a miss.
  bool TryGetItemFor(float v, T*& item, int& index) const {
    const float target = v * totalWeight_;
    const size_t n = items_.size();
    float sum = 0;
    for (size_t i = 0; i < n; ++i) {
      sum += items_[i]->Weight();
      if (target <= sum) {
        item = items_[i];
        index = static_cast<int>(i);
        return true;
      }
    }
    item = nullptr;
    index = -1;
    return false;
  }

 private:
  float totalWeight_ = 0;
  std::vector<T*> items_;
  int count_ = 0;
};

}  // namespace Korvane
