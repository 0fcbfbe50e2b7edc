// Switches between the main menu, garage and game scenes behind the one screen fade: fade out, the
// loading screen with its spinning icon, the other content scenes unloaded, the target loaded on top
// of the persistent scene, the bend keywords set, the target's shaders warmed up, ten frames, the
// loading screen away, fade in. One change at a time: a request while a change or a fade runs is
// dropped, and the caller is told so.
#pragma once
#include <array>

#include "engine/render/Shader.h"
#include "engine/scene/Component.h"

namespace Korvane {
class Canvas;
class Rotator;
class ScreenFade;
}  // namespace Korvane

namespace Korvane::Management {

class SceneLoadManager : public Component {
 public:
  static constexpr int PERSISTENT_SCENE = 0;
  static constexpr int MAIN_MENU_SCENE = 1;
  static constexpr int GARAGE_SCENE = 2;
  static constexpr int GAME_SCENE = 3;
  static constexpr int SCENE_COUNT = 4;
  static constexpr int WARM_UP_FRAMES = 10;
  static constexpr float FADE_TIME = 0.5f;
  static constexpr const char* ALREADY_LOADED = "You are trying to load a scene that is already loaded.";

  // Scene settings.
  Canvas* sceneLoadCanvas = nullptr;
  Rotator* loadingIcon = nullptr;
  ShaderVariantCollection garageSceneVariants;
  ShaderVariantCollection gameSceneVariants;
  // Set by the game's start-up: open the main menu when first enabled (a world built without the
  // menu, or starting in another scene, leaves it off).
  bool loadMainMenuAtStart = false;

  Korvane::ScreenFade* ScreenFade() const { return screenFade_; }
  bool Loading() const { return loading_; }

  // True when the change was started; false when the scene is loaded already (warned), or a change
  // or a fade is running (silently).
  bool LoadMainMenuScene();
  bool LoadGarageScene();
  bool LoadGameScene();

  Routine LoadSceneRoutine(int sceneBuildIndex, bool worldBend, ShaderVariantCollection& collection,
                           float fadeOutTime, float fadeInTime);
  Routine LoadSceneRoutine(int sceneBuildIndex, bool worldBend, float fadeOutTime, float fadeInTime);

  // Finished changes per build index, and the frames the longest took from request to clear.
  int LoadCount(int buildIndex) const;
  int64_t LongestLoadFrames() const { return longestLoadFrames_; }

  void OnCreate() override;
  void OnStart() override;

 private:
  bool TryStart(int sceneBuildIndex);
  Routine Change(int sceneBuildIndex, bool worldBend, ShaderVariantCollection* collection, float fadeOutTime,
                 float fadeInTime);
  void ShowLoadingScreen(bool show);

  Korvane::ScreenFade* screenFade_ = nullptr;
  bool loading_ = false;
  std::array<int, SCENE_COUNT> loads_{};
  int64_t longestLoadFrames_ = 0;
};

}  // namespace Korvane::Management
