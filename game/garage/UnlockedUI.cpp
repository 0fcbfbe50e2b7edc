/*
 * Runs the prize screen in one of two modes. For cards, Show locks the buttons and starts the
 * intro, OnIntroEnded makes them tappable, and each slot's opened event counts down until the back
 * button appears. For a vehicle, the cards are switched off and the back button is there at once.
 */
#include "game/garage/UnlockedUI.h"

#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/UnlockSlot.h"

namespace Korvane {

void UnlockedUI::OnCreate() {
  canvas = Object().GetComponent<Canvas>();
  animator = Object().GetComponent<Animator>();
}

bool UnlockedUI::IsShown() const { return canvas && canvas->IsShown(); }

// Paired with OnDisable, so the slots hold this screen as a listener only while it is enabled.
void UnlockedUI::OnEnable() {
  for (UnlockSlot* s : Slots())
    if (s) s->OnUnlockSlotOpenedEvent.Add(this, &UnlockedUI::OnUnlockSlotOpenedEvent);
}

void UnlockedUI::OnDisable() {
  for (UnlockSlot* s : Slots())
    if (s) s->OnUnlockSlotOpenedEvent.Remove(this, &UnlockedUI::OnUnlockSlotOpenedEvent);
}

bool UnlockedUI::Invoke(const char* operation, int) {
  if (std::strcmp(operation, ON_INTRO_ENDED) != 0) return false;
  OnIntroEnded();
  return true;
}

void UnlockedUI::Show() {
  openedCounter = 3;
  reported_ = {};
  if (canvas) canvas->Show();
  if (shade) shade->SetEnabled(true);
  if (backButton) backButton->SetActive(false);
  if (titleText) titleText->SetText(CLOSED_TITLE);
  if (vehicleNameText) vehicleNameText->Object().SetActive(false);
  for (UnlockSlot* s : Slots())
    if (s) {
      s->Object().SetActive(true);
      if (Button* b = s->Button()) b->SetInteractable(false);  // until the cards have landed
    }
  if (animator) {
    // OnIntroEnded and Hide leave the animator disabled, so it is switched on again and put back
    // to its default pose before the intro flag is set.
    animator->SetEnabled(true);
    animator->ResetToDefaultPose();
    animator->SetBool(INTRO, true);
  } else {
    // With no animator nothing would signal the end of the intro, and the cards would stay
    // untappable.
    OnIntroEnded();
  }
}

// A null vehicle hides the name line; a vehicle without info shows it empty.
void UnlockedUI::ShowForVehicle(const GarageVehicle* vehicle) {
  if (canvas) canvas->Show();
  if (shade) shade->SetEnabled(false);
  if (backButton) backButton->SetActive(true);
  if (titleText) titleText->SetText(VEHICLE_TITLE);
  if (vehicleNameText) {
    vehicleNameText->SetText(vehicle && vehicle->Info() ? vehicle->Info()->DisplayName() : "");
    vehicleNameText->Object().SetActive(vehicle != nullptr);
  }
  for (UnlockSlot* s : Slots())
    if (s) s->Object().SetActive(false);
}

void UnlockedUI::OnIntroEnded() {
  if (animator && animator->Enabled()) animator->SetEnabled(false);
  for (UnlockSlot* s : Slots())
    if (s && s->Button()) s->Button()->SetInteractable(true);
}

void UnlockedUI::OnUnlockSlotOpenedEvent(UnlockSlot* slot) {
  const std::array<UnlockSlot*, 3> slots = Slots();
  for (size_t i = 0; i < slots.size(); ++i) {
    // A card reporting twice is skipped the second time: reveals of cards 1, 1, 2 and 3 take the
    // counter 3, 2, 2, 1, 0, and only the last one passes the check below.
    if (slots[i] != slot || reported_[i]) continue;
    reported_[i] = true;
    --openedCounter;
  }
  if (openedCounter > 0) return;
  if (backButton) backButton->SetActive(true);
  if (titleText) titleText->SetText(OPENED_TITLE);
}

// Locking the cards here clears their names, glow and reveal flag, so the next Show starts with
// closed cards.
void UnlockedUI::Hide() {
  if (canvas) canvas->Hide();
  if (animator) animator->SetEnabled(false);
  for (UnlockSlot* s : Slots())
    if (s) s->Lock();
}

}  // namespace Korvane
