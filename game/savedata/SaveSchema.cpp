/*
 * Holds the table that describes each class of the save stream, and the lookups over it. Small
 * constexpr helpers build the member lists, and kClasses ties each list to its type code, stream
 * name and kind. ClassOf goes from type to row by index, while FindClass goes from a name to the
 * row by search. The writer takes names and type codes from here but writes the values by its own
 * code, so a change to a member list needs the same change there.
 */
#include "game/savedata/SaveSchema.h"

#include <array>

namespace Korvane::Data::Save {
namespace {

// A macro, because adjacent literals are joined at compile time: the same text goes into the list
// names below and out through LibraryName, so they cannot differ.
#define KORVANE_GAME_LIBRARY "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
constexpr const char* kListOfVehicleStatus =
    "System.Collections.Generic.List`1[[VehicleStatus, " KORVANE_GAME_LIBRARY "]]";
constexpr const char* kListOfInt32 =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr const char* kListOfLevelData = "System.Collections.Generic.List`1[[LevelData, " KORVANE_GAME_LIBRARY "]]";

// A primitive member points at nothing, so Type::GameData is only a filler for target here and in
// the next two helpers. No reference in the tables has GameData as its real target.
constexpr Member Int32(const char* name) {
  return {name, BinaryType::Primitive, Primitive::Int32, nullptr, Type::GameData};
}
constexpr Member Single(const char* name) {
  return {name, BinaryType::Primitive, Primitive::Single, nullptr, Type::GameData};
}
constexpr Member Boolean(const char* name) {
  return {name, BinaryType::Primitive, Primitive::Boolean, nullptr, Type::GameData};
}
// Serves arrays of the game's own classes too, such as "TaskData[]", since their type also belongs
// to the game's library.
constexpr Member ClassRef(const char* name, const char* typeName, Type target) {
  return {name, BinaryType::Class, Primitive::None, typeName, target};
}
constexpr Member ListRef(const char* name, const char* typeName, Type target) {
  return {name, BinaryType::SystemClass, Primitive::None, typeName, target};
}
// Needs no type name: the element's primitive code says all the stream records about such an
// array.
constexpr Member PrimitiveArray(const char* name, Primitive element, Type target) {
  return {name, BinaryType::PrimitiveArray, element, nullptr, target};
}

// The order has to match the GameData case of the writer's WriteObject, which writes the values
// without looking at this list. The same holds for the other classes.
constexpr Member kGameData[] = {
    Int32("money"),
    Int32("gold"),
    Int32("currentVehicleId"),
    Int32("currentLevelId"),
    ClassRef("soundSettings", "SoundSettings", Type::SoundSettings),
    ListRef("allPlayableVehicles", kListOfVehicleStatus, Type::VehicleStatusList),
    ListRef("unlockedColorIds", kListOfInt32, Type::Int32List),
    ListRef("levelData", kListOfLevelData, Type::LevelDataList),
    ClassRef("taskData", "TaskData[]", Type::TaskDataArray),
};
constexpr Member kSoundSettings[] = {Single("masterVolume"), Single("musicVolume"), Single("sfxVolume")};
constexpr Member kVehicleStatus[] = {
    Int32("id"),
    Boolean("unlocked"),
    ClassRef("visualDamage", "VisualDamage", Type::VisualDamage),
    ClassRef("visualSkin", "VisualSkin", Type::VisualSkin),
    ListRef("unlockedPaintJobIds", kListOfInt32, Type::Int32List),
    ListRef("unlockedDecalIds", kListOfInt32, Type::Int32List),
    ListRef("unlockedWheelIds", kListOfInt32, Type::Int32List),
};
constexpr Member kVisualDamage[] = {
    Boolean("frontLeftWheelDamaged"),
    Boolean("frontRightWheelDamaged"),
    Boolean("backLeftWheelDamaged"),
    Boolean("backRightWheelDamaged"),
    PrimitiveArray("body", Primitive::Single, Type::SingleArray),
};
// Read row by row: the writer stores SkinId(skin, i) for rising i, so entry i has to name that
// same id. Index 4, for example, is paintJobColor2Id.
constexpr Member kVisualSkin[] = {
    Int32("glassColorId"),     Int32("lightColor1Id"),    Int32("lightColor2Id"),     Int32("paintJobColor1Id"),
    Int32("paintJobColor2Id"), Int32("paintJobColor3Id"), Int32("decal1Color1Id"),    Int32("decal1Color2Id"),
    Int32("decal1Color3Id"),   Int32("decal2Color1Id"),   Int32("decal2Color2Id"),    Int32("decal2Color3Id"),
    Int32("decal3Color1Id"),   Int32("decal3Color2Id"),   Int32("decal3Color3Id"),    Int32("wheelColor1Id"),
    Int32("wheelColor2Id"),    Int32("wheelColor3Id"),    Int32("currentPaintJobId"), Int32("currentDecal1Id"),
    Int32("currentDecal2Id"),  Int32("currentDecal3Id"),  Int32("currentWheelId"),
};
constexpr Member kLevelData[] = {Int32("id"), Single("farthestDistance"), Int32("highestScore")};
constexpr Member kTaskData[] = {Int32("id"), Int32("variantId"), Int32("count"), Single("time")};
// The array behind _items is written at the list's capacity, so it can be longer than _size: 3
// vehicles with room for 4 give an array of 4 and a _size of 3.
constexpr Member kVehicleStatusList[] = {ClassRef("_items", "VehicleStatus[]", Type::VehicleStatusArray),
                                         Int32("_size"), Int32("_version")};
constexpr Member kInt32List[] = {PrimitiveArray("_items", Primitive::Int32, Type::Int32Array), Int32("_size"),
                                 Int32("_version")};
constexpr Member kLevelDataList[] = {ClassRef("_items", "LevelData[]", Type::LevelDataArray), Int32("_size"),
                                     Int32("_version")};

// Row order has to equal the order of Type, because ClassOf uses the type's value as index:
// LevelData has value 5 and is the sixth row.
const std::array<Class, kClassCount> kClasses{{
    {Type::GameData, "Korvane.Data.GameData", false, kGameData},
    {Type::SoundSettings, "SoundSettings", false, kSoundSettings},
    {Type::VehicleStatus, "VehicleStatus", false, kVehicleStatus},
    {Type::VisualDamage, "VisualDamage", false, kVisualDamage},
    {Type::VisualSkin, "VisualSkin", false, kVisualSkin},
    {Type::LevelData, "LevelData", false, kLevelData},
    {Type::TaskData, "TaskData", false, kTaskData},
    {Type::VehicleStatusList, kListOfVehicleStatus, true, kVehicleStatusList},
    {Type::Int32List, kListOfInt32, true, kInt32List},
    {Type::LevelDataList, kListOfLevelData, true, kLevelDataList},
}};

// Stops the build when a skin id is dropped or added by mistake; two swapped names would still
// pass.
static_assert(std::size(kVisualSkin) == 23);

}  // namespace

std::string_view LibraryName() { return KORVANE_GAME_LIBRARY; }

// Takes only types for which IsClass holds, since the array types have no row in the table.
const Class& ClassOf(Type type) { return kClasses[static_cast<size_t>(type)]; }

// Both the name and the kind must match, so a list's name asked for as a library class gives null.
const Class* FindClass(std::string_view name, bool system) {
  for (const Class& c : kClasses)
    if (c.system == system && name == c.name) return &c;
  return nullptr;
}

// Expects the bare element name, "LevelData" and not "LevelData[]". Classes that are never array
// elements, such as SoundSettings, give null.
const Class* FindArrayElementClass(std::string_view name) {
  for (Type t : {Type::TaskData, Type::VehicleStatus, Type::LevelData})
    if (name == ClassOf(t).name) return &ClassOf(t);
  return nullptr;
}

// Meant for the three classes that FindArrayElementClass can return; the default branch stands for
// TaskData.
Type ArrayOf(Type elementClass) {
  switch (elementClass) {
    case Type::VehicleStatus:
      return Type::VehicleStatusArray;
    case Type::LevelData:
      return Type::LevelDataArray;
    default:
      return Type::TaskDataArray;
  }
}

// Arrays have no row in kClasses and need their names here; lists have one, but its full .NET name
// is too long for a message.
const char* DisplayName(Type type) {
  switch (type) {
    case Type::Int32Array:
      return "Int32[]";
    case Type::SingleArray:
      return "Single[]";
    case Type::TaskDataArray:
      return "TaskData[]";
    case Type::VehicleStatusArray:
      return "VehicleStatus[]";
    case Type::LevelDataArray:
      return "LevelData[]";
    case Type::VehicleStatusList:
      return "List<VehicleStatus>";
    case Type::Int32List:
      return "List<Int32>";
    case Type::LevelDataList:
      return "List<LevelData>";
    default:
      return ClassOf(type).name;
  }
}

}  // namespace Korvane::Data::Save
