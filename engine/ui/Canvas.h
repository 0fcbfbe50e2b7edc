// A canvas is the root of one interface layer: every element below its object is drawn with it, in
// hierarchy order, and hit-tested through it. Its enabled flag shows or hides the whole layer; a
// TouchReceiver beside it decides whether the layer takes touches. Overlay canvases draw after every
// camera and after the full-screen fade (a loading screen stays visible over a covered screen);
// camera-space canvases draw under the fade. Layouts are authored on the 1080 x 1920 reference screen.
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiGeometry.h"

namespace Korvane {

class TouchReceiver;

enum class CanvasSpace { Overlay, Camera };

class Canvas : public Component {
 public:
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  CanvasSpace Space() const { return space_; }
  void SetSpace(CanvasSpace space) { space_ = space; }
  // Children anchor to the safe area unless they ask for the screen edges (RectTransform::SetIgnoreSafeArea).
  bool UseSafeArea() const { return useSafeArea_; }
  void SetUseSafeArea(bool use) { useSafeArea_ = use; }

  bool IsShown() const { return IsActiveAndEnabled(); }
  void Show() { SetEnabled(true); }
  void Hide() { SetEnabled(false); }
  TouchReceiver* Receiver() const;
  // Shown, with an enabled receiver beside it.
  bool ReceivesTouches() const;

  // The whole window and the safe area, in reference units mapped to screen pixels.
  UiFrame ScreenFrame() const;
  UiFrame ContentFrame() const;

  // The world's canvases in drawing order (sort order, then creation); hidden ones skipped when asked.
  static void Collect(const World& world, std::vector<Canvas*>& out, bool shownOnly = true);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  int sortOrder_ = 0;
  CanvasSpace space_ = CanvasSpace::Overlay;
  bool useSafeArea_ = true;
};

// The touch receiver of a canvas: while it is disabled the canvas's elements ignore touches and do not
// count for the pointer-over-interface test, though they still draw.
class TouchReceiver : public Component {
 public:
  Canvas* GetCanvas() const;
};

}  // namespace Korvane
