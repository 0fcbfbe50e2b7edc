/*
 * Swaps the held renderer's shared material between two stored ones; without a renderer both calls
 * do nothing.
 */
#include "game/skins/AlterableRenderer.h"

#include "engine/render/Renderer.h"

namespace Korvane {

void AlterableRenderer::SetToAlteredMaterial() const {
  if (renderer) renderer->SetSharedMaterial(alteredMaterial);
}

void AlterableRenderer::SetToBaseMaterial() const {
  if (renderer) renderer->SetSharedMaterial(baseMaterial);
}

}  // namespace Korvane
