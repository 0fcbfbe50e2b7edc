// A level: authored record of speeds, chances, spawn tables and timed phases.
#pragma once
#include <string>
#include <vector>

namespace Korvane {

class Level {
 public:
  int id = 0;
  float playerStartSpeed = 35;
  float playerMaxSpeed = 60;
  float playerSpeedIncrement = 5;

  int Id() const { return id; }
};

}  // namespace Korvane
