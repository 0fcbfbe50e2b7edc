// One paint colour, and an ordered group of them with a fallback. Saves hold only colour ids.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "game/core/IUniqueID.h"

namespace Korvane {

class ReferenceColor : public IUniqueID {
 public:
  int id = 0;
  std::string displayName;
  bool isDefault = false;  // owned by every player from the start
  Korvane::Color32 color{255, 255, 255, 255};
  float reflectivity = 1;

  int Id() const override { return id; }
  const std::string& DisplayName() const { return displayName; }
  bool IsDefault() const { return isDefault; }
  Korvane::Color32 Color32() const { return color; }
  float Reflectivity() const { return reflectivity; }
};

class ReferenceColorGroup {
 public:
  const ReferenceColor* fallbackColor = nullptr;
  std::vector<const ReferenceColor*> referenceColors;

  const ReferenceColor* operator[](int index) const { return referenceColors[static_cast<size_t>(index)]; }
  int Count() const { return static_cast<int>(referenceColors.size()); }
  // The first colour with that id; otherwise the fallback when asked for, else null.
  const ReferenceColor* FindReferenceColor(int id, bool returnFallback) const {
    for (const ReferenceColor* c : referenceColors)
      if (c && c->Id() == id) return c;
    return returnFallback ? fallbackColor : nullptr;
  }
  bool HasReferenceColorId(int id) const { return FindReferenceColor(id, false) != nullptr; }
};

}  // namespace Korvane
