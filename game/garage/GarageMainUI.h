// The garage's main screen: the shown vehicle's name and the main buttons (customise, drive, tasks,
// unlock), the banking of what the last run brought home, the hand-overs to the repair screen, the
// customise screen and the unlock sequence (popup, door, prizes) and back, and the drive into the
// road. Touches on its canvas wait from the start of a fade-out to the end of a fade-in. The back key
// works like the customise screen's and the prize screen's own back buttons.
#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/BackStack.h"

namespace Korvane {

class Canvas;
class CustomiseUI;
class GarageVehicle;
class GarageCamera;
class GarageControls;
class GarageHud;
class GarageVehicle;
class ButtonSpriteMode;
class RepairCanvas;
class Task;
class TaskManager;
class TaskPopupUI;
class Text;
class TouchReceiver;
class UnlockManager;
class UnlockPopupUI;
class UnlockedUI;
class VehicleSelection;

class GarageMainUI : public Component, public BackHandler {
 public:
  GarageCamera* garageCamera = nullptr;
  Task* cashFromLevelTask = nullptr;
  Task* goldFromLevelTask = nullptr;
  GarageControls* controls = nullptr;
  VehicleSelection* vehicleSelection = nullptr;
  UnlockManager* unlockManager = nullptr;
  ButtonSpriteMode* customiseButton = nullptr;
  ButtonSpriteMode* levelButton = nullptr;
  ButtonSpriteMode* taskButton = nullptr;
  ButtonSpriteMode* unlockButton = nullptr;
  Text* selectedVehicleNameText = nullptr;
  GarageHud* hud = nullptr;
  TaskManager* taskManager = nullptr;
  TaskPopupUI* taskPopupUI = nullptr;
  RepairCanvas* repairCanvas = nullptr;
  CustomiseUI* customiseUI = nullptr;  // without one the customise button serves only to repair
  UnlockedUI* unlockedUI = nullptr;
  UnlockPopupUI* unlockPopupUI = nullptr;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnDestroy() override;

  void CollectLastLevelCash();
  void CheckMainButtonStates();
  void SetSelectedVehicleText();
  void OnCustomiseButtonClick();
  void OnTaskButtonClick();
  void OnCustomiseModeBackButtonClick();
  void OnUnlockButtonClick();
  // Pay for the door with one option into the prize screen's slots; only a paid unlock hides the
  // main screens and hands the touch input to the sequence.
  bool TryUnlockGarageWithCash();
  bool TryUnlockGarageWithGold();
  void OnUnlockBackButtonClicked();
  bool Customising() const { return customising_; }
  // The back key leaves the customise screen, and collects the prizes once the back button shows.
  bool OnBack() override;
  // Starts the game scene through the loader, unless a load runs or the shown car is not owned.
  void LoadGameScene();

  // What banking took in, for the sim's summary.
  int BankedCash() const { return bankedCash_; }
  int BankedGold() const { return bankedGold_; }
  int DrivesStarted() const { return drivesStarted_; }

 private:
  void GameManager_OnPlayPauseEvent(bool play);
  void ScreenFade_OnCompleteFadeIn();
  void ScreenFade_OnBeginFadeOut();
  void VehicleSelection_OnVehicleSelected();
  void UnlockManager_OnOpenGarageComplete(GarageVehicle* vehicle);
  void UnlockManager_OnCloseGarageComplete(GarageVehicle* vehicle);
  void AfterUnlockPaid();
  bool ShownVehicleOwned() const;
  bool ShownVehicleDamaged() const;

  Canvas* canvas = nullptr;
  TouchReceiver* graphicRaycaster = nullptr;
  int playPauseListener_ = -1;
  int bankedCash_ = 0, bankedGold_ = 0;
  int drivesStarted_ = 0;
  bool customising_ = false;
};

}  // namespace Korvane
