// A renderer with two materials to switch between: its base look and an altered one (a locked
// vehicle in the garage, a burnt wreck on the road).
#pragma once
#include "engine/render/Material.h"

namespace Korvane {

class Renderer;

struct AlterableRenderer {
  AlterableRenderer() = default;
  AlterableRenderer(Korvane::Renderer* r, MaterialPtr base, MaterialPtr altered)
      : renderer(r), baseMaterial(std::move(base)), alteredMaterial(std::move(altered)) {}

  Korvane::Renderer* renderer = nullptr;
  MaterialPtr baseMaterial;
  MaterialPtr alteredMaterial;

  void SetToAlteredMaterial() const;
  void SetToBaseMaterial() const;
};

}  // namespace Korvane
