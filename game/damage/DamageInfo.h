// The authored body areas (damage groups) of one vehicle model, in area-index order.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Korvane {

class DamageGroup {
 public:
  std::string blendShapeName;
  int blendShapeIndex = 0;
  Color32 color;
  std::vector<int> vertexColorIndexes;  // the mesh vertices of this area

  int BlendShapeIndex() const { return blendShapeIndex; }
  const std::string& BlendShapeName() const { return blendShapeName; }
  Color32 Color() const { return color; }
  int GetColorIndex(int index) const { return vertexColorIndexes[static_cast<size_t>(index)]; }
  int ColorIndexCount() const { return static_cast<int>(vertexColorIndexes.size()); }
};

class DamageInfo {
 public:
  std::vector<DamageGroup> damageGroups;

  const std::vector<DamageGroup>& DamageGroups() const { return damageGroups; }
};

}  // namespace Korvane
