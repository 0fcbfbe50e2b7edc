// The one full-screen fade: covers the picture with a colour and lowers the listener volume in
// step, to hide scene changes and the rebuilt road of a retry. It draws through a camera of its
// own, after the scene cameras, and keeps covering the screen after a fade out.
//
// A new fade cuts short the one running. The cut fade raises no completion event, but whoever
// waits on it is released at once, so a retry or a scene load waiting on a cut fade goes on.
#pragma once
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Camera;

enum class FadeMode : int { In = 0, Out = 1 };

using FadeAction = Event<>;

class ScreenFade : public Component {
 public:
  static constexpr const char* SHADER_NAME = "Hidden/ScreenFade";
  static constexpr int CAMERA_DEPTH = 1000;  // after every scene camera

  FadeAction OnBeginFadeOutEvent;
  FadeAction OnCompleteFadeOutEvent;
  FadeAction OnBeginFadeInEvent;
  FadeAction OnCompleteFadeInEvent;
  Color color{0.f, 0.f, 0.f, 1.f};  // authored: the covering colour

  // Runs one fade and ends when it has finished or was cut short by another.
  Routine Fade(FadeMode mode, float duration, bool disableOnEnd);
  // The work of one fade, from `from` to `to` (0 clear, 1 covered), on scaled time; a duration of
  // 0 or less is complete at once.
  Routine FadeRoutine(FadeMode mode, float duration, bool onEndDisable, float from, float to);

  bool Fading() const { return fading_; }
  float Progress() const { return progress_; }
  Korvane::Camera* FadeCamera() const { return camera_; }
  const MaterialPtr& FadeMaterial() const { return material_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Apply();
  void SetPassEnabled(bool enabled);

  MaterialPtr material_;
  Korvane::Camera* camera_ = nullptr;
  float progress_ = 0;
  bool fading_ = false;
};

}  // namespace Korvane
