/*
 * Holds one process-wide set of scene settings, lightmaps and lightmap mode, which callers read
 * and change in place through Get.
 */
#include "engine/render/RenderSettings.h"

namespace Korvane::RenderSettings {
namespace {
RenderSettingsData& Data() {
  static RenderSettingsData d;
  return d;
}
std::vector<LightmapSet>& LightmapList() {
  static std::vector<LightmapSet> v;
  return v;
}
LightmapMode mode = LightmapMode::NonDirectional;
}  // namespace

RenderSettingsData& Get() { return Data(); }
void Reset() {
  // Assigns into the same object, so references obtained from Get stay valid and see the defaults.
  Data() = RenderSettingsData{};
  LightmapList().clear();
  mode = LightmapMode::NonDirectional;
}

void SetLightmaps(std::vector<LightmapSet> sets) { LightmapList() = std::move(sets); }
const std::vector<LightmapSet>& Lightmaps() { return LightmapList(); }
void SetLightmapMode(LightmapMode m) { mode = m; }
LightmapMode GetLightmapMode() { return mode; }

}  // namespace Korvane::RenderSettings
