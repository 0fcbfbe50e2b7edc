// The screen behind the open garage door: three closed prize cards that fly in (the intro) and are
// revealed one by one by tapping, and the back button once every card has been opened; or, when the
// door gave a whole vehicle, just the back button under the car.
#pragma once
#include <array>

#include "engine/scene/Component.h"

namespace Korvane {

class Animator;
class Canvas;
class GarageVehicle;
class Image;
class Text;
class UnlockSlot;

class UnlockedUI : public Component {
 public:
  static constexpr const char* INTRO = "Intro";
  static constexpr const char* ON_INTRO_ENDED = "OnIntroEnded";
  static constexpr const char* CLOSED_TITLE = "TAP TO REVEAL";
  static constexpr const char* OPENED_TITLE = "YOUR PRIZES";
  static constexpr const char* VEHICLE_TITLE = "NEW CAR!";

  UnlockSlot* slot1 = nullptr;
  UnlockSlot* slot2 = nullptr;
  UnlockSlot* slot3 = nullptr;
  SceneObject* backButton = nullptr;
  // The headline ("TAP TO REVEAL", then "YOUR PRIZES", or "NEW CAR!") and the won car's name.
  Text* titleText = nullptr;
  Text* vehicleNameText = nullptr;
  // Dims the garage behind the cards; a won car is shown in full light.
  Image* shade = nullptr;

  UnlockSlot* UnlockSlot1() const { return slot1; }
  UnlockSlot* UnlockSlot2() const { return slot2; }
  UnlockSlot* UnlockSlot3() const { return slot3; }
  std::array<UnlockSlot*, 3> Slots() const { return {slot1, slot2, slot3}; }
  int OpenedCounter() const { return openedCounter; }
  bool IsShown() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  bool Invoke(const char* operation, int argument) override;

  void Show();
  void ShowForVehicle(const GarageVehicle* vehicle = nullptr);
  void Hide();
  // Called by the intro animation when the cards have landed: they take taps from now on.
  void OnIntroEnded();
  void OnUnlockSlotOpenedEvent(UnlockSlot* slot);

 private:
  Canvas* canvas = nullptr;
  Animator* animator = nullptr;
  int openedCounter = 3;
  std::array<bool, 3> reported_{};  // each card counts once per Show
};

}  // namespace Korvane
