// Object pools: fixed sets of copies of template objects, made when the pool is built and reused
// for the rest of the level run, so nothing is created or destroyed while driving.
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Korvane {

// Where idle members wait, out of sight behind the start of the road.
inline const Vector3 POOL_PARK_POSITION{0.f, 0.f, -50.f};

// A pool member. Implementers start active, so that the pool's first Despawn takes effect.
class IPoolObject {
 public:
  virtual ~IPoolObject() = default;
  virtual const Korvane::Template* Template() const = 0;
  virtual void SetTemplate(const Korvane::Template* tpl) = 0;  // once, by the pool
  virtual bool IsActive() const = 0;
  virtual void Spawn(const Vector3& position, const Quaternion& rotation) = 0;
  virtual void Despawn() = 0;
};

// The index range the copies of one template occupy, both ends included; empty when
// EndIndex() == StartIndex() - 1.
class Partition {
 public:
  Partition(const Korvane::Template* tpl, int startIndex, int endIndex)
      : template_(tpl), startIndex_(startIndex), endIndex_(endIndex) {}
  const Korvane::Template* Template() const { return template_; }
  int StartIndex() const { return startIndex_; }
  int EndIndex() const { return endIndex_; }

 private:
  const Korvane::Template* template_;
  int startIndex_;
  int endIndex_;
};

template <class T>
class Pool {
  static_assert(std::is_base_of_v<IPoolObject, T> && std::is_base_of_v<Component, T>,
                "pool members are components implementing IPoolObject");

 public:
  // poolCount copies of each template, grouped by template in the given order.
  Pool(SceneObject* parent, int poolCount, const std::vector<const Korvane::Template*>& templates) {
    std::vector<int> sizes(templates.size(), poolCount < 0 ? 0 : poolCount);
    Build(parent, templates, sizes);
  }
  Pool(SceneObject* parent, int poolCount, const Korvane::Template* tpl)
      : Pool(parent, poolCount, std::vector<const Korvane::Template*>{tpl}) {}
  // From spawn records: PoolSize() copies of a record that overrides the size, else the fallback.
  template <class Info>
    requires requires(const Info& i) {
      i.Template();
      i.OverridePoolSize();
      i.PoolSize();
    }
  Pool(SceneObject* parent, int fallbackPoolSize, const std::vector<Info*>& infos) {
    std::vector<const Korvane::Template*> templates;
    std::vector<int> sizes;
    templates.reserve(infos.size());
    sizes.reserve(infos.size());
    for (const Info* info : infos) {
      templates.push_back(info ? info->Template() : nullptr);
      int n = info && info->OverridePoolSize() ? info->PoolSize() : fallbackPoolSize;
      sizes.push_back(n < 0 ? 0 : n);
    }
    Build(parent, templates, sizes);
  }

  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  T* operator[](int index) const { return poolObjects_.at(static_cast<size_t>(index)); }

  // Range iteration over the members, in index order: `for (T* m : pool)`. A slot whose copy could
  // not be made is skipped, so every member seen is non-null.
  template <class It>
  class Members {
   public:
    class Iterator {
     public:
      Iterator(It at, It end) : at_(at), end_(end) { Skip(); }
      T* operator*() const { return *at_; }
      Iterator& operator++() {
        ++at_;
        Skip();
        return *this;
      }
      bool operator==(const Iterator& other) const { return at_ == other.at_; }

     private:
      void Skip() {
        while (at_ != end_ && !*at_) ++at_;
      }
      It at_, end_;
    };
    Members(It first, It last) : first_(first), last_(last) {}
    Iterator begin() const { return Iterator(first_, last_); }
    Iterator end() const { return Iterator(last_, last_); }

   private:
    It first_, last_;
  };
  using ForwardIterator = typename std::vector<T*>::const_iterator;
  using ReverseIterator = typename std::vector<T*>::const_reverse_iterator;

  auto begin() const { return Forward().begin(); }
  auto end() const { return Forward().end(); }
  // The members last index first: loops that take members back go this way.
  Members<ReverseIterator> Reversed() const { return {poolObjects_.rbegin(), poolObjects_.rend()}; }

 private:
  Members<ForwardIterator> Forward() const { return {poolObjects_.begin(), poolObjects_.end()}; }

 public:
  const std::vector<Partition>& Partitions() const { return partitions_; }

  // The first partition made for this very template object (identity, not content).
  bool GetPartition(const Korvane::Template* tpl, const Partition*& partition) const {
    for (const Partition& p : partitions_)
      if (p.Template() == tpl) {
        partition = &p;
        return true;
      }
    partition = nullptr;
    return false;
  }

  // The inactive member of lowest index among the template's copies. Members are not marked:
  // one that is taken and not spawned is handed out again by the next request.
  bool TryGetInactiveFromPool(const Korvane::Template* tpl, T*& pooled) const {
    pooled = nullptr;
    const Partition* p = nullptr;
    if (!tpl || !GetPartition(tpl, p)) return false;
    for (int i = p->StartIndex(); i <= p->EndIndex(); ++i) {
      T* m = poolObjects_[static_cast<size_t>(i)];
      if (m && !m->IsActive()) {
        pooled = m;
        return true;
      }
    }
    return false;
  }
  bool TryGetInactiveFromPool(T*& pooled) const {
    for (T* m : poolObjects_)
      if (m && !m->IsActive()) {
        pooled = m;
        return true;
      }
    pooled = nullptr;
    return false;
  }

  int PoolObjectCount = 0;

 private:
  void Build(SceneObject* parent, const std::vector<const Korvane::Template*>& templates,
             const std::vector<int>& sizes) {
    int total = 0;
    for (int n : sizes) total += n;
    poolObjects_.assign(static_cast<size_t>(total), nullptr);
    partitions_.reserve(templates.size());
    int index = 0;
    for (size_t t = 0; t < templates.size(); ++t) {
      const int start = index;
      for (int k = 0; k < sizes[t]; ++k, ++index) Create(templates[t], index, parent);
      partitions_.emplace_back(templates[t], start, index - 1);
    }
    PoolObjectCount = static_cast<int>(poolObjects_.size());
  }

  void Create(const Korvane::Template* tpl, int index, SceneObject* parent) {
    World* world = World::Current();
    if (!tpl || !world) return;
    SceneObject* copy = world->Instantiate(*tpl);
    if (parent) copy->SetParent(parent, false);
    T* member = copy->GetComponent<T>();
    if (!member) {
      Log::Error("Pool template \"" + tpl->Name() + "\" has no component of the pooled kind.");
      return;
    }
    member->SetTemplate(tpl);
    member->Despawn();
    poolObjects_[static_cast<size_t>(index)] = member;
  }

  std::vector<T*> poolObjects_;
  std::vector<Partition> partitions_;
};

}  // namespace Korvane
