// The render system: draws every enabled camera in depth order at step 8 of the frame, then the
// overlay callbacks (the UI) over everything.
//
// Per camera of the frame's visibility pass (which culled and raised the camera's callbacks): clear
// (colour, depth or nothing); opaque renderers sorted by shader, distance band, variant, material, mesh
// and parameter block, with equal neighbours drawn as one instanced call; the sky gradient where
// nothing opaque was drawn; then transparent renderers and particles far to near; then the camera's
// image pass, if any.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GpuDevice.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Visibility.h"
#include "engine/scene/World.h"

namespace Korvane {

class Camera;
class Material;
class Renderer;

// 2D drawing in pixels (origin bottom-left, y up) on top of the finished frame.
class OverlayCanvas {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Triangles of vertices in pixels; a null texture draws plain colour.
  void Draw(const OverlayVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount,
            const Texture* texture);
  // A rectangle; uv (u0, v0, u1, v1) picks the part of the texture.
  void DrawRect(float x, float y, float w, float h, const Color& color, const Texture* texture = nullptr,
                const Vector4& uv = Vector4(0, 0, 1, 1));

 private:
  friend class RenderSystem;
  GpuDevice* device_ = nullptr;
  int width_ = 0, height_ = 0;
};

struct RenderStats {
  DrawStats draw;
  int visibleRenderers = 0;
  int culledRenderers = 0;
  int camerasDrawn = 0;
  int particleSystemsDrawn = 0;
  int64_t fragments = -1;  // counted fragments of the cameras' draws; -1 when not counted
};

class RenderSystem : public FrameSystem {
 public:
  // Takes the device (GL or null) and makes it current.
  explicit RenderSystem(std::unique_ptr<GpuDevice> device);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;
  static RenderSystem* Current();

  void Render() override;
  void ObjectDestroyed(SceneObject& obj) override;

  GpuDevice& Device() { return *device_; }
  bool IsHeadless() const { return device_->IsHeadless(); }
  // With drawing off, no camera is drawn (visibility is decided anyway), and overlays get a device
  // that draws nothing.
  void SetDrawingEnabled(bool enabled) { drawingEnabled_ = enabled; }
  bool DrawingEnabled() const { return drawingEnabled_; }
  const RenderStats& Stats() const { return stats_; }
  // The cameras draw at this fraction of the screen's size (0.25 to 1), stretched to the screen under
  // the overlays, which stay sharp: on a software rasteriser the scene's fragments are the frame's cost.
  void SetRenderScale(float scale);
  float RenderScale() const { return renderScale_; }
  // The scale a renderer (GL_RENDERER, or any string holding it) calls for: below 1 for the software
  // rasterisers, 1 for hardware.
  static float RenderScaleFor(const std::string& renderer);
  // Measured on llvmpipe at 540 x 960: 0.75 gains nothing over the stretch's own cost, 0.6 about 10 %.
  static constexpr float SOFTWARE_RENDER_SCALE = 0.6f;
  // The next drawn frame counts the fragments its cameras shade (RenderStats::fragments).
  void CountFragmentsNextFrame() { countFragments_ = true; }

  using OverlayCallback = std::function<void(OverlayCanvas&)>;
  // Drawn after all cameras and their image passes, in ascending order; returns a token for removal.
  int AddOverlay(OverlayCallback callback, int order = 0);
  void RemoveOverlay(int token);

  // The last rendered frame, RGBA8, top row first; false on the headless device.
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba);
  bool SavePng(const std::string& path);

 private:
  struct Item {
    Renderer* renderer;
    const Mesh* mesh;
    const Material* material;
    uint32_t variant;
    int queue;
    int shader;
    uint64_t blockHash;
    float depth;
    int band;  // coarse distance, for the opaque order
  };
  struct Overlay {
    int token;
    int order;
    OverlayCallback callback;
  };
  void RenderCamera(Camera& camera, const VisibilityPass& pass, const VisibilityPass::View& view, GpuDevice& device,
                    const FrameUniforms& env);
  void Gather(const VisibilityPass& pass, const VisibilityPass::View& view);
  void DrawItems(GpuDevice& device, size_t begin, size_t end);
  void DrawParticles(Camera& camera, GpuDevice& device);
  void FillEnvironment(FrameUniforms& u) const;

  std::unique_ptr<GpuDevice> device_;
  NullDevice nullDevice_;
  bool drawingEnabled_ = true;
  bool countFragments_ = false;
  float renderScale_ = 1.f;
  int sceneWidth_ = 1, sceneHeight_ = 1;
  RenderStats stats_;
  uint32_t stamp_ = 0;
  std::vector<Item> items_;
  std::vector<Matrix4> instances_;
  std::vector<ParticleInstance> particles_;
  std::vector<std::pair<float, class ParticleSystem*>> particleOrder_;
  std::vector<Overlay> overlays_;
  int nextOverlay_ = 0;
  std::shared_ptr<Material> skyMaterial_;
  RenderSystem* previous_ = nullptr;
};

}  // namespace Korvane
