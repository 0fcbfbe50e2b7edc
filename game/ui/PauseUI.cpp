#include "game/ui/PauseUI.h"

#include "engine/input/Input.h"
#include "engine/ui/BackStack.h"
#include "engine/scene/World.h"
#include "engine/ui/UiKit.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/SceneLoadManager.h"
#include "game/ui/SettingsUI.h"

namespace Korvane {

using Management::GameManager;

PauseUI* PauseUI::Build(World& world) {
  Canvas* canvas = UiKit::CreateCanvas(world, "PauseUI", 100);
  SceneObject& root = canvas->Object();
  Image* shade = UiKit::CreatePanel(root, "Shade", Color::Hex(0x1E2230, 0.72f), 0.f);
  UiKit::RectOf(*shade)->Stretch(0, 0, 0, 0);
  Text* title = UiKit::CreateLabel(root, "Title", "PAUSED", 120);
  UiKit::RectOf(*title)->Place({0.5f, 0.6f}, {0, 0}, {900, 180});
  Button* resume = UiKit::CreateButton(root, "Resume", "RESUME", UiKit::ButtonStyle::Primary, 64);
  UiKit::RectOf(*resume)->Place({0.5f, 0.42f}, {0, 0}, {520, 160});
  auto* pause = root.AddComponent<PauseUI>();
  resume->OnClick.Add([pause] { pause->Hide(); });
  canvas->Hide();
  return pause;
}

void PauseUI::OnCreate() { canvas = Object().GetComponent<Canvas>(); }

bool PauseUI::IsShown() const { return canvas && canvas->IsShown(); }

void PauseUI::OnApplicationPause(bool paused) {
  // Coming back does nothing: the screen stays until the player resumes.
  if (paused) PauseAndSave(true);
}

void PauseUI::OnUpdate() {
  if (savePending) {
    savePending = false;
    Save();
  }
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // The back key closes the newest popup before it pauses anything (on the menu, the newest is the
  // menu's own quit question).
  if (!IsShown() && BackStack::CloseTop()) return;
  // Only the road pauses on it.
  if (GetWorld().IsSceneLoaded(Management::SceneLoadManager::MAIN_MENU_SCENE) ||
      GetWorld().IsSceneLoaded(Management::SceneLoadManager::GARAGE_SCENE))
    return;
  if (IsShown())
    Hide();
  else
    PauseAndSave(false);
}

void PauseUI::PauseAndSave(bool saveNow) {
  // While an advert plays, going to the background neither pauses nor saves.
  if (!GameManager::AllowPause()) return;
  if (canvas) canvas->Show();
  GameManager::Pause();
  // Going to the background saves at once: the system may stop the process next. A pause by the
  // player saves on the next frame, so the panel shows on the frame the picture stops, not after the
  // disk has flushed.
  savePending = !saveNow;
  if (saveNow) Save();
}

void PauseUI::Save() {
  if (auto* info = GameManager::GlobalInfo()) info->SaveGameData();
}

bool PauseUI::SettingsPopupShowing() const {
  if (settingsUI) return settingsUI->DisplayingSettings();
  std::vector<SettingsUI*> screens;
  GetWorld().FindObjectsOfType(screens);
  for (const SettingsUI* s : screens)
    if (s->DisplayingSettings()) return true;
  return false;
}

void PauseUI::Hide() {
  if (!GameManager::IsPaused()) return;
  if (canvas) canvas->Hide();
  // With a settings popup open the game stays paused until the popup closes; without one it resumes.
  if (!SettingsPopupShowing()) GameManager::Play();
}

}  // namespace Korvane
