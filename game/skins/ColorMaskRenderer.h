// A renderer whose mesh marks up to three lamp areas by vertex colour channel; this component
// lights them through the "_Color1".."_Color3" shader values (traffic and railway lights).
#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/PropertyBlock.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Renderer;

// The three channel colours of one look of a colour-mask renderer.
struct ChannelColor3 {
  Color Color1 = Color::White();
  Color Color2 = Color::White();
  Color Color3 = Color::White();
};

class ColorMaskRenderer : public Component {
 public:
  std::vector<ChannelColor3> channelColors;  // authored looks
  int previousChannelIndex = -1;
  int channelColorsLength = 0;
  PropertyBlock propertyBlock;

  Korvane::Renderer* Renderer() const { return renderer_; }
  void SetRenderer(Korvane::Renderer* renderer) { renderer_ = renderer; }

  void OnCreate() override;
  void OnEnable() override;

  // Shows a look drawn at random (all three channels), unless it is the one already shown.
  void SetRandomRendererColors();
  // Lights only channel onTarget (0, 1 or 2) of a look drawn at random, the others black;
  // -1 darkens all three; any other value leaves the three cleared.
  void SetRandomRendererColors(int onTarget);

 private:
  void Apply();
  Korvane::Renderer* renderer_ = nullptr;
};

}  // namespace Korvane
