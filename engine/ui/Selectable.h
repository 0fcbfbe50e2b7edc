// Base of the controls a finger can work (buttons, sliders): the interactable flag, the pressed and
// disabled looks, and the pointer hooks the event system calls. The look applies to the control's whole
// subtree (frame, label, icon): pressed darkens and shrinks slightly, disabled greys out. Looks fade over
// a few frames of real time, so they still move while the game is paused.
#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGeometry.h"

namespace Korvane {

struct PointerEvent {
  int fingerId = 0;
  Vector2 position{0, 0};  // screen pixels
};

class Selectable : public Component {
 public:
  static constexpr float PRESSED_BRIGHTNESS = 0.78f;
  static constexpr float PRESSED_SCALE = 0.94f;
  static constexpr float DISABLED_GREY = 0.9f;
  static constexpr float DISABLED_BRIGHTNESS = 0.8f;
  static constexpr float DISABLED_ALPHA = 0.6f;
  static constexpr float FADE_SECONDS = 0.08f;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Controls that stop taking taps because they are chosen (a toggled swatch), not because they are
  // out of reach, keep their normal look.
  bool GreysWhenDisabled() const { return greysWhenDisabled_; }
  void SetGreysWhenDisabled(bool greys) { greysWhenDisabled_ = greys; }
  // A finger went down on it and is still over it.
  bool IsPressed() const { return held_ && over_; }
  bool IsHeld() const { return held_; }
  // How far the pressed and disabled looks have faded in, 0..1.
  float PressedAmount() const;
  float DisabledAmount() const;

  // Darkens or greys the tint and shrinks the frame about its centre, for this control and all below it.
  void ApplyLook(UiFrame& frame, UiTint& tint) const;

  // Called by the event system for the finger that pressed this control, and only for it.
  virtual void PointerDown(const PointerEvent& e);
  virtual void PointerMove(const PointerEvent& e, bool over);
  virtual void PointerUp(const PointerEvent& e, bool over);
  // The press ended without a release over the control (touch cancelled, receiver gone, disabled).
  virtual void PointerCancel();

  void OnDisable() override;

 protected:
  void SetHeld(bool held, bool over);

 private:
  float Blend(float from, float to, double since) const;
  void MarkLookChange();
  void SnapLookBeforeStart();

  bool interactable_ = true;
  bool greysWhenDisabled_ = true;
  bool held_ = false;
  bool over_ = false;
  // The look fades from the state it had at the last change.
  float pressedFrom_ = 0, disabledFrom_ = 0;
  double changedAt_ = -1e9;
};

}  // namespace Korvane
