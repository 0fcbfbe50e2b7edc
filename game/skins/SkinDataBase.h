// One garage vehicle's catalogue of parts, with the parts and colours a vehicle new to the saved game
// starts with. So far the defaults and the lookups by id that the saved game uses.
#pragma once
#include <type_traits>
#include <vector>

#include "game/skins/CustomPart.h"
#include "game/skins/ReferenceColor.h"

namespace Korvane {

class SkinDataBase {
 public:
  const CustomPaintJob* defaultPaintJob = nullptr;
  const CustomDecal* defaultDecal = nullptr;
  const CustomWheel* defaultWheel = nullptr;
  const ReferenceColor* defaultPaintJobColor1 = nullptr;
  const ReferenceColor* defaultPaintJobColor2 = nullptr;
  const ReferenceColor* defaultPaintJobColor3 = nullptr;
  const ReferenceColor* defaultDecalColor1 = nullptr;  // shared by all three decal slots
  const ReferenceColor* defaultDecalColor2 = nullptr;
  const ReferenceColor* defaultDecalColor3 = nullptr;
  const ReferenceColor* defaultWheelColor1 = nullptr;
  const ReferenceColor* defaultWheelColor2 = nullptr;
  const ReferenceColor* defaultWheelColor3 = nullptr;
  const ReferenceColor* defaultGlassColor = nullptr;
  const ReferenceColor* defaultLightColor1 = nullptr;
  const ReferenceColor* defaultLightColor2 = nullptr;
  std::vector<const CustomPaintJob*> paintJobs;
  std::vector<const CustomDecal*> decals;
  std::vector<const CustomWheel*> wheels;

  const CustomPaintJob* DefaultPaintJob() const { return defaultPaintJob; }
  const CustomDecal* DefaultDecal() const { return defaultDecal; }
  const CustomWheel* DefaultWheel() const { return defaultWheel; }
  const ReferenceColor* DefaultPaintJobColor1() const { return defaultPaintJobColor1; }
  const ReferenceColor* DefaultPaintJobColor2() const { return defaultPaintJobColor2; }
  const ReferenceColor* DefaultPaintJobColor3() const { return defaultPaintJobColor3; }
  const ReferenceColor* DefaultDecalColor1() const { return defaultDecalColor1; }
  const ReferenceColor* DefaultDecalColor2() const { return defaultDecalColor2; }
  const ReferenceColor* DefaultDecalColor3() const { return defaultDecalColor3; }
  const ReferenceColor* DefaultWheelColor1() const { return defaultWheelColor1; }
  const ReferenceColor* DefaultWheelColor2() const { return defaultWheelColor2; }
  const ReferenceColor* DefaultWheelColor3() const { return defaultWheelColor3; }
  const ReferenceColor* DefaultGlassColor() const { return defaultGlassColor; }
  const ReferenceColor* DefaultLightColor1() const { return defaultLightColor1; }
  const ReferenceColor* DefaultLightColor2() const { return defaultLightColor2; }

  // Whether some part of kind T (CustomPaintJob, CustomDecal or CustomWheel) has that id.
  template <class T>
  bool HasCustomPart(int id) const {
    for (const T* part : PartsOf<T>())
      if (part && part->Id() == id) return true;
    return false;
  }

 private:
  template <class T>
  const std::vector<const T*>& PartsOf() const {
    if constexpr (std::is_same_v<T, CustomPaintJob>) return paintJobs;
    else if constexpr (std::is_same_v<T, CustomDecal>) return decals;
    else {
      static_assert(std::is_same_v<T, CustomWheel>, "not a custom part kind");
      return wheels;
    }
  }
};

}  // namespace Korvane
