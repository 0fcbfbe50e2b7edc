// A score rank: the lowest score that earns it, its badge and its colour. Badges are drawn in code
// from a few shapes, so they share the interface's one texture.
#pragma once
#include <string>

#include "engine/core/Color.h"

namespace Korvane {

// What a rank's badge shows: a grade letter on a disc of the rank's colour, with stars beneath.
struct RankBadge {
  std::string label;  // one or two characters ("C", "S+")
  int stars = 0;      // 0..3
};

class ScoreRank {
 public:
  int score = 0;               // the lowest score that earns this rank
  RankBadge sprite;            // the badge
  Korvane::Color color = Korvane::Color::White();
  std::string name;            // for messages and the sim's summary

  int Score() const { return score; }
  const RankBadge& Sprite() const { return sprite; }
  const Korvane::Color& Color() const { return color; }
};

}  // namespace Korvane
