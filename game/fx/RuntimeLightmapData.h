// Baked lighting of pooled road pieces, restored at run time: each lightmapped renderer's record of
// where it reads its lightmap, and the manager that rebuilds the renderer's global lightmap list from
// every record in the loaded scenes when a level starts.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Renderer;

class RuntimeLightmapRendererInfo {
 public:
  RuntimeLightmapRendererInfo() = default;
  RuntimeLightmapRendererInfo(Korvane::Renderer* renderer, int lightmapIndex, const Vector4& lightmapOffsetScale,
                              TexturePtr lightmap, TexturePtr dirLightmap, TexturePtr shadowMask)
      : renderer(renderer),
        lightmapIndex(lightmapIndex),
        lightmapOffsetScale(lightmapOffsetScale),
        lightmap(std::move(lightmap)),
        dirLightmap(std::move(dirLightmap)),
        shadowMask(std::move(shadowMask)) {}

  Korvane::Renderer* Renderer() const { return renderer; }
  int LightmapIndex() const { return lightmapIndex; }
  const Vector4& LightmapScaleOffset() const { return lightmapOffsetScale; }
  const TexturePtr& Lightmap() const { return lightmap; }
  const TexturePtr& DirLightmap() const { return dirLightmap; }
  const TexturePtr& ShadowMask() const { return shadowMask; }

 private:
  Korvane::Renderer* renderer = nullptr;
  int lightmapIndex = -1;
  Vector4 lightmapOffsetScale{1, 1, 0, 0};
  TexturePtr lightmap;
  TexturePtr dirLightmap;
  TexturePtr shadowMask;
};

// On an object whose renderers carry baked lighting (the road piece templates).
class RuntimeLightmapData : public Component {
 public:
  std::vector<RuntimeLightmapRendererInfo> lightmapRendererInfos;
};

}  // namespace Korvane
