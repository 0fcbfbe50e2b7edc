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
    Entry& e = NewEntry();
    e.fn = std::move(handler);
    return e.id;
  }
  // Member handlers are identified by object and method, so Remove(this, &T::M) finds them. They are
  // called through a plain function pointer: adding one to a list that had as many before allocates
  // nothing, so a handler added in the frame loop (a wheel's sparks, say) costs no heap.
  template <class T>
  int Add(T* obj, void (T::*method)(Args...)) {
    Entry& e = NewEntry();
    e.obj = obj;
    static_assert(sizeof(method) <= sizeof(e.method));
    std::memcpy(e.method, &method, sizeof(method));
    e.invoke = &CallMember<T>;
    return e.id;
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
      if (!e->alive) continue;
      if (e->invoke)
        e->invoke(*e, args...);
      else
        e->fn(args...);
    }
    if (--depth_ == 0 && dead_ > 0) Compact();
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Entry {
    Handler fn;
    void (*invoke)(Entry&, Args...) = nullptr;  // set for member handlers instead of fn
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
  template <class T>
  static void CallMember(Entry& e, Args... args) {
    void (T::*method)(Args...);
    std::memcpy(&method, e.method, sizeof(method));
    (static_cast<T*>(const_cast<void*>(e.obj))->*method)(args...);
  }
  // Removed entries are kept for the next Add (their handler released at once), so a list that
  // only comes back to a size it had before allocates nothing.
  Entry& NewEntry() {
    std::unique_ptr<Entry> e;
    if (spare_.empty()) {
      e = std::make_unique<Entry>();
    } else {
      e = std::move(spare_.back());
      spare_.pop_back();
      *e = Entry{};
    }
    e->id = ++nextId_;
    entries_.push_back(std::move(e));
    return *entries_.back();
  }
  void Compact() {
    for (auto& e : entries_)
      if (!e->alive) {
        e->fn = nullptr;
        spare_.push_back(std::move(e));
      }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e; });
    dead_ = 0;
  }
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> spare_;
  int nextId_ = 0;
  int depth_ = 0;
  int dead_ = 0;
};

}  // namespace Korvane
