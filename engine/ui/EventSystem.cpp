/*
 * Routes each touch to the control it began on and keeps it there until the finger lifts, the
 * press is cancelled or the control is forgotten. OnUpdate feeds the frame's touches to
 * HandleTouch, which keeps one slot per finger; a begin runs Raycast to find the topmost graphic
 * and ControlFor to climb from it to a control. Later phases go to that stored target, with a
 * fresh hit test telling it whether the finger is still over it. Targets are plain pointers, so
 * Forget must be called before a control is destroyed.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Korvane {
namespace {
UiTouchPhase ToUiPhase(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return UiTouchPhase::Began;
    case TouchPhase::Moved: return UiTouchPhase::Moved;
    case TouchPhase::Stationary: return UiTouchPhase::Stationary;
    case TouchPhase::Ended: return UiTouchPhase::Ended;
    case TouchPhase::Cancelled: return UiTouchPhase::Cancelled;
  }
  return UiTouchPhase::Cancelled;
}

std::vector<EventSystem*>& Registry() {
  static std::vector<EventSystem*> all;
  return all;
}

std::vector<Canvas*>& CanvasScratch() {
  // Sized for every canvas a scene shows at once, so the first touch on a new screen allocates nothing.
  static std::vector<Canvas*> v = [] {
    std::vector<Canvas*> r;
    r.reserve(64);
    return r;
  }();
  return v;
}

// Later children draw on top, so they are tested first; an element's children before itself.
Graphic* HitObject(const SceneObject& obj, const UiFrame& frame, const Vector2& p) {
  const auto& children = obj.Children();
  bool isCanvas = obj.GetComponent<Canvas>() != nullptr;
  for (size_t i = children.size(); i-- > 0;) {
    const SceneObject& child = *children[i];
    // A nested canvas is left out here because Raycast tests it on its own, in its own sort order
    // and with its own receiver.
    if (!child.ActiveInHierarchy() || child.GetComponent<Canvas>()) continue;
    const RectTransform* rt = child.GetComponent<RectTransform>();
    UiFrame pf = frame;
    // Only direct children of the canvas can swap the safe area for the whole screen; deeper
    // elements take their parent's frame.
    if (isCanvas && rt && rt->IgnoreSafeArea()) pf = obj.GetComponent<Canvas>()->ScreenFrame();
    UiFrame cf = rt ? RectTransform::ChildFrame(pf, *rt) : pf;
    if (Graphic* g = HitObject(child, cf, p)) return g;
  }
  // Graphics on the canvas object itself are never hit, only those below it.
  if (isCanvas) return nullptr;
  const auto& comps = obj.Components();
  for (size_t i = comps.size(); i-- > 0;) {
    auto* g = dynamic_cast<Graphic*>(comps[i].get());
    if (g && g->IsActiveAndEnabled() && g->RaycastTarget() && g->HitTest(frame, p)) return g;
  }
  return nullptr;
}
}  // namespace

EventSystem* EventSystem::Current() {
  // Creation order decides between several enabled systems of the current world: the first one
  // wins.
  World* w = World::Current();
  for (EventSystem* es : Registry())
    if (&es->GetWorld() == w && es->IsActiveAndEnabled()) return es;
  return nullptr;
}

void EventSystem::OnCreate() {
  Registry().push_back(this);
  CanvasScratch();  // made now, not on the first touch of a run
}
void EventSystem::OnDestroy() { std::erase(Registry(), this); }

void EventSystem::OnUpdate() {
  // A second event system (another scene brought its own) stays idle, so no touch is handled twice.
  if (Current() != this) return;
  for (int i = 0, n = Input::TouchCount(); i < n; ++i) {
    Touch t = Input::GetTouch(i);
    HandleTouch(t.fingerId, ToUiPhase(t.phase), t.position);
  }
}

void EventSystem::OnDisable() {
  for (Finger& f : fingers_) {
    if (Selectable* t = f.target) {
      // Cleared before the call, so code run by PointerCancel no longer finds this finger working
      // the control.
      f.target = nullptr;
      t->PointerCancel();
    }
    f = Finger{};
  }
}

Graphic* EventSystem::Raycast(const World& world, const Vector2& screen) {
  std::vector<Canvas*>& canvases = CanvasScratch();
  // Refills the shared scratch list, so a Raycast started from inside this loop would change the
  // list being walked.
  Canvas::Collect(world, canvases, true);
  // Collect gives drawing order, so walking it backwards tests the topmost canvas first. One that
  // takes no touches is passed over and lets the touch through to those below.
  for (size_t i = canvases.size(); i-- > 0;) {
    Canvas* c = canvases[i];
    if (!c->ReceivesTouches()) continue;
    if (Graphic* g = HitObject(c->Object(), c->ContentFrame(), screen)) return g;
  }
  return nullptr;
}

Selectable* EventSystem::ControlFor(const Graphic* graphic) {
  if (!graphic) return nullptr;
  for (const SceneObject* o = graphic->ObjectPtr(); o; o = o->Parent()) {
    // A disabled control doesn't end the climb; one further up may still take the touch. The
    // canvas object is checked too before the loop stops there.
    if (auto* s = o->GetComponent<Selectable>(); s && s->IsActiveAndEnabled()) return s;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

Selectable* EventSystem::ControlAt(const Vector2& position) const {
  return ControlFor(Raycast(GetWorld(), position));
}

EventSystem::Finger* EventSystem::Slot(int fingerId, bool allocate) {
  // A slot already bearing this id comes first, even a lifted one, so an id never holds two slots.
  for (Finger& f : fingers_)
    if (f.id == fingerId) return &f;
  if (!allocate) return nullptr;
  for (Finger& f : fingers_)
    if (f.id < 0 || !f.down) {
      f = Finger{};
      f.id = fingerId;
      return &f;
    }
  return nullptr;
}

const EventSystem::Finger* EventSystem::Slot(int fingerId) const {
  for (const Finger& f : fingers_)
    if (f.id == fingerId) return &f;
  return nullptr;
}

void EventSystem::HandleTouch(int fingerId, UiTouchPhase phase, const Vector2& position) {
  // Only a begin may claim a slot, so a move or end of an unknown finger is dropped.
  Finger* f = Slot(fingerId, phase == UiTouchPhase::Began);
  if (!f) return;
  f->position = position;
  PointerEvent e{fingerId, position};
  switch (phase) {
    case UiTouchPhase::Began: {
      if (Selectable* old = f->target) {  // a begin without an end: the old press is void
        f->target = nullptr;
        old->PointerCancel();
      }
      f->down = true;
      // Stays null when the touch begins on no control; sliding onto a button later doesn't press
      // it.
      f->target = ControlAt(position);
      if (f->target) f->target->PointerDown(e);
      break;
    }
    case UiTouchPhase::Moved:
    case UiTouchPhase::Stationary:
      if (f->target) f->target->PointerMove(e, ControlAt(position) == f->target);
      break;
    case UiTouchPhase::Ended:
    case UiTouchPhase::Cancelled: {
      f->down = false;
      Selectable* t = f->target;
      // The slot is released before the control is told, as a click handler may disable controls
      // or ask for this finger's target.
      f->target = nullptr;
      if (!t) break;
      // The control hears of the release even when the finger has slid off; the flag tells it
      // which case it is.
      if (phase == UiTouchPhase::Ended) t->PointerUp(e, ControlAt(position) == t);
      else t->PointerCancel();
      break;
    }
  }
}

bool EventSystem::IsPointerOverInterface(int fingerId) const {
  // With an input system, this frame's touch decides, whether or not this system has handled it yet;
  // a finger that is not on the screen is over nothing.
  if (InputSystem::Current()) {
    for (int i = 0, n = Input::TouchCount(); i < n; ++i) {
      Touch t = Input::GetTouch(i);
      if (t.fingerId == fingerId) return Raycast(GetWorld(), t.position) != nullptr;
    }
    return false;
  }
  // A lifted finger still answers here from its last position, until its slot is reused or the
  // system is disabled.
  const Finger* f = Slot(fingerId);
  return f && Raycast(GetWorld(), f->position) != nullptr;
}

Selectable* EventSystem::TargetOf(int fingerId) const {
  const Finger* f = Slot(fingerId);
  return f ? f->target : nullptr;
}

void EventSystem::Forget(const Selectable* control) {
  // Several fingers may hold the same control, so every slot is checked. No PointerCancel is sent.
  for (Finger& f : fingers_)
    if (f.target == control) f.target = nullptr;
}

}  // namespace Korvane
