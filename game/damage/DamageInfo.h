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

  // Vehicles draw the generated mesh itself until their first damage mark, and then a copy of their
  // own: most vehicles of a pool are never marked, so copies for all of them would be memory held for
  // nothing. While any vehicle of the model exists, `copyStock` copies are held ready (made when the
  // first one is created, while loading), so a first mark in play allocates nothing.
  int copyStock = 0;

  // A vehicle of this model was created / destroyed: the first fills the stock, the last empties it.
  void AddUser();
  void RemoveUser();
  // A copy from the stock, or a new one when the stock is empty. Its colours are the generated mesh's.
  MeshPtr TakeCopy();
  // Takes a copy back with the generated mesh's colours (written into its own buffer). A copy the
  // stock has no room for, or one that no longer matches the generated mesh, is let go.
  void ReturnCopy(MeshPtr copy);
  int StockedCopies() const { return static_cast<int>(stock_.size()); }

 private:
  std::vector<MeshPtr> stock_;
  int users_ = 0;
};

}  // namespace Korvane
