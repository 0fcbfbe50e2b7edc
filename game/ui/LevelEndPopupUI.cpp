/*
 * Runs the results screen from the end of a run to the choice of what comes next. The level run
 * fills in the texts and calls Show, after which OnUpdate keeps the reward button in step with the
 * adverts. Both ways of leaving pass through PlayAdOr, which either goes on at once or starts a
 * video and leaves the rest to the advert callbacks. The name in pendingAdvert_ ties a callback to
 * the request made here and blocks the buttons meanwhile, while goingOn_ stops a second choice.
 * Pausing is forbidden while an advert is pending and allowed again once it ends or fails.
 */
#include "game/ui/LevelEndPopupUI.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/services/AdvertManager.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/flow/LevelManager.h"
#include "game/services/SceneLoadManager.h"
#include "game/progression/ScoreRankGroup.h"
#include "game/progression/Task.h"
#include "game/savedata/GameData.h"
#include "game/ui/CollectHud.h"
#include "game/ui/HintPulse.h"
#include "game/ui/LevelMainUI.h"
#include "game/ui/RankBadgeView.h"
#include "game/ui/TextInterpolate.h"

namespace Korvane {

using Management::AdvertManager;
using Management::GameManager;

namespace {
void SetThousands(Text* text, long long value) {
  if (!text) return;
  char buf[40];
  Format::Thousands(buf, sizeof buf, value);
  text->SetText(buf);
}

// A record tag is its text on a coloured plate: the plate (the text's parent) shows or hides both.
void ShowTag(Text* text, bool show) {
  if (!text) return;
  SceneObject* plate = text->Object().Parent();
  (plate ? *plate : text->Object()).SetActive(show);
}

// Amounts are added and multiplied in 64 bits and narrowed here: 2000000000 doubled is 4000000000,
// which becomes INT_MAX, and a negative amount becomes 0.
int ClampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, INT_MAX)); }
}  // namespace

void LevelEndPopupUI::OnCreate() {
  canvas = Object().GetComponent<Canvas>();
  pendingAdvert_.reserve(32);  // room for a placement's name: asking for the advert allocates nothing
  if (adButton) adButton->OnClick.Add([this] { ShowRewardAd(); });
  if (playAgainButton) playAgainButton->OnClick.Add([this] { PlayAdOrPlayAgain(); });
  if (garageButton) garageButton->OnClick.Add([this] { PlayAdOrBackToGarage(); });
}

void LevelEndPopupUI::OnEnable() {
  listening_ = AdvertManager::Service();
  if (listening_) listening_->AddListener(this);
}

void LevelEndPopupUI::OnDisable() {
  // The pointer kept since OnEnable is used only if it is still the current service, so a service
  // replaced in between is not called.
  if (listening_ && listening_ == AdvertManager::Service()) listening_->RemoveListener(this);
  listening_ = nullptr;
}

bool LevelEndPopupUI::Shown() const { return canvas && canvas->IsShown(); }

TouchReceiver* LevelEndPopupUI::GraphicRaycaster() const { return canvas ? canvas->Receiver() : nullptr; }

// Puts both texts at zero first, so that the counting started by the two updates below does not
// begin at the previous run's figures.
void LevelEndPopupUI::ResetDistanceAndScoreTextInterpolateValues() {
  if (distanceText) distanceText->UpdateText(0.f);
  if (scoreText) scoreText->UpdateText(0);
}

void LevelEndPopupUI::UpdateDistanceText(float distance, float recordDistance) {
  if (distanceText) distanceText->InterpolateText(distance);
  if (recordDistanceText) {
    char buf[48];
    int n = Format::OneDecimal(buf, sizeof buf, recordDistance);
    // n is the length already written, so the unit is appended right after the number and only the
    // rest of the buffer is offered.
    std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), " km");
    recordDistanceText->SetText(buf);
  }
  // Equality counts, so the tag also shows when the record passed in is already this run's
  // distance. The test against 0 keeps a run that went nowhere from matching an empty record.
  ShowTag(newRecordDistanceText, distance > 0 && distance >= recordDistance);
  // A completed or inactive task is left alone. Kilometres become whole metres, so 1.5 sets 1500.
  if (runDistanceTask && runDistanceTask->IsActive() && !runDistanceTask->Complete())
    runDistanceTask->SetAmount(ClampInt(static_cast<long long>(distance * 1000.f)));
}

void LevelEndPopupUI::UpdateScoreText(int score, int recordScore) {
  if (scoreText) scoreText->InterpolateText(score);
  SetThousands(recordScoreText, recordScore);
  ShowTag(newRecordScoreText, score > 0 && score >= recordScore);
}

