/*
 * Runs through the authored renderer list in order, switching every entry to its altered or base
 * material.
 */
#include "game/fx/MaterialSwap.h"

namespace Korvane {

void MaterialSwap::SetRenderersToOtherMaterial() {
  for (const AlterableRenderer& r : burnableRenderers) r.SetToAlteredMaterial();
}

void MaterialSwap::SetRenderersToBaseMaterial() {
  for (const AlterableRenderer& r : burnableRenderers) r.SetToBaseMaterial();
}

}  // namespace Korvane
