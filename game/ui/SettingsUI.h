// The settings screen: a gear button layer that opens a popup with the master, music and effects
// volume sliders and their percentages. Opening the popup pauses the game and closing it resumes
// it; a pause screen shown meanwhile leaves the game paused until the popup closes.
#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/BackStack.h"

namespace Korvane {

class Button;
class Canvas;
class Slider;
class SoundManager;
class Text;
class TouchReceiver;

class SettingsUI : public Component, public BackHandler {
 public:
  Korvane::SoundManager* soundManager = nullptr;
  Canvas* popupCanvas = nullptr;
  Slider* masterSlider = nullptr;
  Slider* musicSlider = nullptr;
  Slider* sfxSlider = nullptr;
  Text* masterPercentText = nullptr;
  Text* musicPercentText = nullptr;
  Text* sfxPercentText = nullptr;
  Button* settingsButton = nullptr;  // the gear
  Button* closeButton = nullptr;

  void OnCreate() override;
  void OnDisable() override;
  // Back closes the open popup.
  bool OnBack() override;
  // The screen's own layer (the gear).
  void Show();
  void Hide();
  bool Shown() const;
  void ShowSettings();
  void HideSettings();
  // Both layers exist and are shown.
  bool DisplayingSettings() const;
  void UpdateMasterText();
  void UpdateMusicText();
  void UpdateSfxText();
  TouchReceiver* GraphicRaycaster() const;

 private:
  void Bind();
  Canvas* canvas = nullptr;
};

}  // namespace Korvane
