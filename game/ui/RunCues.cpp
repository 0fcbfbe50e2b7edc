/*
 * Polls the level manager and the player's car on each update and steps through three stages:
 * waiting, counting during the begin delay, then GO before waiting again. The controls hint runs
 * beside them on its own clock, starting with a countdown and ageing only on the road outside it.
 * Whether the hint is used up is one static flag shared by all instances, so it outlives a scene
 * change.
 */
#include "game/ui/RunCues.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {
namespace {
bool& HintDone() {
  static bool done = false;
  return done;
}
}  // namespace

void RunCues::ResetHintForProcess() { HintDone() = false; }
bool RunCues::HintShownThisProcess() { return HintDone(); }

void RunCues::OnCreate() {
  if (cueText) cueText->Object().SetActive(false);
  SetHintAlpha(0);
}

void RunCues::ShowCue(const char* text, float pop, float alpha) {
  if (!cueText) return;
  cueText->Object().SetActive(alpha > 0);
  cueText->SetText(text);
  Color c = cueText->GetColor();
  c.a = alpha;
  cueText->SetColor(c);
  cueText->Object().SetLocalScale(Vector3(pop, pop, 1));
}

void RunCues::SetHintAlpha(float alpha) {
  if (hintText) {
    hintText->Object().SetActive(alpha > 0);
    Color c = hintText->GetColor();
    c.a = alpha;
    hintText->SetColor(c);
  }
  if (hintPanel) {
    hintPanel->Object().SetActive(alpha > 0);
    Color c = hintPanel->GetColor();
    c.a = 0.72f * alpha;
    hintPanel->SetColor(c);
  }
}

void RunCues::OnUpdate() {
  if (!levelManager) return;
  const float dt = Time::DeltaTime();
  const PlayerVehicle* player = levelManager->Player();
  const bool onRoad = player && player->IsActive() && !player->Crashed();
  const bool waiting = levelManager->InitializingLevel() && onRoad;
  const float delay = Management::LevelManager::BEGIN_LEVEL_DELAY;

  if (waiting && stage_ != Stage::Counting) {
    stage_ = Stage::Counting;
    t_ = 0;
    // A hint still running from an earlier countdown keeps its clock instead of starting over.
    if (!HintDone() && hintT_ < 0) hintT_ = 0;
  }
  if (stage_ == Stage::Counting) {
    if (!waiting) {
      // GO appears only if the car is still on the road; a crash during the countdown skips it.
      stage_ = onRoad ? Stage::Go : Stage::Waiting;
      t_ = 0;
    } else {
      t_ += dt;
      const float step = delay / 3.f;
      // With a delay of 3 s the step is 1 s, so t_ = 1.2 gives 3 - 1 = 2. The clamp keeps "1" up
      // if the delay overruns, where the count would reach 0.
      const int n = std::clamp(3 - static_cast<int>(t_ / step), 1, 3);
      static const char* const COUNT[] = {"", "1", "2", "3"};
      const float within = std::fmod(t_, step) / step;  // each number pops in and settles
      ShowCue(COUNT[n], 1.f + 0.35f * std::max(0.f, 1.f - within * 4.f), 1.f - 0.35f * within);
    }
  }
  if (stage_ == Stage::Go) {
    t_ += dt;
    const float k = std::min(1.f, t_ / GO_SECONDS);
    ShowCue("GO!", 1.f + 0.4f * k, 1.f - k * k);
    if (t_ >= GO_SECONDS) {
      stage_ = Stage::Waiting;
      ShowCue("", 1, 0);
    }
  }
  // Clears a number left on screen when the countdown ended off the road, since the GO stage that
  // normally hides the cue never ran.
  if (stage_ == Stage::Waiting && !waiting && cueText && cueText->Object().ActiveSelf() && !onRoad) ShowCue("", 1, 0);

  if (hintT_ >= 0) {
    // Counted only while driving, so the line stays up for the whole countdown and a little after.
    if (!waiting && onRoad) hintT_ += dt;
    const float left = HINT_DRIVE_SECONDS - hintT_;
    SetHintAlpha(std::clamp(left / HINT_FADE_SECONDS, 0.f, 1.f));
    // Leaving the road also uses up the hint, even if its time has not run out.
    if (left <= 0 || !onRoad) {
      SetHintAlpha(0);
      hintT_ = -1;
      HintDone() = true;
    }
  }
}

}  // namespace Korvane
