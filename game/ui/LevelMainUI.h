// The holder of the level's interface: the collect HUD, the score HUD, the settings screen and the
// level end popup. It blocks touches while the screen fades: a fade out takes the settings screen's
// and the popup's touches away, and only the end of a fade in gives the settings screen its touches
// back (the popup gets its own when it shows).
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class CollectHud;
class LevelEndPopupUI;
class RunCues;
class ScoreHud;
class ScreenFade;
class SettingsUI;

class LevelMainUI : public Component {
 public:
  Korvane::CollectHud* collectHud = nullptr;
  Korvane::ScoreHud* scoreHud = nullptr;
  Korvane::SettingsUI* settingsUI = nullptr;
  Korvane::LevelEndPopupUI* levelEndPopup = nullptr;
  RunCues* runCues = nullptr;  // the start countdown and the first-run hint

  Korvane::CollectHud* CollectHud() const { return collectHud; }
  Korvane::ScoreHud* ScoreHud() const { return scoreHud; }
  Korvane::SettingsUI* SettingsUI() const { return settingsUI; }
  Korvane::LevelEndPopupUI* LevelEndPopup() const { return levelEndPopup; }

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDestroy() override;

  void EnableGraphicRaycastMainCanvases();
  void DisableGraphicRaycastMainCanvases();
  // Whether the settings screen takes touches.
  bool GraphicRaycast() const;

  // The screen fade's events.
  void OnCompleteFadeIn();
  void OnBeginFadeOut();

 private:
  Korvane::ScreenFade* fade_ = nullptr;
};

}  // namespace Korvane
