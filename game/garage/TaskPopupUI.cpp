/*
 * Draws the active tasks and pays out the completed ones. Row i shows the task manager's active
 * task i, and Redisplay refreshes the rows and the collect button together. It runs when the popup
 * is shown and after a payout, not on every frame.
 */
#include "game/garage/TaskPopupUI.h"

#include <algorithm>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/Task.h"
#include "game/progression/TaskManager.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"

namespace Korvane {

void TaskDisplay::DisplayTask(const Task* task) {
  const TaskVariant* v = task ? task->GetActiveVariant() : nullptr;
  if (!v) {
    // An empty slot: a row with nothing to show.
    if (descriptionText) descriptionText->SetText("");
    if (rewardCountText) rewardCountText->SetText("");
    if (progressText) progressText->SetText("");
    if (rewardIcon) rewardIcon->SetEnabled(false);
    if (progressBar) progressBar->SetFillAmount(0.f);
    return;
  }
  // Rows are reused, so an icon switched off for an empty slot has to come back on.
  if (rewardIcon) rewardIcon->SetEnabled(true);
  if (descriptionText) descriptionText->SetText(v->Description());
  if (rewardIcon) {
    const bool gold = v->RewardType() == PayType::Gold;
    rewardIcon->SetSprite(gold ? goldIcon : cashIcon);
    rewardIcon->SetColor(gold ? goldIconColor : cashIconColor);
  }
  if (rewardCountText) rewardCountText->SetText("+" + std::to_string(v->RewardValue()));
  const float progress = task->Progress();
  // The cast cuts off the fraction: a progress of 0.876 reads "87%", and 0.996 still reads "99%"
  // rather than claiming completion.
  if (progressText) progressText->SetText(std::to_string(static_cast<int>(progress * 100.f)) + "%");
  if (progressBar) progressBar->SetFillAmount(std::clamp(progress, 0.f, 1.f));
}

void TaskPopupUI::OnCreate() { canvas = Object().GetComponent<Canvas>(); }

bool TaskPopupUI::IsShown() const { return canvas && canvas->IsShown(); }

// Without a task manager each row is drawn as an empty slot and the button is disabled.
void TaskPopupUI::Redisplay() {
  for (size_t i = 0; i < taskDisplays.size(); ++i)
    if (taskDisplays[i])
      taskDisplays[i]->DisplayTask(taskManager ? taskManager->GetActiveTask(static_cast<int>(i)) : nullptr);
  if (collectButton) collectButton->SetInteractable(taskManager && taskManager->AnyTaskComplete());
}

// Covers a popup disabled without Hide, which would otherwise stay on the back stack.
void TaskPopupUI::OnDisable() { BackStack::Remove(this); }

bool TaskPopupUI::OnBack() {
  Hide();
  return true;
}

void TaskPopupUI::Show() {
  if (canvas) canvas->Show();
  BackStack::Push(this);
  Redisplay();
}

void TaskPopupUI::Hide() {
  if (canvas) canvas->Hide();
  BackStack::Remove(this);
}

void TaskPopupUI::CollectTaskRewards() {
  int cash = 0, gold = 0;
  // Stops before anything is paid, saved or redrawn when there is nothing to collect.
  if (!taskManager || !taskManager->GetCompletedTaskRewards(cash, gold)) return;
  auto* global = Management::GameManager::GlobalInfo();
  if (Data::GameData* data = global ? global->GameData() : nullptr) {
    if (gold > 0) data->SetGold(data->Gold() + gold);
    if (cash > 0) data->SetMoney(data->Money() + cash);
    // Paid out and refilled: kept at once, so a crash cannot pay the same tasks twice.
    global->SaveGameData();
  }
  collectedCash_ += cash;
  collectedGold_ += gold;
  // Drawn last, so the rows show the refilled slots and the button reflects what is still
  // complete.
  Redisplay();
}

}  // namespace Korvane
