// A rank's badge drawn from shapes and glyphs: a disc of the rank's colour inside a dark rim, the
// grade letter and the rank's stars. Shapes draw from the font atlas's white patch, so a badge batches
// with the text around it.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Image;
class Text;
class ScoreRank;

class RankBadgeView : public Component {
 public:
  Image* disc = nullptr;
  Image* shine = nullptr;  // a lighter cap on the disc
  Text* label = nullptr;
  Text* stars = nullptr;

  void SetRank(const ScoreRank* rank);
  const ScoreRank* Rank() const { return rank_; }

 private:
  const ScoreRank* rank_ = nullptr;
};

}  // namespace Korvane
