// The headless backend: no GL at all. It accepts every call, counts draws as the GL backend would
// and remembers which shader variants were prepared, so renderer state can be tested without a GPU.
#pragma once
#include <set>
#include <tuple>

#include "engine/render/GpuDevice.h"

namespace Korvane {

class NullDevice : public GpuDevice {
 public:
  bool IsHeadless() const override { return true; }
  bool PrepareVariant(const Shader& shader, uint32_t variant) override;
  bool IsVariantReady(const Shader& shader, uint32_t variant) const override;
  void BeginFrame(int, int) override {}
  void SetFrameUniforms(const FrameUniforms&) override {}
  void Clear(bool, const Color&, bool) override {}
  void DrawMeshes(const MeshDraw& draw) override;
  void DrawParticles(const Material& material, const PropertyBlock*, uint32_t variant, const ParticleInstance*,
                     int count) override;
  void DrawFullscreen(const Material& material, const PropertyBlock*, uint32_t variant) override;
  void DrawOverlay(const OverlayVertex*, int, const uint16_t*, int indexCount, const Texture*) override;
  void EndFrame() override {}
  bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
  void ReleaseMesh(GpuHandle& h) override { h = GpuHandle{}; }
  void ReleaseTexture(GpuHandle& h) override { h = GpuHandle{}; }
  size_t PreparedCount() const { return prepared_.size(); }

 private:
  void Use(const Material& material, uint32_t variant);
  std::set<std::tuple<int, uint32_t, uint32_t>> prepared_;  // shader index, generation, variant
};

}  // namespace Korvane
