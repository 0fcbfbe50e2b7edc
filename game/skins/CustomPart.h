// Cosmetic parts a vehicle can wear: paint jobs, decals and wheels. Authored, referenced by identity;
// saves hold only their ids.
#pragma once
#include <string>

#include "game/core/IUniqueID.h"

namespace Korvane {

class Rarity;

enum DecalPlacment : int { Hood = 1, Roof = 2, Sides = 4 };

class CustomPart : public IUniqueID {
 public:
  int id = 0;
  std::string displayName;
  const Korvane::Rarity* rarity = nullptr;
  bool usesChannel1 = false;
  bool usesChannel2 = false;
  bool usesChannel3 = false;

  int Id() const override { return id; }
  const std::string& DisplayName() const { return displayName; }
  const Korvane::Rarity* Rarity() const { return rarity; }
  bool UsesChannel1() const { return usesChannel1; }
  bool UsesChannel2() const { return usesChannel2; }
  bool UsesChannel3() const { return usesChannel3; }
};

class CustomPaintJob : public CustomPart {};

class CustomDecal : public CustomPart {
 public:
  DecalPlacment decalPlacement = Hood;

  DecalPlacment Placement() const { return decalPlacement; }
};

class CustomWheel : public CustomPart {};

}  // namespace Korvane
