/*
 * Tracks live canvases in one list shared by all worlds, and gives each the frames its elements
 * are laid out in. OnCreate adds a canvas and OnDestroy takes it out, so the list holds no dead
 * pointers; Collect filters it by world and sorts it for drawing and hit tests.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiScreen.h"

namespace Korvane {
namespace {
// Every live canvas of every world, in creation order; a World's destruction destroys its canvases.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}
}  // namespace

TouchReceiver* Canvas::Receiver() const { return Object().GetComponent<TouchReceiver>(); }

bool Canvas::ReceivesTouches() const {
  if (!IsShown()) return false;
  TouchReceiver* r = Receiver();
  return r && r->IsActiveAndEnabled();
}

UiFrame Canvas::ScreenFrame() const {
  float s = UiScreen::ScaleFactor();
  UiFrame f;
  f.toScreen = UiMatrix::Scale(Vector2(s, s));
  // Pixels divided by the scale give layout units: at a scale of 1.5, a window 1620 pixels wide is
  // 1080 units wide.
  f.rect = UiRect(0, 0, UiScreen::Width() / s, UiScreen::Height() / s);
  return f;
}

UiFrame Canvas::ContentFrame() const {
  UiFrame f = ScreenFrame();
  if (!useSafeArea_) return f;
  float s = UiScreen::ScaleFactor();
  UiRect safe = UiScreen::SafeArea();
  // Only the rectangle shrinks; toScreen stays that of the whole window, so the safe area's offset
  // must be kept in x and y.
  f.rect = UiRect(safe.x / s, safe.y / s, safe.width / s, safe.height / s);
  return f;
}

void Canvas::Collect(const World& world, std::vector<Canvas*>& out, bool shownOnly) {
  out.clear();
  for (Canvas* c : Registry()) {
    if (&c->GetWorld() != &world) continue;
    if (shownOnly && !c->IsShown()) continue;
    // Insertion keeps creation order among equal sort orders and needs no temporary storage.
    auto at = std::upper_bound(out.begin(), out.end(), c,
                               [](const Canvas* a, const Canvas* b) { return a->sortOrder_ < b->sortOrder_; });
    out.insert(at, c);
  }
}

void Canvas::OnCreate() {
  UiAnimation::EnsureBinder();
  Registry().push_back(this);
}

void Canvas::OnDestroy() { std::erase(Registry(), this); }

Canvas* TouchReceiver::GetCanvas() const { return Object().GetComponent<Canvas>(); }

}  // namespace Korvane
