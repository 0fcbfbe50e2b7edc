// The OpenGL ES 3.0 backend (also drives desktop GL 3.3 core). Needs a current context whose entry
// points were loaded (GraphicsContext does both). With an offscreen target it draws into its own
// framebuffer of the screen size, which is what ReadPixels returns.
#pragma once
#include <vector>

#include "engine/render/GlApi.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Shader.h"

namespace Korvane {

class GlDevice : public GpuDevice {
 public:
  GlDevice(bool desktopGl, bool offscreenTarget);
  ~GlDevice() override;

  bool IsHeadless() const override { return false; }
  bool PrepareVariant(const Shader& shader, uint32_t variant) override;
  bool IsVariantReady(const Shader& shader, uint32_t variant) const override;
  void BeginFrame(int width, int height) override;
  void BeginScene(int width, int height) override;
  void EndScene() override;
  void SetFrameUniforms(const FrameUniforms& u) override { frame_ = u; }
  void Clear(bool color, const Color& c, bool depth) override;
  void DrawMeshes(const MeshDraw& draw) override;
  void DrawParticles(const Material& material, const PropertyBlock* block, uint32_t variant,
                     const ParticleInstance* particles, int count) override;
  void DrawFullscreen(const Material& material, const PropertyBlock* block, uint32_t variant) override;
  void DrawOverlay(const OverlayVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount,
                   const Texture* texture) override;
  void EndFrame() override;
  void Finish() override;
  void BeginFragmentCount() override;
  int64_t EndFragmentCount() override;
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
  void ReleaseMesh(GpuHandle& handle) override;
  void ReleaseTexture(GpuHandle& handle) override;

 private:
  enum EngineUniform {
    kView,
    kProj,
    kViewProj,
    kInvViewProj,
    kCameraPos,
    kCameraRight,
    kCameraUp,
    kScreenSize,
    kTime,
    kLightDir,
    kLightColor,
    kAmbient,
    kFogColor,
    kFogParams,
    kBendDistance,
    kFillDir,
    kFillColor,
    kEngineUniformCount
  };
  struct UserUniform {
    int property;
    GLint location;
    GLenum type;
    int unit;  // texture unit for samplers, else -1
  };
  struct Program {
    GLuint id = 0;
    bool built = false;
    bool failed = false;
    uint32_t generation = 0;
    uint32_t stamp = 0;
    GLint engine[kEngineUniformCount];
    std::vector<UserUniform> uniforms;
  };

  Program* Use(const Shader& shader, uint32_t variant, bool countLate);
  bool Build(const Shader& shader, uint32_t variant, Program& p);
  void ApplyFrameUniforms(Program& p);
  void ApplyValues(Program& p, const Material& material, const PropertyBlock* block);
  void ApplyState(const ShaderDesc& d);
  void BindTexture(const Texture* t, int unit);
  void UploadMesh(const Mesh& mesh);
  GLintptr Stream(const void* data, size_t bytes);
  void EnsureTarget(int width, int height);

  bool desktop_;
  unsigned int fragmentQuery_ = 0;
  bool offscreen_;
  std::vector<std::vector<Program>> programs_;
  FrameUniforms frame_;
  int width_ = 1, height_ = 1;
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  void SizeTarget(Target& t, int width, int height, const char* what);
  void DeleteTarget(Target& t);
  Target frameTarget_;  // the offscreen frame (headless and the sim's screenshots)
  Target sceneTarget_;    // the cameras' smaller target while a render scale is below 1
  bool inScene_ = false;
  GLuint stream_ = 0;  // ring buffer for instance data
  size_t streamSize_ = 0, streamHead_ = 0;
  GLuint emptyVao_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
  GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
  size_t overlayVboSize_ = 0, overlayIboSize_ = 0;
  std::vector<uint8_t> scratch_;
  std::vector<uint8_t> readback_;
  // Cached state.
  int blend_ = -1, zTest_ = -1, zWrite_ = -1, cull_ = -1;
};

}  // namespace Korvane
