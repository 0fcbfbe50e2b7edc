// The visibility pass: which renderers each enabled camera of a World sees this frame. It runs at a
// fixed point of every frame (before any drawing) whether or not the frame will be drawn, so what
// game code learns from Renderer::IsVisible is the same headless, offscreen or in a window, and the
// same seed and input give the same run. Culling needs no GPU: the cameras' projections, per-layer
// cull distances, culling masks, the world bend and the renderers' bounds decide it.
//
// Per camera, in depth order: pre-cull callbacks; cull (live renderers on the camera's layers, inside
// the frustum, nearer than the layer's cull distance); pre-render callbacks. Drawing reuses the result.
// On a frame that no render system draws, only the renderers whose visibility game code reads
// (Renderer::WatchVisibility) are culled: their answers are the same, and nobody looks at the rest.
// The pass is made by the World's first camera and goes with its last.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/Frustum.h"

#include "engine/scene/World.h"

namespace Korvane {

class Camera;
class Renderer;

class VisibilityPass : public FrameSystem {
 public:
  struct Seen {
    Renderer* renderer;
    float depth;  // view depth of the bounds' centre
  };
  struct View {
    Camera* camera;
    uint32_t begin, end;  // range in Seen()
  };
  struct Counts {
    int walked = 0;  // live renderers looked at, over all cameras
    int seen = 0;
    int culled = 0;
  };

  static VisibilityPass& For(World& world);
  static VisibilityPass* Find(const World& world);
  // The pass that ran last (the World being drawn now), or null.
  static VisibilityPass* Latest();
  // Id of the last pass run; renderers it saw report visible.
  static uint64_t LastPassId();

  void Visibility() override;
  // Decides now (the World does it every frame).
  void Run();

  const std::vector<View>& Views() const { return views_; }
  const std::vector<Seen>& SeenList() const { return seen_; }
  const Counts& LastCounts() const { return counts_; }
  // Whether the last run culled every live renderer (a render system draws the frame) or only the
  // watched ones.
  bool CulledAll() const { return cullAll_; }
  // Whether any camera of the last run would have seen this renderer as it is now; false after a run
  // that culled every renderer (its answer stands).
  bool SeenByLastRun(const Renderer& r) const;

  // For cameras.
  void CameraAdded() { ++cameras_; }
  void CameraRemoved();

 private:
  // What culling takes from a camera, kept as it was at the cull (callbacks change the camera after).
  struct CullView {
    Matrix4 view{1.f};
    Frustum frustum{Matrix4(1.f)};
    float farClip = 0;
    std::array<float, 32> distances{};
    uint32_t mask = 0;
    float turn = 0;
    bool bend = false;
    float bendDistance = 1;
    Vector3 right{1, 0, 0}, absRight{1, 0, 0};
  };

  explicit VisibilityPass(World& world);
  ~VisibilityPass() override;
  static CullView TakeView(const Camera& camera);
  void Cull(const CullView& view, const std::vector<Renderer*>& renderers);
  // Whether the view sees the renderer; depth is set when it does. Counts the walk when counts is set.
  bool Sees(const CullView& view, const Renderer& r, float& depth, Counts* counts) const;

  World& world_;
  int cameras_ = 0;
  std::vector<Camera*> order_;
  std::vector<View> views_;
  std::vector<Seen> seen_;
  std::vector<CullView> cullViews_;
  Counts counts_;
  bool cullAll_ = true;
};

}  // namespace Korvane
