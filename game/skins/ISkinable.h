// Anything a skin can be drawn on: the renderer carrying the paint shader and the skin record.
#pragma once

namespace Korvane {

class Renderer;
namespace Data {
class VisualSkin;
}

class ISkinable {
 public:
  virtual ~ISkinable() = default;
  virtual Korvane::Renderer* Renderer() const = 0;
  virtual Data::VisualSkin* GetVisualSkin() = 0;
};

}  // namespace Korvane
