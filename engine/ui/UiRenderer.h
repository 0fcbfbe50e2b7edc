// Draws the interface through the renderer's overlay pass, which comes after every camera and its
// full-screen fade. Camera-space canvases draw first, with their colours taken towards the main camera's
// fade (its image pass "_Color" at "_Amount") exactly as if they had been drawn before the fade; overlay
// canvases come last and stay visible over a covered screen. Within a space, canvases draw by sort
// order, elements in hierarchy order.
#pragma once
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"

namespace Korvane {

class OverlayCanvas;
class RenderSystem;

class UiRenderer {
 public:
  // Hooks into the render system's overlay pass for as long as this object lives.
  UiRenderer(RenderSystem& renderSystem, World& world, int overlayOrder = 0);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // What the last frame drew.
  const UiDrawList& LastDrawList() const { return list_; }

  // The geometry of the world's shown canvases of one space, appended to the list in drawing order.
  static void Build(const World& world, CanvasSpace space, UiDrawList& list);
  // All of a frame: camera-space canvases under the fade, then overlay canvases.
  static void BuildFrame(const World& world, UiDrawList& list);
  static void Submit(const UiDrawList& list, OverlayCanvas& canvas);

 private:
  RenderSystem& renderSystem_;
  World& world_;
  int token_ = 0;
  UiDrawList list_;
};

}  // namespace Korvane
