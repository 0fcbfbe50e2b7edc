/*
 * Shows the two unlock offers and registers the popup for the back action while it is open. Prices
 * are written once, but each Show asks the manager again which option can be used, because
 * balances and remaining prizes change between openings.
 */
#include "game/garage/UnlockPopupUI.h"

#include "engine/core/Format.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BackStack.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/garage/UnlockManager.h"
#include "game/garage/UnlockOption.h"

namespace Korvane {

void UnlockPopupUI::OnCreate() { canvas = Object().GetComponent<Canvas>(); }

// The prices are written once, when the popup is first enabled or shown.
void UnlockPopupUI::OnEnable() { WriteCosts(); }

void UnlockPopupUI::WriteCosts() {
  // Without a manager the flag stays false, so a later Show can still write the prices once one is
  // set.
  if (costsWritten_ || !unlockManager) return;
  costsWritten_ = true;
  if (cashUnlockCostText && unlockManager->CashOption())
    cashUnlockCostText->SetText(Format::Thousands(unlockManager->CashOption()->UnlockCost()));
  if (goldUnlockCostText && unlockManager->GoldOption())
    goldUnlockCostText->SetText(Format::Thousands(unlockManager->GoldOption()->UnlockCost()));
}

bool UnlockPopupUI::IsShown() const { return canvas && canvas->IsShown(); }

void UnlockPopupUI::Show() {
  WriteCosts();
  if (cashUnlockButton) cashUnlockButton->SetInteractable(unlockManager && unlockManager->CanUnlockWithCashOption());
  if (goldUnlockButton) goldUnlockButton->SetInteractable(unlockManager && unlockManager->CanUnlockWithGoldOption());
  if (canvas) canvas->Show();
  BackStack::Push(this);
}

void UnlockPopupUI::Hide() {
  if (canvas) canvas->Hide();
  BackStack::Remove(this);
}

bool UnlockPopupUI::OnBack() {
  Hide();
  return true;
}

// Disabling can happen without Hide, and the stack must not keep a handler that is no longer
// active.
void UnlockPopupUI::OnDisable() { BackStack::Remove(this); }

}  // namespace Korvane
