/*
 * Redraws a badge's disc, shine, letter and stars only when a different rank pointer arrives, so
 * setting the same rank repeatedly costs nothing.
 */
#include "game/ui/RankBadgeView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/ScoreRank.h"

namespace Korvane {

void RankBadgeView::SetRank(const ScoreRank* rank) {
  if (rank == rank_) return;
  rank_ = rank;
  // Null is remembered, but the last badge stays drawn.
  if (!rank) return;
  const Color c = rank->Color();
  if (disc) disc->SetColor(c);
  if (shine) shine->SetColor(Color::Lerp(c, Color::White(), 0.35f));
  if (label) label->SetText(rank->Sprite().label);
  if (stars) {
    static const char* const STARS[] = {"", "\u2605", "\u2605\u2605", "\u2605\u2605\u2605"};
    const int n = rank->Sprite().stars < 0 ? 0 : rank->Sprite().stars > 3 ? 3 : rank->Sprite().stars;
    stars->SetText(STARS[n]);
  }
}

}  // namespace Korvane
