/*
 * Puts baked lighting back onto renderers in one walk over the records, which also gathers the
 * sets for the global list that OnDestroy empties again.
 */
#include "game/fx/RuntimeLightmapManager.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/fx/RuntimeLightmapData.h"

namespace Korvane {

std::vector<LightmapSet> RuntimeLightmapManager::ExtractLightmaps() {
  std::vector<RuntimeLightmapData*> records;
  GetWorld().FindObjectsOfType(records, true);
  std::vector<LightmapInfo> infos;
  for (RuntimeLightmapData* data : records) {
    for (const RuntimeLightmapRendererInfo& info : data->lightmapRendererInfos) {
      if (Renderer* r = info.Renderer()) {
        r->lightmapIndex = info.LightmapIndex();
        r->lightmapScaleOffset = info.LightmapScaleOffset();
      }
      // The walk stops at the first entry without a colour lightmap: the lightmap counts as not held.
      bool held = false;
      // Sets are matched by colour texture alone, so of several records sharing one, the first met
      // supplies the index, directional map and shadow mask.
      for (const LightmapInfo& entry : infos) {
        if (!entry.Lightmap().color) break;
        if (entry.Lightmap().color == info.Lightmap()) {
          held = true;
          break;
        }
      }
      if (!held) infos.emplace_back(info.LightmapIndex(), LightmapSet{info.Lightmap(), info.DirLightmap(), info.ShadowMask()});
    }
  }
  std::stable_sort(infos.begin(), infos.end(), SortLightmapInfo{});
  // Only the order survives here, not the index: sets numbered 0, 1, 2 land at those positions,
  // while 0 and 2 would land at 0 and 1.
  std::vector<LightmapSet> sets;
  sets.reserve(infos.size());
  for (const LightmapInfo& entry : infos) sets.push_back(entry.Lightmap());
  return sets;
}

void RuntimeLightmapManager::FindAndAssignLightmaps() {
  RenderSettings::SetLightmaps(ExtractLightmaps());
  RenderSettings::SetLightmapMode(LightmapMode::NonDirectional);
}

void RuntimeLightmapManager::OnDestroy() {
  RenderSettings::SetLightmaps({});
  RenderSettings::SetLightmapMode(LightmapMode::NonDirectional);
}

}  // namespace Korvane
