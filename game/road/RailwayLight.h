// One light post of a railway crossing; the crossing switches its lamps while a train comes.
#pragma once
#include "game/road/ModuleObject.h"

namespace Korvane {

class ColorMaskRenderer;

class RailwayLight : public ModuleObject {
 public:
  Korvane::ColorMaskRenderer* ColorMaskRenderer() const { return colorMaskRenderer_; }
  void SetColorMaskRenderer(Korvane::ColorMaskRenderer* r) { colorMaskRenderer_ = r; }

  void OnCreate() override;
  // Lit dark: the lamps only blink once a train is sent.
  void Spawn() override;
  void Despawn() override;

 private:
  Korvane::ColorMaskRenderer* colorMaskRenderer_ = nullptr;
};

}  // namespace Korvane
