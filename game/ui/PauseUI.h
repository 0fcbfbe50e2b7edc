// The pause screen: shown when the application goes to the background (or the window closes), it pauses
// the game and saves it, and offers to resume. Escape on desktop does the same.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Canvas;
class SettingsUI;
class World;

class PauseUI : public Component {
 public:
  // The screen's canvas with its panel, title and resume button, hidden until a pause.
  static PauseUI* Build(World& world);

  void OnCreate() override;
  void OnUpdate() override;
  void OnApplicationPause(bool paused) override;
  // Bound to the resume button: only while the game is paused.
  void Hide();
  bool IsShown() const;

  // The settings screen whose popup holds the game paused; when not set, any settings screen of the
  // loaded scenes (the pause screen outlives them).
  SettingsUI* settingsUI = nullptr;

 private:
  void PauseAndSave(bool saveNow);
  void Save();
  bool SettingsPopupShowing() const;
  Canvas* canvas = nullptr;
  bool savePending = false;
};

}  // namespace Korvane
