/*
 * Rebuilds the interface's geometry from the scene in each overlay pass and hands it to the canvas
 * in batches. Build picks the canvases of one space and walks down their objects: an object's
 * frame is placed inside its parent's, an active Selectable may adjust the look, then the graphics
 * append to the list. Camera-space canvases start from the fade tint, overlay ones from a default
 * tint. The list is cleared at the start of a pass and not after it, so it can still be read
 * between frames.
 */
#include "engine/ui/UiRenderer.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane {
namespace {
// One vector shared by calls to Build, so its capacity is reused from frame to frame. Build must
// not be entered again while it is still looping over it.
std::vector<Canvas*>& CanvasScratch() {
  static std::vector<Canvas*> v;
  return v;
}

void DrawObject(const SceneObject& obj, const UiFrame& parentFrame, UiTint tint, UiDrawList& list);

void DrawChildren(const SceneObject& obj, const UiFrame& frame, const UiTint& tint, UiDrawList& list,
                  const Canvas* canvas) {
  for (const SceneObject* child : obj.Children()) {
    // A nested canvas is left out with its whole subtree, since Build starts from each collected
    // canvas itself and would otherwise draw it twice.
    if (!child->ActiveInHierarchy() || child->GetComponent<Canvas>()) continue;
    UiFrame pf = frame;
    // The canvas is passed for its direct children only; deeper levels get null, so ignoring the
    // safe area has no effect on them.
    if (canvas)
      if (const RectTransform* rt = child->GetComponent<RectTransform>(); rt && rt->IgnoreSafeArea())
        pf = canvas->ScreenFrame();
    DrawObject(*child, pf, tint, list);
  }
}

void DrawObject(const SceneObject& obj, const UiFrame& parentFrame, UiTint tint, UiDrawList& list) {
  const RectTransform* rt = obj.GetComponent<RectTransform>();
  UiFrame frame = rt ? RectTransform::ChildFrame(parentFrame, *rt) : parentFrame;
  // This must come before the graphics are filled in. The tint is this call's own copy, so a
  // change to it reaches the object's graphics and descendants but not its siblings.
  if (const Selectable* s = obj.GetComponent<Selectable>(); s && s->IsActiveAndEnabled()) s->ApplyLook(frame, tint);
  for (const auto& c : obj.Components())
    if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->IsActiveAndEnabled()) g->Populate(list, frame, tint);
  // Children come after the object's own graphics and so are painted over them.
  DrawChildren(obj, frame, tint, list, nullptr);
}

// The screen's fade, as the fade shader applies it: the colour at the opacity of "_Amount" of the
// last-drawn camera that has an image pass (the fade draws after every scene camera).
UiTint FadeTint() {
  UiTint tint;
  const Camera* top = nullptr;
  // With equal depths the later camera in the registry wins: depths 0, 1, 1 select the third.
  for (const Camera* c : RenderRegistry::Cameras())
    if (c->IsActiveAndEnabled() && c->ImagePass() && (!top || c->depth >= top->depth)) top = c;
  if (!top) return tint;
  const Material& m = *top->ImagePass();
  static const int amountId = Shader::PropertyToID("_Amount");
  static const int colorId = Shader::PropertyToID("_Color");
  tint.fade = Math::Clamp01(m.GetFloat(amountId));
  tint.fadeColor = m.HasProperty(colorId) ? m.GetColor(colorId) : Color::Black();
  return tint;
}
}  // namespace

UiRenderer::UiRenderer(RenderSystem& renderSystem, World& world, int overlayOrder)
    : renderSystem_(renderSystem), world_(world) {
  // The callback captures this object's address, which is why the destructor removes it and
  // copying is disabled.
  token_ = renderSystem_.AddOverlay(
      [this](OverlayCanvas& canvas) {
        list_.Clear();
        BuildFrame(world_, list_);
        Submit(list_, canvas);
      },
      overlayOrder);
}

UiRenderer::~UiRenderer() { renderSystem_.RemoveOverlay(token_); }

void UiRenderer::Build(const World& world, CanvasSpace space, UiDrawList& list) {
  std::vector<Canvas*>& canvases = CanvasScratch();
  Canvas::Collect(world, canvases, true);
  const UiTint tint = space == CanvasSpace::Camera ? FadeTint() : UiTint{};
  for (const Canvas* c : canvases)
    if (c->Space() == space) DrawChildren(c->Object(), c->ContentFrame(), tint, list, c);
}

void UiRenderer::BuildFrame(const World& world, UiDrawList& list) {
  Build(world, CanvasSpace::Camera, list);
  Build(world, CanvasSpace::Overlay, list);
}

void UiRenderer::Submit(const UiDrawList& list, OverlayCanvas& canvas) {
  const auto& v = list.Vertices();
  const auto& idx = list.Indices();
  // The vertex pointer is moved to the batch's start, so indices count from the batch's first
  // vertex, not the list's.
  for (const UiBatch& b : list.Batches())
    if (b.indexCount > 0)
      canvas.Draw(v.data() + b.firstVertex, int(b.vertexCount), idx.data() + b.firstIndex, int(b.indexCount), b.texture);
}

}  // namespace Korvane
