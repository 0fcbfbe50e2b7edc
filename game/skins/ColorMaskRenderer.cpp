/*
 * Writes three colours into a property block and hands that block to the renderer found at
 * creation. Enabling the component shows a random look; the overload with a target lights one
 * channel and blackens the others. Both overloads fill the same block and end in Apply, and both
 * do nothing while the look count is zero, so creation has to run before either has an effect.
 */
#include "game/skins/ColorMaskRenderer.h"

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace Korvane {
namespace {
struct ChannelIds {
  int color1 = Shader::PropertyToID("_Color1");
  int color2 = Shader::PropertyToID("_Color2");
  int color3 = Shader::PropertyToID("_Color3");
};
// The ids are looked up on the first call, not during static initialisation, and then shared by
// all instances.
const ChannelIds& Ids() {
  static const ChannelIds ids;
  return ids;
}
}  // namespace

void ColorMaskRenderer::OnCreate() {
  renderer_ = Object().GetComponent<Korvane::Renderer>();
  // The count is taken once here. Code that changes channelColors later must update it too, since
  // it bounds the index into the vector.
  channelColorsLength = static_cast<int>(channelColors.size());
}

void ColorMaskRenderer::OnEnable() { SetRandomRendererColors(); }

void ColorMaskRenderer::SetRandomRendererColors() {
  if (channelColorsLength <= 0) return;
  const auto& ids = Ids();
  if (channelColorsLength >= 2) {
    const int index = Random::Range(0, channelColorsLength);
    // A repeated draw skips the colour writes. With three looks and 1 shown, drawing 1 leaves the
    // block alone, while drawing 2 writes look 2 and remembers it. The starting value -1 matches
    // no index, so the first draw writes.
    if (index != previousChannelIndex) {
      const ChannelColor3& c = channelColors[static_cast<size_t>(index)];
      propertyBlock.SetColor(ids.color1, c.Color1);
      propertyBlock.SetColor(ids.color2, c.Color2);
      propertyBlock.SetColor(ids.color3, c.Color3);
      previousChannelIndex = index;
    }
  } else {
    if (previousChannelIndex != 0) {
      const ChannelColor3& c = channelColors[0];
      propertyBlock.SetColor(ids.color1, c.Color1);
      propertyBlock.SetColor(ids.color2, c.Color2);
      propertyBlock.SetColor(ids.color3, c.Color3);
    }
    previousChannelIndex = 0;
  }
  Apply();
}

void ColorMaskRenderer::SetRandomRendererColors(int onTarget) {
  if (channelColorsLength <= 0) return;
  const auto& ids = Ids();
  const Color black = Color::Black();
  // Clearing drops everything in the block, so a target outside -1 to 2 applies it with no colours
  // set.
  propertyBlock.Clear();
  if (onTarget == -1) {
    propertyBlock.SetColor(ids.color1, black);
    propertyBlock.SetColor(ids.color2, black);
    propertyBlock.SetColor(ids.color3, black);
  } else {
    const int index = channelColorsLength >= 2 ? Random::Range(0, channelColorsLength) : 0;
    const ChannelColor3& c = channelColors[static_cast<size_t>(index)];
    switch (onTarget) {
      case 0:
        propertyBlock.SetColor(ids.color1, c.Color1);
        propertyBlock.SetColor(ids.color2, black);
        propertyBlock.SetColor(ids.color3, black);
        break;
      case 1:
        propertyBlock.SetColor(ids.color1, black);
        propertyBlock.SetColor(ids.color2, c.Color2);
        propertyBlock.SetColor(ids.color3, black);
        break;
      case 2:
        propertyBlock.SetColor(ids.color1, black);
        propertyBlock.SetColor(ids.color2, black);
        propertyBlock.SetColor(ids.color3, c.Color3);
        break;
      default:
        break;
    }
  }
  Apply();
}

void ColorMaskRenderer::Apply() {
  if (renderer_) renderer_->SetPropertyBlock(propertyBlock);
}

}  // namespace Korvane
