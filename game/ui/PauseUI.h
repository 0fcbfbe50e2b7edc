// The pause screen: shown when the application goes to the background (or the window closes), it pauses
// the game and saves it, and offers to resume. Escape on desktop does the same.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Canvas;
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

  // Whether a settings popup holds the game paused; none exists in this build.
  bool (*settingsPopupShowing)() = nullptr;

 private:
  void PauseAndSave(bool saveNow);
  void Save();
  Canvas* canvas = nullptr;
  bool savePending = false;
};

}  // namespace Korvane
