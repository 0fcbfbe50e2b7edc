// The run's score: the current rank's badge with a ring gauge filling towards the next rank, the
// score counting up beneath it, and a floating text for every change (+250 in white, -100 in red)
// that drifts up along its own tilted axis and fades. Floating texts come from a fixed pool; when
// all are in flight a change shows none.
#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Canvas;
class Image;
class RankBadgeView;
class ScoreRankGroup;
class Task;
class Text;
class TextInterpolate;

class ScoreHud : public Component {
 public:
  static constexpr float INCREMENT_LIFE = 1.5f;     // seconds a floating text lives
  static constexpr float INCREMENT_SPEED = 130.f;   // reference units per second along its up axis
  static constexpr float INCREMENT_TILT = 15.f;     // degrees either way
  static constexpr float INCREMENT_SPREAD = 35.f;   // reference units sideways
  static constexpr float INCREMENT_ALPHA = 0.8f;

  RankBadgeView* rankImage = nullptr;
  Image* rankFillImage = nullptr;
  const ScoreRankGroup* ranks = nullptr;
  Task* reachRankTask = nullptr;
  std::vector<Text*> scoreTextPool;
  TextInterpolate* scoreText = nullptr;  // the score itself, counting up (none: not shown)
  Vector2 incrementOrigin{0, 30};        // anchored position floating texts start around

  void OnCreate() override;
  void Show();
  void Hide();
  bool Shown() const;
  void UpdateRankNow(int score, bool showIncrementText);
  // The badge and gauge span of the score's rank; returns the score above the rank's threshold and
  // its colour. Also sets the reach-rank task to the score while it counts.
  int GetRelativeScore(int score, Color& color);
  Text* GetAvaliableTextFromPool() const;

  int TargetRankScore() const { return targetRankScore; }
  int PreviousScore() const { return previousScore; }
  int Score() const { return previousScore; }

 private:
  Routine ShowScoreIncrementText(int increment);

  int targetRankScore = 0;
  int previousScore = 0;
  Canvas* canvas = nullptr;
};

}  // namespace Korvane
