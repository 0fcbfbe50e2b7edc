/*
 * Turns raw pointer and key events into one consistent snapshot per frame. Event calls only append
 * to queue_; FrameBegin drains it into live_, the pointers being tracked, and then rebuilds
 * touches_, which the getters read until the next FrameBegin. Events that would give a touch two
 * phases in one frame move to deferred_ and are replayed first in the next. The Input functions
 * forward to the most recently constructed system still current.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Korvane {
namespace {
InputSystem*& CurrentInput() {
  static InputSystem* s = nullptr;
  return s;
}
constexpr size_t kQueueCapacity = 512;
constexpr size_t kMaxTouches = 10;
}  // namespace

InputSystem::InputSystem() {
  queue_.reserve(kQueueCapacity);
  deferred_.reserve(kQueueCapacity);
  live_.reserve(kMaxTouches * 2);
  touches_.reserve(kMaxTouches * 2);
  // Systems nest: a new one hides the one before it, and its destructor brings that one back if it
  // is still current.
  previous_ = CurrentInput();
  CurrentInput() = this;
}

InputSystem::~InputSystem() {
  if (CurrentInput() == this) CurrentInput() = previous_;
}

InputSystem* InputSystem::Current() { return CurrentInput(); }

void InputSystem::Push(const Event& e) {
  // A flood of events between two frames keeps the newest ends and drops excess moves.
  if (queue_.size() >= kQueueCapacity && e.kind == Kind::Move) return;
  queue_.push_back(e);
}

void InputSystem::PointerDown(int64_t source, const Vector2& p) { Push({Kind::Down, source, p, KeyCode::None}); }
void InputSystem::PointerMove(int64_t source, const Vector2& p) { Push({Kind::Move, source, p, KeyCode::None}); }
void InputSystem::PointerUp(int64_t source, const Vector2& p) { Push({Kind::Up, source, p, KeyCode::None}); }
void InputSystem::PointerCancel(int64_t source) { Push({Kind::Cancel, source, Vector2(0), KeyCode::None}); }
void InputSystem::Key(KeyCode key, bool down) { Push({down ? Kind::KeyDown : Kind::KeyUp, 0, Vector2(0), key}); }

// Only queues the cancels, so the touches stay visible until the next FrameBegin reports them as
// Cancelled.
void InputSystem::CancelAll() {
  for (const Live& l : live_)
    if (!l.lifted && !l.cancelled) PointerCancel(l.source);
}

InputSystem::Live* InputSystem::Find(int64_t source) {
  for (Live& l : live_)
    if (l.source == source) return &l;
  return nullptr;
}

// Returns the wanted id if free, otherwise the lowest free one: with 0 and 2 taken, -1 gives 1.
// Touches that ended this frame still hold their ids, as they remain in live_ until the next
// frame.
int InputSystem::FreeFingerId(int wanted) const {
  auto taken = [this](int id) {
    return std::any_of(live_.begin(), live_.end(), [id](const Live& l) { return l.touch.fingerId == id; });
  };
  if (wanted >= 0 && !taken(wanted)) return wanted;
  for (int id = 0;; ++id)
    if (!taken(id)) return id;
}

void InputSystem::FrameBegin() {
  // Touches that ended last frame are gone; the rest start this frame where they were.
  std::erase_if(live_, [](const Live& l) { return l.lifted || l.cancelled; });
  for (Live& l : live_) {
    l.previous = l.touch.position;
    l.began = false;
  }
  pressed_.fill(false);
  released_.fill(false);

  deferred_.clear();
  for (const Event& e : queue_) {
    if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) {
      size_t k = Index(e.key);
      bool down = e.kind == Kind::KeyDown;
      // Comparing with held_ ignores key repeats. A press and release between two frames sets both
      // pressed_ and released_, while held_ ends up false, so a quick tap is not lost.
      if (down && !held_[k]) pressed_[k] = true;
      if (!down && held_[k]) released_[k] = true;
      held_[k] = down;
      continue;
    }
    // Once one event of a pointer waits for the next frame, its later events wait too.
    bool waiting =
        std::any_of(deferred_.begin(), deferred_.end(), [&e](const Event& d) { return d.source == e.source; });
    // Keeps each pointer's events in order. For Down, Move, Up in one frame, the Down begins the
    // touch, the Move is deferred because the touch just began, and the Up must follow it; the
    // next frame applies both and reports Ended.
    if (waiting) {
      deferred_.push_back(e);
      continue;
    }
    Live* l = Find(e.source);
    switch (e.kind) {
      case Kind::Down:
        if (l) {
          // Still down (a lost lift), or lifted this frame: a new touch starts next frame.
          if (l->lifted || l->cancelled)
            deferred_.push_back(e);
          else
            l->touch.position = e.position;
          break;
        }
        // Beyond ten tracked pointers a new one is dropped; its later moves and lift find no entry
        // and are ignored too.
        if (live_.size() >= kMaxTouches) break;
        {
          Live n{};
          n.source = e.source;
          n.touch.fingerId = FreeFingerId(WantedFingerId(e.source));
          n.touch.position = e.position;
          n.previous = e.position;
          n.began = true;
          live_.push_back(n);
        }
        break;
      case Kind::Move:
      case Kind::Up:
      case Kind::Cancel:
        if (!l || l->lifted || l->cancelled) break;
        // The frame a touch begins reports where it began; what follows shows from the next frame on.
        if (l->began) {
          deferred_.push_back(e);
          break;
        }
        if (e.kind != Kind::Cancel) l->touch.position = e.position;
        if (e.kind == Kind::Up) l->lifted = true;
        if (e.kind == Kind::Cancel) l->cancelled = true;
        break;
      default:
        break;
    }
  }
  // Deferred events become the head of the queue, ahead of whatever is pushed before the next
  // frame. Swapping also keeps both buffers' capacity.
  queue_.swap(deferred_);

  touches_.clear();
  for (Live& l : live_) {
    Touch& t = l.touch;
    // Measures net movement over the frame, so a pointer that moves away and back reports
    // Stationary. An Ended touch still carries its final movement here.
    t.deltaPosition = l.began ? Vector2(0) : t.position - l.previous;
    if (l.began)
      t.phase = TouchPhase::Began;
    else if (l.cancelled)
      t.phase = TouchPhase::Cancelled;
    else if (l.lifted)
      t.phase = TouchPhase::Ended;
    else if (t.deltaPosition != Vector2(0))
      t.phase = TouchPhase::Moved;
    else
      t.phase = TouchPhase::Stationary;
    touches_.push_back(t);
  }
}

Touch InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= static_cast<int>(touches_.size())) return Touch{};
  return touches_[index];
}

// Drops everything silently: no Cancelled phase or key release is reported, and a key still held
// reads as up until its next down event.
void InputSystem::Reset() {
  queue_.clear();
  deferred_.clear();
  live_.clear();
  touches_.clear();
  held_.fill(false);
  pressed_.fill(false);
  released_.fill(false);
}

namespace Input {
int TouchCount() { return InputSystem::Current() ? InputSystem::Current()->TouchCount() : 0; }
Touch GetTouch(int index) { return InputSystem::Current() ? InputSystem::Current()->GetTouch(index) : Touch{}; }
bool GetKey(KeyCode key) { return InputSystem::Current() && InputSystem::Current()->GetKey(key); }
bool GetKeyDown(KeyCode key) { return InputSystem::Current() && InputSystem::Current()->GetKeyDown(key); }
bool GetKeyUp(KeyCode key) { return InputSystem::Current() && InputSystem::Current()->GetKeyUp(key); }
}  // namespace Input

}  // namespace Korvane
