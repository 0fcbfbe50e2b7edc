// The garage's task popup: the three active tasks, each with its text, reward, progress bar and
// percentage, and the button that collects the rewards of completed ones.
#pragma once
#include <array>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/BackStack.h"
#include "engine/ui/Sprite.h"

namespace Korvane {

class Button;
class Canvas;
class Image;
class Task;
class TaskManager;
class Text;

// One row of the popup.
class TaskDisplay : public Component {
 public:
  Text* descriptionText = nullptr;
  Text* rewardCountText = nullptr;
  Text* progressText = nullptr;
  Image* rewardIcon = nullptr;
  Image* progressBar = nullptr;  // filled from the left as far as the task has come
  SpritePtr cashIcon, goldIcon;
  Color cashIconColor = Color::White(), goldIconColor = Color::White();

  void DisplayTask(const Task* task);
};

class TaskPopupUI : public Component, public BackHandler {
 public:
  TaskManager* taskManager = nullptr;
  std::array<TaskDisplay*, 3> taskDisplays{};
  // Live only while a task is complete, so the button never promises a payout that is not there.
  Button* collectButton = nullptr;

  void OnCreate() override;
  void OnDisable() override;
  bool OnBack() override;
  void Show();
  void Hide();
  bool IsShown() const;
  // Pays the completed tasks (gold, then cash), refills their slots and redraws; nothing when none is
  // complete. Saved at once.
  void CollectTaskRewards();
  // Rewards paid so far, for the sim's summary.
  int CollectedCash() const { return collectedCash_; }
  int CollectedGold() const { return collectedGold_; }

 private:
  void Redisplay();
  Canvas* canvas = nullptr;
  int collectedCash_ = 0, collectedGold_ = 0;
};

}  // namespace Korvane
