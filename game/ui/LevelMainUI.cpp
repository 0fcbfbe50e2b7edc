/*
 * Switches touch input of the level's screens on and off in step with the screen fade. It
 * subscribes to the fade at creation and unsubscribes on destruction. Touches start disabled and
 * come back when a fade in completes, or in OnStart when no fade is to be expected.
 */
#include "game/ui/LevelMainUI.h"

#include "engine/ui/Canvas.h"
#include "game/services/GameManager.h"
#include "game/services/SceneLoadManager.h"
#include "game/fx/ScreenFade.h"
#include "game/ui/LevelEndPopupUI.h"
#include "game/ui/SettingsUI.h"

namespace Korvane {

void LevelMainUI::OnCreate() {
  Management::SceneLoadManager* loader = Management::GameManager::SceneLoadManager();
  fade_ = loader ? loader->ScreenFade() : nullptr;
  if (fade_) {
    fade_->OnCompleteFadeInEvent.Add(this, &LevelMainUI::OnCompleteFadeIn);
    fade_->OnBeginFadeOutEvent.Add(this, &LevelMainUI::OnBeginFadeOut);
  }
}

// Removes both handlers from the same fade they were added to, so it cannot call into a destroyed
// object.
void LevelMainUI::OnDestroy() {
  if (!fade_) return;
  fade_->OnCompleteFadeInEvent.Remove(this, &LevelMainUI::OnCompleteFadeIn);
  fade_->OnBeginFadeOutEvent.Remove(this, &LevelMainUI::OnBeginFadeOut);
  fade_ = nullptr;
}

// Until the first fade in has completed, the settings screen takes no touches.
void LevelMainUI::OnEnable() { DisableGraphicRaycastMainCanvases(); }

void LevelMainUI::OnStart() {
  // A scene that came in without a fade (started directly, no scene change running) has no fade in to
  // wait for.
  Management::SceneLoadManager* loader = Management::GameManager::SceneLoadManager();
  // Both tests are needed: a scene change may still be loading before its fade has begun, and
  // enabling touches then would be too early.
  if ((!loader || !loader->Loading()) && (!fade_ || !fade_->Fading())) EnableGraphicRaycastMainCanvases();
}

void LevelMainUI::OnCompleteFadeIn() { EnableGraphicRaycastMainCanvases(); }

void LevelMainUI::OnBeginFadeOut() {
  DisableGraphicRaycastMainCanvases();
  if (levelEndPopup)
    if (TouchReceiver* r = levelEndPopup->GraphicRaycaster()) r->SetEnabled(false);
}

void LevelMainUI::EnableGraphicRaycastMainCanvases() {
  if (settingsUI)
    if (TouchReceiver* r = settingsUI->GraphicRaycaster()) r->SetEnabled(true);
}

void LevelMainUI::DisableGraphicRaycastMainCanvases() {
  if (settingsUI)
    if (TouchReceiver* r = settingsUI->GraphicRaycaster()) r->SetEnabled(false);
}

bool LevelMainUI::GraphicRaycast() const {
  const TouchReceiver* r = settingsUI ? settingsUI->GraphicRaycaster() : nullptr;
  // Without a settings screen or its receiver the answer is false.
  return r && r->Enabled();
}

}  // namespace Korvane
