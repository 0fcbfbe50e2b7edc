// Orderings of parts (by rarity weight) and colours (by reflectivity) for the customise screen's sort.
// Compare gives -1, 0 or +1; the call operator is the strict "comes before" a list sort wants. The
// two run in opposite senses for the same flag: ascending puts the most common part first but the
// least reflective colour first.
#pragma once
#include "game/skins/CustomPart.h"
#include "game/skins/Rarity.h"
#include "game/skins/ReferenceColor.h"

namespace Korvane {

class CustomPartComparer {
 public:
  explicit CustomPartComparer(bool assending) : assending(assending) {}

  int Compare(const CustomPart* x, const CustomPart* y) const {
    const float wx = WeightOf(x), wy = WeightOf(y);
    if (wx == wy) return 0;
    if (assending) return wx < wy ? 1 : -1;
    return wx < wy ? -1 : 1;
  }
  bool operator()(const CustomPart* x, const CustomPart* y) const { return Compare(x, y) < 0; }

  bool assending;

 private:
  // A part without a rarity sorts as a fresh rarity would (weight 1); content checks refuse one.
  static float WeightOf(const CustomPart* part) { return part && part->Rarity() ? part->Rarity()->Weight() : 1.f; }
};

class ReferenceColorComparer {
 public:
  explicit ReferenceColorComparer(bool assending) : assending(assending) {}

  int Compare(const ReferenceColor* x, const ReferenceColor* y) const {
    const float rx = x ? x->Reflectivity() : 1.f, ry = y ? y->Reflectivity() : 1.f;
    if (rx == ry) return 0;
    if (assending) return rx < ry ? -1 : 1;
    return rx < ry ? 1 : -1;
  }
  bool operator()(const ReferenceColor* x, const ReferenceColor* y) const { return Compare(x, y) < 0; }

  bool assending;
};

}  // namespace Korvane
