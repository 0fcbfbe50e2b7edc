// The level end results: the run's distance and score counting up beside their records, the rank
// badge the score earned, the run's cash and gold beside the same amounts multiplied, the running
// totals carried to the garage, a rewarded advert that multiplies the run's cash and gold once, and
// play again / back to the garage, each of which may first show a video advert every few level ends.
// While an advert this screen asked for is showing, its buttons (and the desktop key) do nothing.
#pragma once
#include <string>

#include "engine/platform/Adverts.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Button;
class Canvas;
class HintPulse;
class LevelMainUI;
class RankBadgeView;
class ScoreRankGroup;
class Task;
class Text;
class TextInterpolate;
class TouchReceiver;
namespace Management {
class LevelManager;
}

class LevelEndPopupUI : public Component, public AdvertListener {
 public:
  int multiplier = 2;
  int randomAdCount = 6;
  const ScoreRankGroup* scoreRankGroup = nullptr;
  Button* adButton = nullptr;
  HintPulse* adIconHintAnimator = nullptr;
  Text* cashMultiplierText = nullptr;
  Text* goldMultiplierText = nullptr;
  Text* attemptCashText = nullptr;
  Text* attemptGoldText = nullptr;
  Text* mulitipliedAttemptCashText = nullptr;
  Text* mulitipliedAttemptGoldText = nullptr;
  LevelMainUI* levelUI = nullptr;
  Management::LevelManager* levelManager = nullptr;
  TextInterpolate* totalCashText = nullptr;
  TextInterpolate* totalGoldText = nullptr;
  TextInterpolate* distanceText = nullptr;
  Text* recordDistanceText = nullptr;
  TextInterpolate* scoreText = nullptr;
  Text* recordScoreText = nullptr;
  RankBadgeView* rankImage = nullptr;
  Text* rankNameText = nullptr;
  Text* newRecordDistanceText = nullptr;  // shown when the run set the record
  Text* newRecordScoreText = nullptr;
  Button* playAgainButton = nullptr;
  Button* garageButton = nullptr;
  Task* runDistanceTask = nullptr;  // counts the run's distance in metres

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  // Called by the level run when the run ends, in this order.
  void ResetDistanceAndScoreTextInterpolateValues();
  void UpdateDistanceText(float distance, float recordDistance);  // kilometres
  void UpdateScoreText(int score, int recordScore);
  void Show();
  // On retry.
  void ResetMultiplyAdvertUse() { usedMultiplyAdvertOnAttempt = false; }
  void Hide();

  // The buttons.
  void ShowRewardAd();
  void PlayAdOrPlayAgain();
  void PlayAdOrBackToGarage();

  void UpdateTotalCashAndGoldText();
  void UpdateAttemptCashTexts();

  void OnAdvertError(const std::string& message) override;
  void OnAdvertFinish(const std::string& placement, ShowResult result) override;

  bool Shown() const;
  TouchReceiver* GraphicRaycaster() const;
  bool UsedMultiplyAdvertOnAttempt() const { return usedMultiplyAdvertOnAttempt; }
  // An advert this screen asked for is showing.
  bool AdvertShowing() const { return !pendingAdvert_.empty(); }
  // The rank the last shown run earned.
  const class ScoreRank* ShownRank() const { return shownRank_; }

 private:
  void PlayAdOr(bool backToGarage);
  void GoOn(bool backToGarage);
  long long CollectedSinceGarage() const;
  bool AdButtonShouldBeInteractable() const;
  void SetHint(bool on);

  bool usedMultiplyAdvertOnAttempt = false;
  bool onVideoCompleteBackToGarage = false;
  Canvas* canvas = nullptr;
  std::string pendingAdvert_;
  AdvertService* listening_ = nullptr;
  bool goingOn_ = false;  // play again or the garage was chosen; one choice per showing
  const class ScoreRank* shownRank_ = nullptr;
};

}  // namespace Korvane
