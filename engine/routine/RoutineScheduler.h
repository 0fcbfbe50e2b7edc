// Runs routines in start order. One scheduler per World; the awaiters find it through Current().
#pragma once
#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"

namespace Korvane {

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine, uint64_t parentId = 0);
  void Stop(uint64_t id);
  void StopAll(const Component* owner);
  bool IsRunning(uint64_t id) const;
  int RunningCount() const;

  void ResumeFrame();       // one-frame, scaled-time and polled waits
  void ResumeEndOfFrame();  // end-of-frame waits
  void Collect();           // frees the frames of finished and stopped routines

  RoutinePromiseBase* Find(uint64_t id) const;
  void Resume(RoutinePromiseBase* p);
  static RoutineScheduler*& Current();
  static RoutinePromiseBase* PromiseOf(std::coroutine_handle<> h);

 private:
  void Register(RoutinePromiseBase* p, Component* owner, uint64_t parentId);
  std::vector<RoutinePromiseBase*> active_;
  std::vector<uint64_t> parents_;  // parallel to active_: the nesting parent id, or 0
  uint64_t nextId_ = 0;
  RoutineScheduler* previous_ = nullptr;
};

}  // namespace Korvane
