// The repair screen: the shown vehicle's repair price in cash and in gold, a free repair for watching
// a rewarded advert, and a way out. A paid or free repair hides it and gives the turntable back.
#pragma once
#include <string>

#include "engine/platform/Adverts.h"
#include "engine/scene/Component.h"
#include "engine/ui/BackStack.h"

namespace Korvane {

class Button;
class Canvas;
class GarageControls;
class Text;
class TouchReceiver;
class VehicleSelection;

class RepairCanvas : public Component, public AdvertListener, public BackHandler {
 public:
  static constexpr const char* FREE_REPAIR_REWARD_ID = "repairKitReward";

  VehicleSelection* vehicleSelection = nullptr;
  GarageControls* garageControls = nullptr;
  Text* cashCostText = nullptr;
  Text* goldCostText = nullptr;
  Button* cashRepairButton = nullptr;
  Button* goldRepairButton = nullptr;
  Button* freeRepairButton = nullptr;

  TouchReceiver* GraphicRaycaster() const { return graphicRaycaster; }
  bool IsShown() const;
  // A free-repair advert this screen asked for and that has not ended yet.
  bool AdvertPending() const { return advertPending_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  void Show();
  void Hide();
  // The close button and the back key: hide and give the turntable back.
  void Close();
  bool OnBack() override;
  void ShowFreeRepairRewardAd();

  void OnAdvertStart(const std::string& placement) override;
  void OnAdvertError(const std::string& message) override;
  void OnAdvertFinish(const std::string& placement, ShowResult result) override;

 private:
  bool SelectedDamaged() const;
  bool FreeRepairReady() const;
  void EndAdvert();
  void SelectionRepaired();

  Canvas* canvas = nullptr;
  TouchReceiver* graphicRaycaster = nullptr;
  AdvertService* listeningTo_ = nullptr;
  bool advertPending_ = false;
  bool pauseForbidden_ = false;
};

}  // namespace Korvane