long long LevelEndPopupUI::CollectedSinceGarage() const {
  const Management::GlobalGameInfo* info = GameManager::GlobalInfo();
  return info ? static_cast<long long>(info->lastLevelCollectedCash) + info->lastLevelCollectedGold : 0;
}

void LevelEndPopupUI::SetHint(bool on) {
  if (!adIconHintAnimator) return;
  if (!on) adIconHintAnimator->ResetPose();
  adIconHintAnimator->SetEnabled(on);
}

void LevelEndPopupUI::Show() {
  const long long collected = levelManager ? static_cast<long long>(levelManager->attemptCash) + levelManager->attemptGold : 0;
  // Only a starting state: while the screen is shown, OnUpdate also requires a ready advert and a
  // reward not yet used.
  if (adButton) adButton->SetInteractable(collected != 0);
  SetHint(collected != 0);
  UpdateAttemptCashTexts();
  UpdateTotalCashAndGoldText();
  const int score = levelManager ? levelManager->attemptScore : 0;
  shownRank_ = scoreRankGroup ? scoreRankGroup->RankOfScore(score) : nullptr;
  if (rankImage) rankImage->SetRank(shownRank_);
  if (rankNameText && shownRank_) rankNameText->SetText(shownRank_->name);
  // The garage is offered once a garage scene is part of the build, so the button is never a dead end.
  if (garageButton && ObjectPtr())
    garageButton->SetInteractable(GetWorld().IsSceneInBuild(Management::SceneLoadManager::GARAGE_SCENE));
  // GoOn sets this flag and only this line clears it; without it the buttons would stay dead after
  // the first choice.
  goingOn_ = false;
  if (canvas) canvas->Show();
  if (TouchReceiver* receiver = GraphicRaycaster()) receiver->SetEnabled(true);
}

void LevelEndPopupUI::Hide() {
  SetHint(false);
  if (canvas) canvas->Hide();
}

void LevelEndPopupUI::UpdateAttemptCashTexts() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "x%d", multiplier);
  if (cashMultiplierText) cashMultiplierText->SetText(buf);
  if (goldMultiplierText) goldMultiplierText->SetText(buf);
  const long long cash = levelManager ? levelManager->attemptCash : 0;
  const long long gold = levelManager ? levelManager->attemptGold : 0;
  SetThousands(attemptCashText, cash);
  SetThousands(attemptGoldText, gold);
  // The factors are 64-bit, so the product is shown unclamped: 1500 with a multiplier of 2 gives
  // 3000.
  SetThousands(mulitipliedAttemptCashText, cash * multiplier);
  SetThousands(mulitipliedAttemptGoldText, gold * multiplier);
}

// Adds the run's amounts to those carried from earlier runs, so it must be called again whenever
// the attempt amounts change.
void LevelEndPopupUI::UpdateTotalCashAndGoldText() {
  const Management::GlobalGameInfo* info = GameManager::GlobalInfo();
  const long long lastCash = info ? info->lastLevelCollectedCash : 0;
  const long long lastGold = info ? info->lastLevelCollectedGold : 0;
  if (totalCashText) totalCashText->InterpolateText(ClampInt(lastCash + (levelManager ? levelManager->attemptCash : 0)));
  if (totalGoldText) totalGoldText->InterpolateText(ClampInt(lastGold + (levelManager ? levelManager->attemptGold : 0)));
}

bool LevelEndPopupUI::AdButtonShouldBeInteractable() const {
  const long long collected = levelManager ? static_cast<long long>(levelManager->attemptCash) + levelManager->attemptGold : 0;
  return !usedMultiplyAdvertOnAttempt && collected > 0 && !AdvertShowing() &&
         AdvertManager::IsReady(AdvertManager::MULTIPLY_COLLECTION_REWARD_ID);
}

void LevelEndPopupUI::OnUpdate() {
  if (!Shown()) return;
  const bool interactable = AdButtonShouldBeInteractable();
  if (adButton) adButton->SetInteractable(interactable);
  if (adIconHintAnimator) {
    // The hint is switched only when its state differs from the button's, so it is not reset on
    // each frame.
    if (interactable && !adIconHintAnimator->Enabled())
      SetHint(true);
    else if (!interactable && adIconHintAnimator->Enabled())
      SetHint(false);
  }
  if (Input::GetKeyDown(KeyCode::R)) PlayAdOrPlayAgain();
}

void LevelEndPopupUI::ShowRewardAd() {
  if (AdvertShowing() || goingOn_ || !AdButtonShouldBeInteractable()) return;
  GameManager::SetAllowPause(false);
  // Stored before the request, so that a result reported from inside Show would still be
  // recognised as this screen's.
  pendingAdvert_ = AdvertManager::MULTIPLY_COLLECTION_REWARD_ID;
  if (!AdvertManager::Show(pendingAdvert_)) {
    pendingAdvert_.clear();
    GameManager::SetAllowPause(true);
  }
}

