// What a newcomer needs around the start of an attempt: a countdown (3, 2, 1, GO!) through the
// level's begin delay, so the still car reads as "about to start" rather than stuck, and on the first
// attempt of the process a short line on the controls. The save format has no field for "seen
// before", so the hint is kept for the process.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Image;
class Text;
namespace Management {
class LevelManager;
}

class RunCues : public Component {
 public:
  static constexpr float GO_SECONDS = 0.8f;
  static constexpr float HINT_DRIVE_SECONDS = 5.f;  // the hint stays this long into the drive
  static constexpr float HINT_FADE_SECONDS = 0.6f;

  Management::LevelManager* levelManager = nullptr;
  Text* cueText = nullptr;
  Text* hintText = nullptr;
  Image* hintPanel = nullptr;

  void OnCreate() override;
  void OnUpdate() override;

  // The hint shows once per process; tests start a fresh one.
  static void ResetHintForProcess();
  static bool HintShownThisProcess();

 private:
  void ShowCue(const char* text, float pop, float alpha);
  void SetHintAlpha(float alpha);

  enum class Stage { Waiting, Counting, Go } stage_ = Stage::Waiting;
  float t_ = 0;
  float hintT_ = -1;  // seconds the hint has been up; negative when not shown
};

}  // namespace Korvane
