// A whole set of colours for a vehicle the player does not own (traffic, police, parked cars), given
// at once. Any entry may be empty: it then leaves the skin's colour of that role as it was.
#pragma once
#include <string>

#include "game/skins/ReferenceColor.h"

namespace Korvane {
namespace Data {
class VisualSkin;
}

class VehicleColorPreset {
 public:
  std::string name;  // the preset's content name, for records that name it

  const ReferenceColor* glassColor = nullptr;
  const ReferenceColor* paintjobColor1 = nullptr;
  const ReferenceColor* paintjobColor2 = nullptr;
  const ReferenceColor* paintjobColor3 = nullptr;
  const ReferenceColor* decal1Color1 = nullptr;
  const ReferenceColor* decal1Color2 = nullptr;
  const ReferenceColor* decal1Color3 = nullptr;
  const ReferenceColor* decal2Color1 = nullptr;
  const ReferenceColor* decal2Color2 = nullptr;
  const ReferenceColor* decal2Color3 = nullptr;
  const ReferenceColor* decal3Color1 = nullptr;
  const ReferenceColor* decal3Color2 = nullptr;
  const ReferenceColor* decal3Color3 = nullptr;
  const ReferenceColor* wheelColor1 = nullptr;
  const ReferenceColor* wheelColor2 = nullptr;
  const ReferenceColor* wheelColor3 = nullptr;
  const ReferenceColor* lightColor1 = nullptr;
  const ReferenceColor* lightColor2 = nullptr;

  const ReferenceColor* GlassColor() const { return glassColor; }
  const ReferenceColor* PaintJobColor1() const { return paintjobColor1; }
  const ReferenceColor* PaintJobColor2() const { return paintjobColor2; }
  const ReferenceColor* PaintJobColor3() const { return paintjobColor3; }
  const ReferenceColor* Decal1Color1() const { return decal1Color1; }
  const ReferenceColor* Decal1Color2() const { return decal1Color2; }
  const ReferenceColor* Decal1Color3() const { return decal1Color3; }
  const ReferenceColor* Decal2Color1() const { return decal2Color1; }
  const ReferenceColor* Decal2Color2() const { return decal2Color2; }
  const ReferenceColor* Decal2Color3() const { return decal2Color3; }
  const ReferenceColor* Decal3Color1() const { return decal3Color1; }
  const ReferenceColor* Decal3Color2() const { return decal3Color2; }
  const ReferenceColor* Decal3Color3() const { return decal3Color3; }
  const ReferenceColor* WheelColor1() const { return wheelColor1; }
  const ReferenceColor* WheelColor2() const { return wheelColor2; }
  const ReferenceColor* WheelColor3() const { return wheelColor3; }
  const ReferenceColor* LightColor1() const { return lightColor1; }
  const ReferenceColor* LightColor2() const { return lightColor2; }
};

// The skin takes every colour the preset holds, reference and id together, each in the same role;
// the preset's empty entries, and a missing preset, leave the skin as it was.
void SetColorsByPreset(Data::VisualSkin& skin, const VehicleColorPreset* colorPreset);

}  // namespace Korvane
