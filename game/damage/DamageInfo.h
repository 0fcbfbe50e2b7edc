// The authored damage data of one vehicle model: its body mesh made for damage (one dent blend
// shape per body area, vertex colours for damage marks) and the body areas (damage groups) in
// area-index order.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"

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
  MeshPtr generatedMesh;
  std::vector<DamageGroup> damageGroups;

  const std::vector<DamageGroup>& DamageGroups() const { return damageGroups; }
  // A copy of the generated mesh with the same name, marked as changing often. Null without one.
  MeshPtr GetGeneratedCopy() const {
    if (!generatedMesh) return nullptr;
    MeshPtr copy = generatedMesh->Copy();
    copy->MarkDynamic();
    return copy;
  }
};

}  // namespace Korvane