void LevelEndPopupUI::PlayAdOrPlayAgain() { PlayAdOr(false); }
void LevelEndPopupUI::PlayAdOrBackToGarage() {
  if (garageButton && !garageButton->Interactable()) return;
  PlayAdOr(true);
}

void LevelEndPopupUI::PlayAdOr(bool backToGarage) {
  // While an advert of this screen plays, a retry would carry the run's cash away and the advert's
  // end would then act on the next run.
  if (AdvertShowing() || goingOn_ || !Shown()) return;
  // Kept in a member because a video ends in a later callback, which has to know which way the
  // player chose.
  onVideoCompleteBackToGarage = backToGarage;
  Management::GlobalGameInfo* info = GameManager::GlobalInfo();
  const long long collected = CollectedSinceGarage() +
                              (levelManager ? static_cast<long long>(levelManager->attemptCash) + levelManager->attemptGold : 0);
  // With randomAdCount at 6 and the counter at 1 after a video, five choices raise it to 6 and the
  // sixth asks for a video. A run whose reward was used is spared it.
  if (info && collected > 0 && !usedMultiplyAdvertOnAttempt && info->backToGarageAdCounter >= randomAdCount &&
      AdvertManager::IsReady(AdvertManager::VIDEO_ID)) {
    GameManager::SetAllowPause(false);
    pendingAdvert_ = AdvertManager::VIDEO_ID;
    // On success the advert callbacks finish the choice. On failure the code falls through and
    // goes on without a video, as if none had been due.
    if (AdvertManager::Show(pendingAdvert_)) return;
    pendingAdvert_.clear();
    GameManager::SetAllowPause(true);
  }
  if (info) ++info->backToGarageAdCounter;
  GoOn(backToGarage);
}

void LevelEndPopupUI::GoOn(bool backToGarage) {
  goingOn_ = true;
  if (!levelManager) return;
  if (backToGarage)
    levelManager->BackToGarage();
  else
    levelManager->RetryLevel();
}

void LevelEndPopupUI::OnAdvertFinish(const std::string& placement, ShowResult result) {
  // Only the adverts this screen asked for; the repair screen's are its own.
  if (pendingAdvert_.empty() || placement != pendingAdvert_) return;
  pendingAdvert_.clear();
  Management::GlobalGameInfo* info = GameManager::GlobalInfo();
  if (placement == AdvertManager::MULTIPLY_COLLECTION_REWARD_ID) {
    // A reward advert that was not finished changes no amounts and leaves the offer open, since
    // the used flag stays false.
    if (result == ShowResult::Finished && levelManager) {
      // The attempt amounts themselves are multiplied, so 300 cash becomes 600 for whatever reads
      // them next. The used flag then prevents a second multiplication until
      // ResetMultiplyAdvertUse.
      levelManager->attemptCash = ClampInt(static_cast<long long>(levelManager->attemptCash) * multiplier);
      levelManager->attemptGold = ClampInt(static_cast<long long>(levelManager->attemptGold) * multiplier);
      if (levelUI && levelUI->collectHud) {
        levelUI->collectHud->CollectedCashText().InterpolateText(levelManager->attemptCash);
        levelUI->collectHud->CollectedGoldText().InterpolateText(levelManager->attemptGold);
      }
      usedMultiplyAdvertOnAttempt = true;
      if (info) info->backToGarageAdCounter = 1;
      UpdateTotalCashAndGoldText();
    }
  } else if (placement == AdvertManager::VIDEO_ID) {
    // Unlike the reward, the video's result is not examined: the counter restarts and the player's
    // choice is carried out either way.
    if (info) info->backToGarageAdCounter = 1;
    GoOn(onVideoCompleteBackToGarage);
  }
  GameManager::SetAllowPause(true);
}

void LevelEndPopupUI::OnAdvertError(const std::string& message) {
  // An error names no placement, so a pending request is the only sign that it concerns this
  // screen.
  if (pendingAdvert_.empty()) return;
  GameManager::SetAllowPause(true);
  Log::Warning("Advert: " + message);
  // Has to be read before the name is cleared on the next line.
  const bool wasVideo = pendingAdvert_ == AdvertManager::VIDEO_ID;
  pendingAdvert_.clear();
  // A video that cannot play must not keep the player on the results, offered again at each press:
  // go on as after a skipped one.
  if (!wasVideo) return;
  if (Management::GlobalGameInfo* info = GameManager::GlobalInfo()) info->backToGarageAdCounter = 1;
  GoOn(onVideoCompleteBackToGarage);
}

}  // namespace Korvane
