/*
 * Tracks presses and the interactable flag, and derives the pressed and disabled looks from the
 * unscaled clock whenever they are read, so no per-frame update is needed. SetHeld and
 * SetInteractable call MarkLookChange before touching the flags: it samples the look through the
 * old targets, and with new ones the look would jump.
 */
#include "engine/ui/Selectable.h"

#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"

namespace Korvane {

float Selectable::Blend(float from, float to, double since) const {
  return Math::LerpUnclamped(from, to, Math::Clamp01(float(since / FADE_SECONDS)));
}

float Selectable::PressedAmount() const {
  return Blend(pressedFrom_, IsPressed() && interactable_ ? 1.f : 0.f, Time::UnscaledTime() - changedAt_);
}

float Selectable::DisabledAmount() const {
  if (!greysWhenDisabled_) return 0.f;
  return Blend(disabledFrom_, interactable_ ? 0.f : 1.f, Time::UnscaledTime() - changedAt_);
}

void Selectable::MarkLookChange() {
  // A change during a fade starts from the look shown at that moment.
  pressedFrom_ = PressedAmount();
  disabledFrom_ = DisabledAmount();
  // Set last, as both amounts above measure from the old time. A release 0.04 s into the 0.08 s
  // press fade starts back from 0.5.
  changedAt_ = Time::UnscaledTime();
}

void Selectable::SetInteractable(bool interactable) {
  if (interactable == interactable_) return;
  MarkLookChange();
  interactable_ = interactable;
  SnapLookBeforeStart();
  if (!interactable_ && held_) PointerCancel();
}

void Selectable::SetHeld(bool held, bool over) {
  if (held == held_ && over == over_) return;
  MarkLookChange();
  held_ = held;
  over_ = over;
  SnapLookBeforeStart();
}

void Selectable::SnapLookBeforeStart() {
  // A screen set up before its first frame shows its controls as set, without a fade.
  if (HasStarted()) return;
  pressedFrom_ = IsPressed() && interactable_ ? 1.f : 0.f;
  disabledFrom_ = interactable_ ? 0.f : 1.f;
}

void Selectable::ApplyLook(UiFrame& frame, UiTint& tint) const {
  float p = PressedAmount(), d = DisabledAmount();
  tint.brightness *= Math::LerpUnclamped(1.f, PRESSED_BRIGHTNESS, p) * Math::LerpUnclamped(1.f, DISABLED_BRIGHTNESS, d);
  // Combines what remains ungreyed, so nested greys never pass 1: 0.5 with a full disable gives 1
  // - 0.5 * 0.1 = 0.95.
  tint.grey = 1.f - (1.f - tint.grey) * (1.f - DISABLED_GREY * d);
  tint.alpha *= Math::LerpUnclamped(1.f, DISABLED_ALPHA, d);
  float k = Math::LerpUnclamped(1.f, PRESSED_SCALE, p);
  if (k != 1.f) {
    Vector2 c = frame.rect.Center();
    // Moving the centre to the origin and back keeps it fixed while scaling.
    frame.toScreen = frame.toScreen * UiMatrix::Translate(c) * UiMatrix::Scale(Vector2(k, k)) * UiMatrix::Translate(-c);
  }
}

void Selectable::PointerDown(const PointerEvent&) {
  if (interactable_) SetHeld(true, true);
}

// Sliding off keeps the hold but ends the pressed look; sliding back restores it.
void Selectable::PointerMove(const PointerEvent&, bool over) {
  if (held_) SetHeld(true, over);
}

void Selectable::PointerUp(const PointerEvent&, bool) { SetHeld(false, false); }

void Selectable::PointerCancel() { SetHeld(false, false); }

void Selectable::OnDisable() {
  if (EventSystem* es = EventSystem::Current()) es->Forget(this);
  held_ = over_ = false;
}

}  // namespace Korvane
