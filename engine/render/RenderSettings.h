// Scene-wide look: ambient light, distance fog, the sky gradient that clears the frame, the default
// sun, the world-bend scale, and the lightmap list renderers index.
#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Korvane {

struct LightmapSet {
  TexturePtr color;
  TexturePtr direction;
  TexturePtr shadowMask;
};

enum class LightmapMode : uint8_t { NonDirectional, Directional };

struct RenderSettingsData {
  Color ambient = Color::Hex(0x8A9BB8);     // cool
  Color skyTop = Color::Hex(0x6FB6E8);      // light blue
  Color skyHorizon = Color::Hex(0xEEF3F6);  // near white
  bool fog = true;
  Color fogColor = Color::Hex(0xEEF3F6);  // the horizon, so far things melt into the sky
  float fogStart = 60.f;
  float fogEnd = 190.f;
  Vector3 sunDirection = Vector3(-0.35f, -0.8f, 0.5f);  // the way the default sun shines
  Color sunColor = Color::Hex(0xFFF1DC);                // warm
  // Distance from the camera at which the bend moves the world sideways by "_TurnAmount" units;
  // the shift grows with the square of the distance.
  float bendDistance = 100.f;
};

namespace RenderSettings {
RenderSettingsData& Get();
void Reset();

void SetLightmaps(std::vector<LightmapSet> sets);
const std::vector<LightmapSet>& Lightmaps();
void SetLightmapMode(LightmapMode mode);
LightmapMode GetLightmapMode();
}  // namespace RenderSettings

// The sideways shift of the bent world at a view-space point: far points move, near ones barely.
inline Vector3 BendViewPoint(const Vector3& view, float turnAmount, float bendDistance) {
  float d = view.z > 0.f ? view.z / (bendDistance > 0.f ? bendDistance : 1.f) : 0.f;
  return Vector3(view.x + turnAmount * d * d, view.y, view.z);
}

}  // namespace Korvane
