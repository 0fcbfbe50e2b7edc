/*
 * Drives a fade through one number, progress_, which sets the material's covering amount and,
 * inverted, the listener volume. Fade stops the running routine, starts FadeRoutine and polls the
 * scheduler until that one is gone. FadeRoutine switches the pass on, raises the events and moves
 * progress_ frame by frame.
 */
#include "game/fx/ScreenFade.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane {

void ScreenFade::OnCreate() {
  material_ = Material::Create(SHADER_NAME, "ScreenFade");
  camera_ = Object().GetComponent<Korvane::Camera>();
  if (!camera_) camera_ = Object().AddComponent<Korvane::Camera>();
  // This camera must add nothing of its own: it neither clears the picture nor draws any layer,
  // leaving just the image pass.
  camera_->clearMode = ClearMode::Nothing;
  camera_->cullingMask = 0;
  camera_->depth = CAMERA_DEPTH;
  camera_->SetImagePass(material_);
  Apply();
  // Clear until the first fade: no full-screen pass.
  camera_->SetEnabled(false);
}

void ScreenFade::OnDestroy() {
  if (camera_) camera_->SetImagePass(nullptr);
  material_.reset();
}

void ScreenFade::Apply() {
  if (!material_) return;
  material_->SetColor("_Color", color);
  material_->SetFloat("_Amount", progress_);
}

void ScreenFade::SetPassEnabled(bool enabled) {
  SetEnabled(enabled);
  if (camera_) camera_->SetEnabled(enabled);
}

Routine ScreenFade::Fade(FadeMode mode, float duration, bool disableOnEnd) {
  // Cuts the running fade short wherever it had got to.
  StopAllRoutines();
  // A stopped routine never reaches its own reset of this flag, so it is cleared here.
  fading_ = false;
  RoutineHandle fade;
  if (mode == FadeMode::Out)
    fade = StartRoutine(FadeRoutine(FadeMode::Out, duration, disableOnEnd, 0.f, 1.f));
  else if (mode == FadeMode::In)
    fade = StartRoutine(FadeRoutine(FadeMode::In, duration, disableOnEnd, 1.f, 0.f));
  else
    co_return;
  // Polled rather than awaited: a routine waiting on a stopped routine would never resume, and a
  // later fade stops this one.
  RoutineScheduler& routines = GetWorld().Routines();
  const uint64_t id = fade.id;
  co_await WaitUntil([&routines, id] { return !routines.IsRunning(id); });
}

Routine ScreenFade::FadeRoutine(FadeMode mode, float duration, bool onEndDisable, float from, float to) {
  fading_ = true;
  if (mode == FadeMode::Out) OnBeginFadeOutEvent.Raise();
  if (mode == FadeMode::In) OnBeginFadeInEvent.Raise();
  SetPassEnabled(true);
  float elapsed = 0;
  progress_ = from;
  Apply();
  while (progress_ != to) {
    elapsed += Time::DeltaTime();
    // Clamping ends the fraction on exactly 1, which the loop's exact comparison relies on. Fading
    // in over 0.5 s, 0.2 s gives fraction 0.4, progress 0.6 and volume 0.4.
    const float fraction = duration > 0.f ? Math::Clamp(elapsed / duration, 0.f, 1.f) : 1.f;
    progress_ = Math::Lerp(from, to, fraction);
    Apply();
    AudioListener::SetVolume(1.f - progress_);
    co_await EndOfFrame();
  }
  // Cleared before the completion event, so its handlers already see Fading() as false.
  fading_ = false;
  if (mode == FadeMode::Out) OnCompleteFadeOutEvent.Raise();
  if (mode == FadeMode::In) OnCompleteFadeInEvent.Raise();
  if (onEndDisable) SetPassEnabled(false);
}

}  // namespace Korvane
