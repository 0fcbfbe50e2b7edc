// Touch and keyboard input, sampled once per frame (step 2 of the frame) by the InputSystem.
//
// One stream of touches: finger touches from the platform, the left mouse button as finger 0, and
// touches injected by bots and tests all arrive as raw pointer events and become the same touches.
// Positions are pixels with the origin at the bottom-left of the screen and y up. Each frame a touch
// has one phase: Began on its first frame, Moved on every frame it moved (with its movement since the
// last frame), Stationary when it did not, Ended on the frame it lifts, Cancelled when the system took
// it away. A touch that begins and lifts within one frame still reports Began, then Ended a frame later.
// Touch 0 is the oldest touch on the screen.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/World.h"

namespace Korvane {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = -1;
  Vector2 position{0};
  Vector2 deltaPosition{0};  // movement since the last frame, pixels
  TouchPhase phase = TouchPhase::Cancelled;
};

// Keys the game maps to its controls.
enum class KeyCode : uint8_t {
  None,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Space,
  Escape,
  Return,
  Backspace,
  A,
  D,
  S,
  W,
  P,
  F,
  F11,
  F12,
  R,
  G,
  Count
};

class InputSystem : public FrameSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;
  static InputSystem* Current();

  // Raw pointer events, queued until the next frame begins. `source` tells pointers apart: the
  // mouse, each platform finger, each injected finger.
  static constexpr int64_t MOUSE = -1;
  // The source of a platform finger (kept clear of the injected range).
  static int64_t FingerSource(int64_t platformFinger) { return platformFinger & 0xFFFFFFFF; }
  void PointerDown(int64_t source, const Vector2& position);
  void PointerMove(int64_t source, const Vector2& position);
  void PointerUp(int64_t source, const Vector2& position);
  void PointerCancel(int64_t source);
  void CancelAll();
  void Key(KeyCode key, bool down);

  // Bots and tests: a touch with the given finger id (kept when free) through the same stream.
  void InjectBegan(int fingerId, const Vector2& position) { PointerDown(InjectedSource(fingerId), position); }
  void InjectMoved(int fingerId, const Vector2& position) { PointerMove(InjectedSource(fingerId), position); }
  void InjectEnded(int fingerId, const Vector2& position) { PointerUp(InjectedSource(fingerId), position); }
  void InjectCancelled(int fingerId) { PointerCancel(InjectedSource(fingerId)); }

  void FrameBegin() override;

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Out of range: a Cancelled touch with finger id -1.
  Touch GetTouch(int index) const;
  bool GetKey(KeyCode k) const { return held_[Index(k)]; }
  bool GetKeyDown(KeyCode k) const { return pressed_[Index(k)]; }
  bool GetKeyUp(KeyCode k) const { return released_[Index(k)]; }
  // Forgets every touch, key and queued event.
  void Reset();

 private:
  enum class Kind : uint8_t { Down, Move, Up, Cancel, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    int64_t source;
    Vector2 position;
    KeyCode key;
  };
  struct Live {
    int64_t source;
    Touch touch;
    Vector2 previous;
    bool began;
    bool lifted;
    bool cancelled;
  };
  static constexpr int64_t INJECTED = int64_t{1} << 40;
  static int64_t InjectedSource(int fingerId) { return INJECTED + fingerId; }
  // The mouse is finger 0 and injected touches keep their id when it is free; others take the lowest free id.
  static int WantedFingerId(int64_t source) {
    if (source == MOUSE) return 0;
    return source >= INJECTED ? static_cast<int>(source - INJECTED) : -1;
  }
  static size_t Index(KeyCode k) {
    return static_cast<size_t>(k) < static_cast<size_t>(KeyCode::Count) ? static_cast<size_t>(k) : 0;
  }
  void Push(const Event& e);
  Live* Find(int64_t source);
  int FreeFingerId(int wanted) const;

  std::vector<Event> queue_, deferred_;
  std::vector<Live> live_;
  std::vector<Touch> touches_;
  std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{}, pressed_{}, released_{};
  InputSystem* previous_ = nullptr;
};

// The current input system's state; with none, no touches and no keys.
namespace Input {
int TouchCount();
Touch GetTouch(int index);
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
}  // namespace Input

}  // namespace Korvane
