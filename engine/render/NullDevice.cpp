/*
 * Counts draws, instances and triangles in stats_ without drawing anything. Draws that take a
 * material go through Use, which books a late compile when the shader variant was not prepared
 * beforehand and then prepares it.
 */
#include "engine/render/NullDevice.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Korvane {

bool NullDevice::PrepareVariant(const Shader& shader, uint32_t variant) {
  if (variant >= shader.VariantCount()) return false;
  // The generation is part of the key, so a variant prepared under an earlier generation no longer
  // counts as ready.
  prepared_.emplace(shader.Index(), shader.Generation(), variant);
  return true;
}

bool NullDevice::IsVariantReady(const Shader& shader, uint32_t variant) const {
  return prepared_.count({shader.Index(), shader.Generation(), variant}) != 0;
}

void NullDevice::Use(const Material& material, uint32_t variant) {
  const Shader* s = material.GetShader();
  if (s && !IsVariantReady(*s, variant)) {
    // A valid variant is counted once per shader generation, while one out of range is never
    // stored and counts at each draw.
    ++stats_.lateCompiles;
    PrepareVariant(*s, variant);
  }
}

void NullDevice::DrawMeshes(const MeshDraw& draw) {
  if (!draw.mesh || !draw.material || draw.instanceCount <= 0) return;
  Use(*draw.material, draw.variant);
  ++stats_.drawCalls;
  stats_.instances += draw.instanceCount;
  // 36 indices drawn 10 times add 120 triangles.
  stats_.triangles += static_cast<int64_t>(draw.mesh->Indices().size() / 3) * draw.instanceCount;
}

void NullDevice::DrawParticles(const Material& material, const PropertyBlock*, uint32_t variant,
                               const ParticleInstance*, int count) {
  if (count <= 0) return;
  Use(material, variant);
  ++stats_.drawCalls;
  stats_.instances += count;
  stats_.triangles += 2 * count;
}

void NullDevice::DrawFullscreen(const Material& material, const PropertyBlock*, uint32_t variant) {
  Use(material, variant);
  ++stats_.drawCalls;
  stats_.triangles += 1;
}

void NullDevice::DrawOverlay(const OverlayVertex*, int, const uint16_t*, int indexCount, const Texture*) {
  if (indexCount <= 0) return;
  ++stats_.drawCalls;
  stats_.triangles += indexCount / 3;
}

}  // namespace Korvane
