// The ranks a run's score is graded by, from the lowest to the highest, thresholds rising. A group is
// checked when it is loaded (Validate): it has ranks, and thresholds that rise strictly from at least 0
// with the top one above 0, so every gauge span is above 0.
#pragma once
#include <string>
#include <vector>

#include "game/progression/ScoreRank.h"

namespace Korvane {

class ScoreRankGroup {
 public:
  std::vector<ScoreRank*> ranks;

  ScoreRank* GetLowestRank() const;
  // The highest rank whose threshold the score reaches; none below every threshold.
  ScoreRank* GetRankByScore(int score) const;
  ScoreRank* GetLowerRank(const ScoreRank* rank) const;
  ScoreRank* GetUpperRank(const ScoreRank* rank) const;
  // The rank both the HUD and the results show for a score: the lowest for 0, else by score, and the
  // lowest again when the score lies under every threshold. None only for an empty group.
  ScoreRank* RankOfScore(int score) const;

  // Empty when the group can be used; else the problem, for the loader's message.
  std::string Validate() const;
};

}  // namespace Korvane
