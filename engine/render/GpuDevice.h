// The graphics device: the one set of operations every render backend implements.
// GlDevice draws through OpenGL ES 3.0 (or desktop GL 3.3 core); NullDevice draws nothing but counts
// and accepts everything, so the whole renderer runs headless.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Korvane {

class Mesh;
class Material;
class PropertyBlock;
class Shader;

// Per-camera and per-frame values every shader may read (names starting with k_ in GLSL).
struct FrameUniforms {
  Matrix4 view{1.f}, proj{1.f}, viewProj{1.f}, invViewProj{1.f};
  Vector3 cameraPosition{0};
  Vector3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
  float nearClip = 0.3f, farClip = 1000.f;
  int width = 1, height = 1;
  Vector3 lightDirection{0, 1, 0};  // towards the light
  Color lightColor{1, 1, 1, 1};
  Vector3 fillDirection{0, 1, 0};  // towards the second light, if any
  Color fillColor{0, 0, 0, 1};      // black: no second light
  Color ambient{0.4f, 0.4f, 0.4f, 1};
  Color fogColor{1, 1, 1, 1};
  Vector3 fogParams{0, 0, 0};  // start, end, on (1) or off (0)
  float bendDistance = 100.f;
  float time = 0.f;
  uint32_t stamp = 0;  // changes whenever any value above may have changed
};

// A particle drawn as a camera-facing quad.
struct ParticleInstance {
  Vector4 positionSize;  // xyz world position, w size
  Vector4 color;
  Vector4 params;  // x rotation in radians
};

// A vertex of 2D drawing in pixels (origin bottom-left, y up).
struct OverlayVertex {
  Vector2 position;
  Vector2 uv;
  Color32 color;
};

struct DrawStats {
  int drawCalls = 0;
  int instances = 0;
  int64_t triangles = 0;
  int lateCompiles = 0;  // variants compiled at first draw instead of in a warm-up
  void Reset() { *this = DrawStats{}; }
};

struct MeshDraw {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  const PropertyBlock* block = nullptr;  // may be null
  uint32_t variant = 0;
  const Matrix4* instances = nullptr;  // object-to-world matrices
  int instanceCount = 0;
};

class GpuDevice {
 public:
  GpuDevice();
  virtual ~GpuDevice();
  uint32_t Id() const { return id_; }
  static GpuDevice* Current();
  static void SetCurrent(GpuDevice* device);

  virtual bool IsHeadless() const = 0;
  // Compiles and links a variant now if it is not ready; false when it cannot be built.
  virtual bool PrepareVariant(const Shader& shader, uint32_t variant) = 0;
  virtual bool IsVariantReady(const Shader& shader, uint32_t variant) const = 0;

  virtual void BeginFrame(int width, int height) = 0;
  // The cameras draw between these two into a target of the given size, which EndScene stretches
  // over the frame for the overlays to draw on at full size. A size of the frame's draws into it.
  virtual void BeginScene(int /*width*/, int /*height*/) {}
  virtual void EndScene() {}
  virtual void SetFrameUniforms(const FrameUniforms& u) = 0;
  virtual void Clear(bool color, const Color& c, bool depth) = 0;
  virtual void DrawMeshes(const MeshDraw& draw) = 0;
  virtual void DrawParticles(const Material& material, const PropertyBlock* block, uint32_t variant,
                             const ParticleInstance* particles, int count) = 0;
  virtual void DrawFullscreen(const Material& material, const PropertyBlock* block, uint32_t variant) = 0;
  virtual void DrawOverlay(const OverlayVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount,
                           const Texture* texture) = 0;
  virtual void EndFrame() = 0;
  // Waits until the GPU has finished (timing offscreen frames needs it).
  virtual void Finish() {}
  // Counts the fragments that pass the depth test between the two calls (what gets shaded), for
  // measuring overdraw; -1 where the context cannot count them.
  virtual void BeginFragmentCount() {}
  virtual int64_t EndFragmentCount() { return -1; }
  // The last frame's pixels, RGBA8, top row first.
  virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;

  virtual void ReleaseMesh(GpuHandle& handle) = 0;
  virtual void ReleaseTexture(GpuHandle& handle) = 0;

  DrawStats& Stats() { return stats_; }

 protected:
  DrawStats stats_;
  uint32_t id_;
};

}  // namespace Korvane
