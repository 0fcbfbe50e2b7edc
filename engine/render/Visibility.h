// The visibility pass: which renderers each enabled camera of a World sees this frame. It runs at a
// fixed point of every frame (before any drawing) whether or not the frame will be drawn, so what
// game code learns from Renderer::IsVisible is the same headless, offscreen or in a window, and the
// same seed and input give the same run. Culling needs no GPU: the cameras' projections, per-layer
// cull distances, culling masks, the world bend and the renderers' bounds decide it.
//
// Per camera, in depth order: pre-cull callbacks; cull (live renderers on the camera's layers, inside
// the frustum, nearer than the layer's cull distance); pre-render callbacks. Drawing reuses the result.
// The pass is made by the World's first camera and goes with its last.
#pragma once
#include <cstdint>
#include <vector>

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

  // For cameras.
  void CameraAdded() { ++cameras_; }
  void CameraRemoved();

 private:
  explicit VisibilityPass(World& world);
  ~VisibilityPass() override;
  void Cull(Camera& camera);

  World& world_;
  int cameras_ = 0;
  std::vector<Camera*> order_;
  std::vector<View> views_;
  std::vector<Seen> seen_;
  Counts counts_;
};

}  // namespace Korvane
