// The fleet's cosmetic catalogue, built in code: four rarities with their frames, the three colour
// groups (twelve body-and-wheel colours, six light colours, six glass colours), the paint jobs with
// their masks, the decals (a blank one placed everywhere, every car's default) and the wheel designs, each with its icon,
// and one skin database per playable car. Made once per process.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/skins/CustomPart.h"
#include "game/skins/Rarity.h"
#include "game/skins/ReferenceColor.h"
#include "game/skins/SkinDataBase.h"

namespace Korvane::FleetSkins {

inline constexpr const char* SOURCE_FILE = "content/skins/FleetSkins.cpp";

// Common, rare, epic, legendary, most common first.
const std::vector<const Rarity*>& Rarities();
const std::vector<std::string>& RarityNames();

const ReferenceColorGroup& BodyAndWheelColors();
const ReferenceColorGroup& EmissionColors();
const ReferenceColorGroup& GlassColors();

const std::vector<const CustomPaintJob*>& PaintJobs();
const std::vector<const CustomDecal*>& Decals();
const std::vector<const CustomWheel*>& Wheels();

// What differs between the cars' catalogues: which paint jobs a car offers, and the parts and colours
// it starts with (ids).
struct CarSkinPlan {
  const char* name;
  std::vector<int> paintJobIds;
  int defaultPaintJob;
  int defaultWheel;
  int body1, body2, body3;  // paint job colours
  int wheel1, wheel2, wheel3;
  int decal1, decal2, decal3;
};

// A skin database for a plan, kept for the process (by plan name).
const SkinDataBase& SkinsFor(const CarSkinPlan& plan);

// A round colour swatch: the colour with a highlight as bright as its reflectivity.
SpritePtr ColorSwatch(const ReferenceColor& color);

}  // namespace Korvane::FleetSkins
