// The interface's touch handling. Each frame it takes the frame's touches and routes them: a touch that
// begins on an element of a canvas that takes touches goes to the nearest control above that element
// (button press and click, slider drag) for as long as the finger stays down. Touches are not consumed:
// the game still sees every one, and asks IsPointerOverInterface itself when a touch begins and ends.
// Without an event system in the world, no touch is handled by the interface.
#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

namespace Korvane {

class Graphic;
class SceneObject;

enum class UiTouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class EventSystem : public Component {
 public:
  static constexpr int MAX_FINGERS = 10;

  // The enabled event system of the current world, or null.
  static EventSystem* Current();
  static bool Exists() { return Current() != nullptr; }

  // One touch of this frame, in screen pixels (origin bottom-left, y up). The frame's input feeds this
  // each update; tests may call it directly.
  void HandleTouch(int fingerId, UiTouchPhase phase, const Vector2& position);
  // Whether the finger's touch of this frame (including the frame it lifts) lies over an element that
  // takes touches. Without an input system, the touches given to HandleTouch answer.
  bool IsPointerOverInterface(int fingerId) const;
  // The control a finger is working, if any.
  Selectable* TargetOf(int fingerId) const;

  // The topmost touch-taking graphic under a screen point, over canvases with an enabled receiver.
  static Graphic* Raycast(const World& world, const Vector2& screen);
  // The control that a touch on this graphic works: the nearest active, enabled one at or above it.
  static Selectable* ControlFor(const Graphic* graphic);

  // A control going away or being disabled; its finger keeps going but works nothing.
  void Forget(const Selectable* control);

  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  struct Finger {
    int id = -1;
    bool down = false;  // false once lifted: the slot keeps its position until reused
    Vector2 position{0, 0};
    Selectable* target = nullptr;
  };
  Finger* Slot(int fingerId, bool allocate);
  const Finger* Slot(int fingerId) const;
  Selectable* ControlAt(const Vector2& position) const;

  std::array<Finger, MAX_FINGERS> fingers_{};
};

}  // namespace Korvane
