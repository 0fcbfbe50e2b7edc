#include "game/ui/ScoreHud.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/ScoreRankGroup.h"
#include "game/progression/Task.h"
#include "game/ui/RankBadgeView.h"
#include "game/ui/TextInterpolate.h"

namespace Korvane {

void ScoreHud::OnCreate() {
  canvas = Object().GetComponent<Canvas>();
  for (Text* t : scoreTextPool)
    if (t) t->Object().SetActive(false);
  UpdateRankNow(0, false);
}

void ScoreHud::Show() {
  if (canvas) canvas->Show();
}
void ScoreHud::Hide() {
  if (canvas) canvas->Hide();
}
bool ScoreHud::Shown() const { return canvas && canvas->IsShown(); }

int ScoreHud::GetRelativeScore(int score, Color& color) {
  // An empty group is refused when content loads; here it only leaves the badge as it is.
  const ScoreRank* rank = ranks ? ranks->RankOfScore(score) : nullptr;
  if (!rank) {
    targetRankScore = 0;
    color = Color::White();
    return 0;
  }
  const ScoreRank* upper = ranks->GetUpperRank(rank);
  if (!upper)
    targetRankScore = rank->Score();
  else if (ranks->GetLowerRank(rank))
    targetRankScore = upper->Score() - rank->Score();
  else
    targetRankScore = upper->Score();
  if (rankImage) rankImage->SetRank(rank);
  color = rank->Color();
  if (reachRankTask && reachRankTask->IsActive() && !reachRankTask->Complete()) reachRankTask->SetAmount(score);
  // The lowest rank's gauge runs from 0 (its threshold may lie above a low score).
  const int base = ranks->GetLowerRank(rank) || !upper ? rank->Score() : 0;
  return score - base;
}

void ScoreHud::UpdateRankNow(int score, bool showIncrementText) {
  Color color;
  const int relative = GetRelativeScore(score, color);
  if (rankFillImage) {
    rankFillImage->SetColor(color);
    // A span of 0 cannot come from a checked group; it shows an empty gauge rather than dividing by it.
    rankFillImage->SetFillAmount(targetRankScore > 0 ? static_cast<float>(relative) / static_cast<float>(targetRankScore)
                                                     : 0.f);
  }
  if (score != previousScore && showIncrementText) StartRoutine(ShowScoreIncrementText(score - previousScore));
  if (scoreText) {
    if (showIncrementText)
      scoreText->InterpolateText(score);
    else
      scoreText->UpdateText(score);
  }
  previousScore = score;
}

Text* ScoreHud::GetAvaliableTextFromPool() const {
  for (Text* t : scoreTextPool)
    if (t && !t->Object().ActiveSelf()) return t;
  return nullptr;
}

Routine ScoreHud::ShowScoreIncrementText(int increment) {
  Text* text = GetAvaliableTextFromPool();
  if (!text) co_return;
  RectTransform* rect = text->Object().GetComponent<RectTransform>();
  const float r = Random::Range(-INCREMENT_TILT, INCREMENT_TILT);
  const float s = Random::Range(0.f, INCREMENT_SPREAD);
  const float side = r > 0 ? -1.f : r < 0 ? 1.f : 0.f;
  Vector2 position = incrementOrigin + Vector2(-5.f + s * side, 0.f);
  if (rect) {
    rect->SetAnchoredPosition(position);
    rect->SetLocalRotationDegrees(r);
  }
  // Along the text's own up axis, tilted with it: turned by r degrees about the view axis.
  const float rad = r * 3.14159265f / 180.f;
  const Vector2 up(-std::sin(rad), std::cos(rad));
  char buf[24];
  if (increment > 0)
    std::snprintf(buf, sizeof buf, "+%d", increment);
  else
    std::snprintf(buf, sizeof buf, "%d", increment);
  text->SetText(buf);
  const Color base = increment > 0 ? Color(1, 1, 1, INCREMENT_ALPHA) : Color(1, 0.24f, 0.2f, INCREMENT_ALPHA);
  text->SetColor(base);
  text->Object().SetActive(true);
  float life = INCREMENT_LIFE;
  for (;;) {
    life = std::clamp(life - Time::DeltaTime(), 0.f, INCREMENT_LIFE);
    position += up * (INCREMENT_SPEED * Time::DeltaTime());
    if (rect) rect->SetAnchoredPosition(position);
    // Full for the first half of its life, then fading out.
    const float fade = std::min(1.f, life / (INCREMENT_LIFE * 0.5f));
    text->SetColor(Color(base.r, base.g, base.b, base.a * fade));
    co_await NextFrame();
    if (life == 0.f) break;
  }
  text->Object().SetActive(false);
}

}  // namespace Korvane
