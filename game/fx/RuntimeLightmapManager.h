// Restores the baked lightmaps of pooled road pieces: at a level start every record in the loaded
// scenes gives its renderer its lightmap index and offset, and the distinct lightmaps become the
// renderer's global list in index order. The road of this game is made in code and carries no baked
// records, so the list stays empty there; the bookkeeping is the same either way.
#pragma once
#include <vector>

#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace Korvane {

class RuntimeLightmapManager : public Component {
 public:
  class LightmapInfo {
   public:
    LightmapInfo(int index, LightmapSet lightmap) : index(index), lightmap(std::move(lightmap)) {}
    int Index() const { return index; }
    const LightmapSet& Lightmap() const { return lightmap; }

   private:
    int index;
    LightmapSet lightmap;
  };
  // Ascending index: +1 when x's index is larger, -1 when smaller, 0 when equal.
  struct SortLightmapInfo {
    int Compare(const LightmapInfo& x, const LightmapInfo& y) const {
      return x.Index() > y.Index() ? 1 : x.Index() < y.Index() ? -1 : 0;
    }
    bool operator()(const LightmapInfo& x, const LightmapInfo& y) const { return Compare(x, y) < 0; }
  };

  virtual void FindAndAssignLightmaps();
  void OnDestroy() override;

  // The extraction on its own: the records' renderers get their index and offset, and the distinct
  // lightmap sets come back sorted by index.
  std::vector<LightmapSet> ExtractLightmaps();
};

}  // namespace Korvane
