// The saved records of one level: farthest distance (km) and highest score.
#pragma once

namespace Korvane::Data {

class LevelData {
 public:
  explicit LevelData(int id) : id(id) {}

  int Id() const { return id; }
  float FarthestDistance() const { return farthestDistance; }
  int HighestScore() const { return highestScore; }

  // Each stores the value only when it beats the record strictly; true when it did.
  bool TrySetRecordDistance(float distance) {
    if (!(distance > farthestDistance)) return false;
    farthestDistance = distance;
    return true;
  }
  bool TrySetRecordScore(int score) {
    if (score <= highestScore) return false;
    highestScore = score;
    return true;
  }

 private:
  friend class SaveBuilder;
  int id;
  float farthestDistance = 0;
  int highestScore = 0;
};

}  // namespace Korvane::Data
