// The closed schema of the saved game stream: its record and type codes, the one library, and every
// class with its members in file order. The writer lays records out from it; the reader accepts
// nothing outside it.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace Korvane::Data::Save {

enum class Record : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class Primitive : uint8_t { None = 0, Boolean = 1, Int32 = 8, Single = 11 };

constexpr uint8_t kBinaryArraySingle = 0;
constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kFirstObjectId = 3;

// Every kind of object in the graph: the classes first, then the arrays.
enum class Type : uint8_t {
  GameData,
  SoundSettings,
  VehicleStatus,
  VisualDamage,
  VisualSkin,
  LevelData,
  TaskData,
  VehicleStatusList,
  Int32List,
  LevelDataList,
  Int32Array,
  SingleArray,
  TaskDataArray,
  VehicleStatusArray,
  LevelDataArray,
};
constexpr int kClassCount = 10;
constexpr int kTypeCount = 15;
constexpr bool IsClass(Type t) { return static_cast<int>(t) < kClassCount; }

struct Member {
  const char* name;
  BinaryType binaryType;
  Primitive primitive;   // for Primitive and PrimitiveArray
  const char* typeName;  // for Class (in the game's library) and SystemClass
  Type target;           // what a reference must point at (not for Primitive)
};

struct Class {
  Type type;
  const char* name;
  bool system;  // a system class: no library
  std::span<const Member> members;
};

std::string_view LibraryName();
const Class& ClassOf(Type type);
// The class of that name and kind, or null.
const Class* FindClass(std::string_view name, bool system);
// Element class of an object array ("TaskData", ...), or null.
const Class* FindArrayElementClass(std::string_view name);
Type ArrayOf(Type elementClass);  // TaskData -> TaskDataArray, ...
// How a type is called in messages.
const char* DisplayName(Type type);

}  // namespace Korvane::Data::Save
