/*
 * Runs routines as coroutine frames that the scheduler lists in start order. Start registers a
 * routine and runs its first step; a co_await that suspends writes what it waits for into the
 * routine's promise, and ResumeFrame or ResumeEndOfFrame reads that back to decide which to
 * continue. A routine that finishes wakes its waiters at once through Resume. Stopping only sets a
 * flag, and frames stay allocated until Collect or the scheduler's destructor destroys them, so
 * promise pointers hold until then. Frame memory comes from free lists that all schedulers share.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

// Size-class free lists for coroutine frames; blocks are kept for reuse and never returned.
constexpr std::size_t kClasses[] = {128, 256, 512, 1024, 2048, 4096};
constexpr int kClassCount = sizeof(kClasses) / sizeof(kClasses[0]);
struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* freeLists[kClassCount] = {};

// A few frames of every class up front, so the first fade or retry of a run does not hit the heap.
void WarmFrameAllocator() {
  static bool warmed = false;
  if (warmed) return;
  warmed = true;
  constexpr int kBlocksPerClass = 16;
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < kBlocksPerClass; ++i) {
      auto* b = static_cast<FreeBlock*>(::operator new(kClasses[c]));
      b->next = freeLists[c];
      freeLists[c] = b;
    }
}

// Picks the smallest class that fits: 300 bytes gives index 2 (512), and 5000 gives -1, which
// sends the caller to the plain heap.
int ClassOf(std::size_t size) {
  for (int i = 0; i < kClassCount; ++i)
    if (size <= kClasses[i]) return i;
  return -1;
}

}  // namespace

void* RoutinePromiseBase::operator new(std::size_t size) {
  int c = ClassOf(size);
  if (c < 0) return ::operator new(size);
  if (FreeBlock* b = freeLists[c]) {
    freeLists[c] = b->next;
    return b;
  }
  // Takes the full class size, not the requested one, because the block may later be reused for
  // any size of its class.
  return ::operator new(kClasses[c]);
}

void RoutinePromiseBase::operator delete(void* p, std::size_t size) {
  int c = ClassOf(size);
  if (c < 0) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = freeLists[c];
  freeLists[c] = b;
}

// ---- scheduler ----

RoutineScheduler::RoutineScheduler() {
  WarmFrameAllocator();
  // Schedulers nest: the newest is current, and its destructor hands back to the one before.
  previous_ = Current();
  Current() = this;
  active_.reserve(256);
  parents_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto* p : active_) p->handle.destroy();
  active_.clear();
  if (Current() == this) Current() = previous_;
}

RoutineScheduler*& RoutineScheduler::Current() {
  static RoutineScheduler* current = nullptr;
  return current;
}

// Valid only for handles of Routine coroutines, since the address is reinterpreted as that promise
// type; the awaiters here can't be used in other coroutines.
RoutinePromiseBase* RoutineScheduler::PromiseOf(std::coroutine_handle<> h) {
  return &std::coroutine_handle<Routine::promise_type>::from_address(h.address()).promise();
}

void RoutineScheduler::Register(RoutinePromiseBase* p, Component* owner, uint64_t parentId) {
  p->id = ++nextId_;
  p->owner = owner;
  p->registered = true;
  active_.push_back(p);
  parents_.push_back(parentId);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, uint64_t parentId) {
  if (!routine.Valid()) return {};
  auto h = routine.Release();
  RoutinePromiseBase* p = &h.promise();
  Register(p, owner, parentId);
  uint64_t id = p->id;
  Resume(p);
  return RoutineHandle{id};
}

RoutinePromiseBase* RoutineScheduler::Find(uint64_t id) const {
  if (id == 0) return nullptr;
  for (auto* p : active_)
    if (p->id == id) return p;
  return nullptr;
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  auto* p = Find(id);
  return p && !p->done && !p->stopped;
}

int RoutineScheduler::RunningCount() const {
  int n = 0;
  for (auto* p : active_) n += (!p->done && !p->stopped) ? 1 : 0;
  return n;
}

void RoutineScheduler::Stop(uint64_t id) {
  for (size_t i = 0; i < active_.size(); ++i) {
    RoutinePromiseBase* p = active_[i];
    if (p->id != id || p->stopped || p->done) continue;
    // Marks without destroying, as the routine may be the one running now; it then runs on to its
    // next suspension.
    p->stopped = true;
    // A nested child is part of its parent: it stops with it.
    for (size_t j = 0; j < active_.size(); ++j)
      if (parents_[j] == id) Stop(active_[j]->id);
    return;
  }
}

// No walk over parents is needed for nested children: they are started with their parent's owner.
void RoutineScheduler::StopAll(const Component* owner) {
  for (size_t i = 0; i < active_.size(); ++i)
    if (active_[i]->owner == owner) active_[i]->stopped = true;
}

void RoutineScheduler::Resume(RoutinePromiseBase* p) {
  if (p->stopped || p->done) return;
  // Cleared first, because the next co_await reached inside resume writes the new wait.
  p->wait = WaitKind::None;
  p->handle.resume();
  if (!p->done || p->stopped) return;
  // Waiters on this routine continue at once, in start order.
  uint64_t id = p->id;
  // By index, as a resumed waiter can start routines and make active_ reallocate.
  for (size_t i = 0; i < active_.size(); ++i) {
    RoutinePromiseBase* q = active_[i];
    if (q->wait == WaitKind::Routine && q->waitTargetId == id && !q->stopped && !q->done) Resume(q);
  }
}

void RoutineScheduler::ResumeFrame() {
  const int64_t frame = Time::FrameCount();
  const double now = Time::GameTime();
  // Routines started during this pass have run their first step already and are left for the next
  // one.
  size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutinePromiseBase* p = active_[i];
    if (p->stopped || p->done) continue;
    bool ready = false;
    switch (p->wait) {
      case WaitKind::NextFrame: ready = frame >= p->resumeFrame; break;
      // A little slack so that summed float frame steps meet a deadline they reach on paper.
      case WaitKind::Seconds: ready = frame >= p->resumeFrame && now + 1e-6 >= p->deadline; break;
      // The frame test comes first, so the predicate is not polled again in the frame it was
      // awaited.
      case WaitKind::Until: ready = frame >= p->resumeFrame && p->poll(p->pollContext); break;
      default: break;
    }
    if (ready) Resume(p);
  }
}

void RoutineScheduler::ResumeEndOfFrame() {
  size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutinePromiseBase* p = active_[i];
    if (!p->stopped && !p->done && p->wait == WaitKind::EndOfFrame) Resume(p);
  }
}

// Must not run from inside a routine, whose frame could be destroyed while executing. Survivors
// slide down in order, both lists together: with the second of three finished, the third moves to
// index 1 and w ends at 2.
void RoutineScheduler::Collect() {
  size_t w = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    RoutinePromiseBase* p = active_[i];
    if (p->done || p->stopped) {
      p->handle.destroy();
    } else {
      active_[w] = p;
      parents_[w] = parents_[i];
      ++w;
    }
  }
  active_.resize(w);
  parents_.resize(w);
}

// ---- awaiters ----

bool Routine::Awaiter::await_suspend(std::coroutine_handle<> parent) {
  auto* sched = RoutineScheduler::Current();
  RoutinePromiseBase* pp = RoutineScheduler::PromiseOf(parent);
  RoutinePromiseBase* cp = &child.promise();
  Routine owned(child);  // scheduler takes it from here
  RoutineHandle h = sched->Start(pp->owner, std::move(owned), pp->id);
  // cp is still readable, because a finished frame waits at its final suspension for Collect.
  if (cp->done) return false;  // finished in its first step: carry on without suspending
  pp->wait = WaitKind::Routine;
  pp->waitTarget = cp;
  pp->waitTargetId = h.id;
  return true;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
  auto* sched = RoutineScheduler::Current();
  auto* p = sched ? sched->Find(id) : nullptr;
  return p == nullptr || (p->done && !p->stopped);
}

bool RoutineHandle::Awaiter::await_suspend(std::coroutine_handle<> waiter) {
  auto* sched = RoutineScheduler::Current();
  RoutinePromiseBase* w = RoutineScheduler::PromiseOf(waiter);
  RoutinePromiseBase* t = sched->Find(id);
  w->wait = WaitKind::Routine;
  w->waitTarget = t;
  w->waitTargetId = id;
  return true;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) {
  auto* p = RoutineScheduler::PromiseOf(h);
  p->wait = WaitKind::NextFrame;
  p->resumeFrame = Time::FrameCount() + 1;
}

void EndOfFrame::await_suspend(std::coroutine_handle<> h) { RoutineScheduler::PromiseOf(h)->wait = WaitKind::EndOfFrame; }

void WaitSeconds::await_suspend(std::coroutine_handle<> h) {
  auto* p = RoutineScheduler::PromiseOf(h);
  p->wait = WaitKind::Seconds;
  // Even a wait of 0 seconds awaited in frame 10 resumes in frame 11 at the earliest.
  p->resumeFrame = Time::FrameCount() + 1;
  p->deadline = Time::GameTime() + seconds;
}

void SuspendUntil(std::coroutine_handle<> h, bool (*poll)(void*), void* context) {
  auto* p = RoutineScheduler::PromiseOf(h);
  p->wait = WaitKind::Until;
  p->resumeFrame = Time::FrameCount() + 1;
  // The context must stay valid while the routine is suspended; WaitUntil passes its awaiter,
  // which lives in the coroutine frame.
  p->poll = poll;
  p->pollContext = context;
}

}  // namespace Korvane
