// The in-level screens the run loop drives: collect HUD, score HUD, settings and the level end popup.
// Stand-ins until the HUD and results arrive: they remember what they were asked to show.
#pragma once
#include "engine/scene/Component.h"
#include "game/ui/TextInterpolate.h"

namespace Korvane {

class CollectHud {
 public:
  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  bool Shown() const { return shown_; }
  TextInterpolate& CollectedCashText() { return cash_; }
  TextInterpolate& CollectedGoldText() { return gold_; }

 private:
  bool shown_ = true;
  TextInterpolate cash_;
  TextInterpolate gold_;
};

class ScoreHud {
 public:
  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  bool Shown() const { return shown_; }
  void UpdateRankNow(int score, bool /*showIncrementText*/) { score_ = score; }
  int Score() const { return score_; }

 private:
  bool shown_ = true;
  int score_ = 0;
};

class SettingsUI {
 public:
  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  bool Shown() const { return shown_; }

 private:
  bool shown_ = true;
};

class LevelEndPopupUI {
 public:
  void ResetMultiplyAdvertUse() {}
  void ResetDistanceAndScoreTextInterpolateValues() {}
  void UpdateDistanceText(float distance, float recordDistance) {
    distance_ = distance;
    recordDistance_ = recordDistance;
  }
  void UpdateScoreText(int score, int recordScore) {
    score_ = score;
    recordScore_ = recordScore;
  }
  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  bool Shown() const { return shown_; }
  float Distance() const { return distance_; }
  float RecordDistance() const { return recordDistance_; }
  int Score() const { return score_; }
  int RecordScore() const { return recordScore_; }

 private:
  bool shown_ = false;
  float distance_ = 0, recordDistance_ = 0;
  int score_ = 0, recordScore_ = 0;
};

class LevelMainUI : public Component {
 public:
  CollectHud collectHud;
  ScoreHud scoreHud;
  SettingsUI settingsUI;
  LevelEndPopupUI levelEndPopup;

  void EnableGraphicRaycastMainCanvases() { raycast_ = true; }
  void DisableGraphicRaycastMainCanvases() { raycast_ = false; }
  bool GraphicRaycast() const { return raycast_; }

 private:
  bool raycast_ = true;
};

}  // namespace Korvane
