// A growable list that remembers its capacity and modification count, so that a saved list can be
// written exactly as the save file lays lists out: a backing array of its capacity (0, or 4 doubled as
// often as needed), the element count and the modification counter.
#pragma once
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace Korvane::Data {

template <class T>
class SaveList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return capacity_; }
  int Version() const { return version_; }
  bool Empty() const { return items_.empty(); }

  T& operator[](int index) { return items_[static_cast<size_t>(index)]; }
  const T& operator[](int index) const { return items_[static_cast<size_t>(index)]; }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  void Add(T value) {
    if (Count() == capacity_) {
      capacity_ = capacity_ == 0 ? 4 : (capacity_ > INT_MAX / 2 ? INT_MAX : capacity_ * 2);
      items_.reserve(static_cast<size_t>(capacity_));
    }
    items_.push_back(std::move(value));
    ++version_;
  }
  // Later elements move down one place; the capacity stays.
  void RemoveAt(int index) {
    items_.erase(items_.begin() + index);
    ++version_;
  }
  void Clear() {
    items_.clear();
    ++version_;
  }
  template <class U>
  bool Contains(const U& value) const {
    return std::find(items_.begin(), items_.end(), value) != items_.end();
  }

  // A list as read from a file: its elements, the length of its backing array and its counter.
  // A capacity below the element count is raised to it.
  void Restore(std::vector<T> items, int capacity, int version) {
    items_ = std::move(items);
    capacity_ = std::max(capacity, Count());
    version_ = version;
  }
  // Sets the backing array's length and the counter of a list filled by adding; a length below the
  // element count grows as adding would have grown it.
  void SetShape(int capacity, int version) {
    capacity_ = std::max(capacity, 0);
    while (capacity_ < Count()) capacity_ = capacity_ == 0 ? 4 : (capacity_ > INT_MAX / 2 ? INT_MAX : capacity_ * 2);
    version_ = version;
  }

 private:
  std::vector<T> items_;
  int capacity_ = 0;
  int version_ = 0;
};

}  // namespace Korvane::Data
