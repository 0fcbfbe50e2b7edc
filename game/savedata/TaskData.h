// One saved task slot: which task and variant are active there and how far they have come.
#pragma once

namespace Korvane::Data {

class TaskData {
 public:
  int id = 0;         // the task's Id
  int variantId = 0;  // the chosen variant's Id
  int count = 0;      // progress of a counted task
  float time = 0;     // seconds of progress of a timed task
};

}  // namespace Korvane::Data
