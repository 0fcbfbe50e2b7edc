// Event lists: handlers added and removed at run time, safe when a handler removes itself (or
// another handler) during the raise. Handlers added during a raise are first called by the next one.
#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Korvane {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns a token for Remove(int).
  int Add(Handler handler) {
    auto e = std::make_unique<Entry>();
    e->fn = std::move(handler);
    e->id = ++nextId_;
    entries_.push_back(std::move(e));
    return nextId_;
  }
  // Member handlers are identified by object and method, so Remove(this, &T::M) finds them.
  template <class T>
  int Add(T* obj, void (T::*method)(Args...)) {
    int id = Add([obj, method](Args... a) { (obj->*method)(a...); });
    Entry& e = *entries_.back();
    e.obj = obj;
    static_assert(sizeof(method) <= sizeof(e.method));
    std::memcpy(e.method, &method, sizeof(method));
    return id;
  }
  void Remove(int id) {
    for (auto& e : entries_)
      if (e->alive && e->id == id) {
        Kill(*e);
        return;
      }
  }
  template <class T>
  void Remove(T* obj, void (T::*method)(Args...)) {
    char key[sizeof(Entry::method)] = {};
    std::memcpy(key, &method, sizeof(method));
    for (auto& e : entries_)
      if (e->alive && e->obj == obj && std::memcmp(e->method, key, sizeof(key)) == 0) {
        Kill(*e);
        return;
      }
  }
  void Clear() {
    for (auto& e : entries_) Kill(*e);
  }
  int Count() const {
    int n = 0;
    for (auto& e : entries_) n += e->alive ? 1 : 0;
    return n;
  }
  void Raise(Args... args) {
    ++depth_;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      // Entries live behind stable pointers, so the list may grow during this call.
      Entry* e = entries_[i].get();
      if (e->alive) e->fn(args...);
    }
    if (--depth_ == 0 && dead_ > 0) Compact();
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Entry {
    Handler fn;
    const void* obj = nullptr;
    alignas(8) char method[16] = {};
    int id = 0;
    bool alive = true;
  };
  void Kill(Entry& e) {
    if (!e.alive) return;
    e.alive = false;
    ++dead_;
    if (depth_ == 0) Compact();
  }
  void Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
    dead_ = 0;
  }
  std::vector<std::unique_ptr<Entry>> entries_;
  int nextId_ = 0;
  int depth_ = 0;
  int dead_ = 0;
};

}  // namespace Korvane
