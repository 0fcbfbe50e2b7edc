/*
 * Grades scores against an ordered list of thresholds. The lookups depend on that order without
 * checking it, so a group should pass Validate before it is used. The neighbour lookups match a
 * rank by pointer, not by score, so they need the very object held in the list.
 */
#include "game/progression/ScoreRankGroup.h"

#include <algorithm>

namespace Korvane {

ScoreRank* ScoreRankGroup::GetLowestRank() const { return ranks.empty() ? nullptr : ranks.front(); }

ScoreRank* ScoreRankGroup::GetRankByScore(int score) const {
  // Searching from the top makes the first match the highest: with thresholds 0, 100 and 300, a
  // score of 250 fails 300 and returns the rank at 100.
  for (auto it = ranks.rbegin(); it != ranks.rend(); ++it)
    if (*it && score >= (*it)->score) return *it;
  return nullptr;
}

ScoreRank* ScoreRankGroup::GetLowerRank(const ScoreRank* rank) const {
  auto it = std::find(ranks.begin(), ranks.end(), rank);
  // Null means either that the rank is the lowest or that it is not in this group.
  if (it == ranks.end() || it == ranks.begin()) return nullptr;
  return *(it - 1);
}

ScoreRank* ScoreRankGroup::GetUpperRank(const ScoreRank* rank) const {
  auto it = std::find(ranks.begin(), ranks.end(), rank);
  if (it == ranks.end() || it + 1 == ranks.end()) return nullptr;
  return *(it + 1);
}

ScoreRank* ScoreRankGroup::RankOfScore(int score) const {
  ScoreRank* rank = score == 0 ? GetLowestRank() : GetRankByScore(score);
  return rank ? rank : GetLowestRank();
}

std::string ScoreRankGroup::Validate() const {
  if (ranks.empty()) return "a rank group needs at least one rank";
  for (size_t i = 0; i < ranks.size(); ++i) {
    if (!ranks[i]) return "rank " + std::to_string(i) + " is missing";
    if (i == 0 && ranks[i]->score < 0) return "the first threshold must be at least 0";
    if (i > 0 && ranks[i]->score <= ranks[i - 1]->score)
      return "thresholds must rise from rank to rank (rank " + std::to_string(i) + ")";
  }
  // Catches a group with a single rank at 0, which the loop accepts.
  if (ranks.back()->score <= 0) return "the top rank's threshold must be above 0";
  return "";
}

}  // namespace Korvane
