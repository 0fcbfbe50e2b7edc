// Cosmetic parts a vehicle can wear: paint jobs, decals and wheels. Authored, referenced by identity;
// saves hold only their ids.
#pragma once
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "game/core/IUniqueID.h"

namespace Korvane {

class Rarity;

enum DecalPlacment : int { Hood = 1, Roof = 2, Sides = 4 };

class CustomPart : public IUniqueID {
 public:
  int id = 0;
  std::string displayName;
  SpritePtr icon;  // the picture on a part swatch
  const Korvane::Rarity* rarity = nullptr;
  bool usesChannel1 = false;
  bool usesChannel2 = false;
  bool usesChannel3 = false;

  int Id() const override { return id; }
  const std::string& DisplayName() const { return displayName; }
  const SpritePtr& Icon() const { return icon; }
  const Korvane::Rarity* Rarity() const { return rarity; }
  bool UsesChannel1() const { return usesChannel1; }
  bool UsesChannel2() const { return usesChannel2; }
  bool UsesChannel3() const { return usesChannel3; }
};

class CustomPaintJob : public CustomPart {
 public:
  TexturePtr mask;  // three-channel mask of the paint job; none draws without one

  const TexturePtr& Mask() const { return mask; }
};

class CustomDecal : public CustomPart {
 public:
  DecalPlacment decalPlacement = Hood;
  TexturePtr mask;  // three-channel mask of the decal; none switches the slot off

  DecalPlacment Placement() const { return decalPlacement; }
  const TexturePtr& Mask() const { return mask; }
};

class CustomWheel : public CustomPart {
 public:
  MeshPtr mesh;  // the wheel's rim

  const MeshPtr& Mesh() const { return mesh; }
};

}  // namespace Korvane
