// A counted or timed goal that pays when complete. Stand-in: never active yet.
#pragma once

namespace Korvane {

class Task {
 public:
  virtual ~Task() = default;
  virtual bool IsActive() const { return false; }
  virtual bool Complete() const { return false; }
  // For a timed task one increment adds the frame's time step.
  virtual void IncrementAmount(int /*increment*/) {}
};

}  // namespace Korvane
