// One garage vehicle's catalogue of parts, with the parts and colours a vehicle new to the saved game
// starts with. Lookups are generic over the part kind (CustomPaintJob, CustomDecal, CustomWheel);
// asked for any other type they report an empty result (-1, null, false) instead of failing.
#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "game/skins/CustomPart.h"
#include "game/skins/ReferenceColor.h"

namespace Korvane {

namespace Data {
class VehicleStatus;
}

// Whether T is one of the three part kinds a skin database holds.
template <class T>
inline constexpr bool IsCustomPartKind =
    std::is_same_v<T, CustomPaintJob> || std::is_same_v<T, CustomDecal> || std::is_same_v<T, CustomWheel>;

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

  // Length of T's array; -1 for a type that is not a part kind.
  template <class T>
  int CustomPartCount() const {
    if constexpr (IsCustomPartKind<T>)
      return static_cast<int>(PartsOf<T>().size());
    else
      return -1;
  }

  // Decals placed where the filter says (sharing at least one placement bit); paint jobs and wheels
  // ignore the filter.
  template <class T>
  int CustomPartCount(DecalPlacment filter) const {
    if constexpr (std::is_same_v<T, CustomDecal>) {
      int n = 0;
      for (const CustomDecal* d : decals)
        if (d && PlacedIn(*d, filter)) ++n;
      return n;
    } else {
      return CustomPartCount<T>();
    }
  }

  // The first part of T's array with that id, else T's default part. Any other type logs an error
  // and gives null.
  template <class T>
  const T* GetCustomPart(int id) const {
    if constexpr (IsCustomPartKind<T>) {
      for (const T* part : PartsOf<T>())
        if (part && part->Id() == id) return part;
      return DefaultOf<T>();
    } else {
      Log::Error(std::string("The type ") + TypeName<T>() + " is not a custom part type.");
      return nullptr;
    }
  }

  // The element at index (0..count-1) of T's array; null out of range or for another type.
  template <class T>
  const T* GetCustomPartByIndex(int index) const {
    if constexpr (IsCustomPartKind<T>) {
      const auto& parts = PartsOf<T>();
      if (index < 0 || static_cast<size_t>(index) >= parts.size()) return nullptr;
      return parts[static_cast<size_t>(index)];
    } else {
      return nullptr;
    }
  }

  // Where that very record stands in T's array; -1, with an error logged, when it is not there.
  template <class T>
  int GetCustomPartIndex(const CustomPart* customPart) const {
    if constexpr (IsCustomPartKind<T>) {
      const auto& parts = PartsOf<T>();
      for (size_t i = 0; i < parts.size(); ++i)
        if (customPart && static_cast<const CustomPart*>(parts[i]) == customPart) return static_cast<int>(i);
    }
    Log::Error(std::string("The Skin ") + (customPart ? customPart->DisplayName() : std::string("(none)")) +
               " does not exist in the SkinDataBase.");
    return -1;
  }

  // T's array holds that very record.
  template <class T>
  bool HasCustomPart(const T* customPart) const {
    if constexpr (IsCustomPartKind<T>) {
      if (!customPart) return false;
      for (const T* part : PartsOf<T>())
        if (part == customPart) return true;
    }
    return false;
  }

  // Some part of kind T has that id.
  template <class T>
  bool HasCustomPart(int id) const {
    if constexpr (IsCustomPartKind<T>) {
      for (const T* part : PartsOf<T>())
        if (part && part->Id() == id) return true;
    }
    return false;
  }

  // Clears parts, then appends in array order every part of kind T the status owns.
  template <class T>
  void GetUnlockedCustomParts(std::vector<const T*>& parts, const Data::VehicleStatus& status) const {
    parts.clear();
    if constexpr (IsCustomPartKind<T>)
      for (const T* part : PartsOf<T>())
        if (part && Owns(status, part)) parts.push_back(part);
  }

  // As above; decals must also share a placement bit with the filter.
  template <class T>
  void GetUnlockedCustomParts(std::vector<const T*>& parts, const Data::VehicleStatus& status,
                              DecalPlacment filter) const {
    GetUnlockedCustomParts<T>(parts, status);
    if constexpr (std::is_same_v<T, CustomDecal>)
      std::erase_if(parts, [filter](const CustomDecal* d) { return !PlacedIn(*d, filter); });
  }

  static bool PlacedIn(const CustomDecal& decal, DecalPlacment filter) {
    return (static_cast<int>(decal.Placement()) & static_cast<int>(filter)) != 0;
  }

 private:
  // Defined with the vehicle status, which this header does not see.
  static bool Owns(const Data::VehicleStatus& status, const CustomPart* part);

  template <class T>
  static const char* TypeName() {
    if constexpr (std::is_same_v<T, CustomPart>)
      return "CustomPart";
    else
      return typeid(T).name();
  }

  template <class T>
  const std::vector<const T*>& PartsOf() const {
    if constexpr (std::is_same_v<T, CustomPaintJob>)
      return paintJobs;
    else if constexpr (std::is_same_v<T, CustomDecal>)
      return decals;
    else
      return wheels;
  }

  template <class T>
  const T* DefaultOf() const {
    if constexpr (std::is_same_v<T, CustomPaintJob>)
      return defaultPaintJob;
    else if constexpr (std::is_same_v<T, CustomDecal>)
      return defaultDecal;
    else
      return defaultWheel;
  }
};

}  // namespace Korvane
