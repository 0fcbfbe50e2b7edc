// The stream of a freshly constructed saved game, record by record, as a table. Each row builder takes
// the parts the tests change, so a damaged variant differs from the table in one place only.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "StreamBytes.h"

namespace Korvane::SaveTest {

// Builds the byte stream of a new saved game as labelled rows, one record to a row, so a test can
// replace or damage one row and join the rest unchanged. FreshRows lists the rows in stream order,
// the record builders fill them through Bytes, and Concat joins their bytes. Labels stay outside
// the stream; RowIndex finds a row by its label. Records refer to each other by object id, so an
// id given to one builder must match the row it points at.
struct Row {
  std::string what;
  Bytes bytes;
};

inline Bytes Concat(const std::vector<Row>& rows) {
  Bytes all;
  for (const Row& r : rows) all.add(r.bytes);
  return all;
}

// The whole label must match, and the first hit wins. An unknown label gives rows.size(), one past
// the end, so check the result before indexing.
inline size_t RowIndex(const std::vector<Row>& rows, std::string_view what) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].what == what) return i;
  return rows.size();
}

// 00 | root id | header id | major | minor
inline Bytes HeaderRecord(int32_t root = 1, int32_t major = 1, int32_t minor = 0) {
  return Bytes().u8({0x00}).i32(root).i32(-1).i32(major).i32(minor);
}

inline Bytes LibraryRecord(int32_t id = 2, std::string_view name = kLibrary) {
  return Bytes().u8({0x0C}).i32(id).str(name);
}

// Nothing checks these fields against each other, so a test can make one disagree, such as a
// memberCount of 8 with nine names still written.
struct GameDataParts {
  int32_t id = 1;
  std::string_view className = "Korvane.Data.GameData";
  int32_t memberCount = 9;
  std::array<std::string_view, 9> names{"money",
                                        "gold",
                                        "currentVehicleId",
                                        "currentLevelId",
                                        "soundSettings",
                                        "allPlayableVehicles",
                                        "unlockedColorIds",
                                        "levelData",
                                        "taskData"};
  // Primitive x4, Class, SystemClass x3, Class
  std::array<uint8_t, 9> types{0x00, 0x00, 0x00, 0x00, 0x04, 0x03, 0x03, 0x03, 0x04};
  std::array<uint8_t, 4> primitives{0x08, 0x08, 0x08, 0x08};  // Int32
  std::string_view soundSettingsType = "SoundSettings";
  std::string_view taskDataType = "TaskData[]";
  // Written after both soundSettingsType and taskDataType, while library is written once, for the
  // class itself.
  int32_t memberLibrary = 2;
  int32_t library = 2;
  int32_t money = 10000;
  // soundSettings, allPlayableVehicles, unlockedColorIds, levelData, taskData
  std::array<int32_t, 5> references{3, 4, 5, 6, 7};
};

inline Bytes GameDataRecord(const GameDataParts& p = {}) {
  Bytes b;
  b.u8({0x05}).i32(p.id).str(p.className).i32(p.memberCount);
  for (auto n : p.names) b.str(n);
  for (auto t : p.types) b.u8({t});
  // The details follow all nine type codes in member order, and stay the same whatever p.types
  // holds.
  for (auto t : p.primitives) b.u8({t});
  b.str(p.soundSettingsType).i32(p.memberLibrary);
  b.strs({kListOfVehicleStatus, kListOfInt32, kListOfLevelData});
  b.str(p.taskDataType).i32(p.memberLibrary);
  b.i32(p.library);
  // Values keep the order of names; each object member then becomes 09 and an id, so soundSettings
  // is 09 03 00 00 00.
  b.i32(p.money).i32(0).i32(0).i32(0);
  for (int32_t r : p.references) b.u8({0x09}).i32(r);
  return b;
}

inline Bytes SoundSettingsRecord(int32_t id = 3) {
  return Bytes()
      .u8({0x05})
      .i32(id)
      .str("SoundSettings")
      .i32(3)
      .strs({"masterVolume", "musicVolume", "sfxVolume"})
      .u8({0x00, 0x00, 0x00})
      .u8({0x0B, 0x0B, 0x0B})  // Single
      .i32(2)
      .f32(1.f)
      .f32(1.f)
      .f32(1.f);
}

// A list class record: _items (Class "<element>[]" in library 2, or PrimitiveArray Int32), _size, _version.
inline Bytes ListRecord(int32_t id, std::string_view listName, std::string_view itemsType, int32_t items,
                        int32_t size = 0, int32_t version = 0, int32_t library = 2) {
  Bytes b;
  b.u8({0x04}).i32(id).str(listName).i32(3).strs({"_items", "_size", "_version"});
  // An empty itemsType selects the primitive form, which leaves library unused. Otherwise library
  // belongs to the type of _items, as an 04 record carries none for its own class.
  if (itemsType.empty()) {
    b.u8({0x07, 0x00, 0x00}).u8({0x08});  // PrimitiveArray of Int32
  } else {
    b.u8({0x04, 0x00, 0x00}).str(itemsType).i32(library);
  }
  b.u8({0x08, 0x08});
  b.u8({0x09}).i32(items).i32(size).i32(version);
  return b;
}

// 07 | id | single | rank 1 | length | Class | element name | library 2
inline Bytes ObjectArrayHead(int32_t id, int32_t length, std::string_view element, int32_t library = 2) {
  // The caller must append as many elements as length says: TaskData[] 7 adds three references,
  // the empty arrays none.
  return Bytes().u8({0x07}).i32(id).u8({0x00}).i32(1).i32(length).u8({0x04}).str(element).i32(library);
}

inline Bytes TaskDataRecord(int32_t id) {
  return Bytes()
      .u8({0x05})
      .i32(id)
      .str("TaskData")
      .i32(4)
      .strs({"id", "variantId", "count", "time"})
      .u8({0x00, 0x00, 0x00, 0x00})
      .u8({0x08, 0x08, 0x08, 0x0B})
      .i32(2)
      .i32(0)
      .i32(0)
      .i32(0)
      .f32(0.f);
}

// Borrows the member layout of record metadataId, which must come earlier in the stream. The
// caller appends only the values, in that layout's order.
inline Bytes ClassWithIdRecord(int32_t id, int32_t metadataId) { return Bytes().u8({0x01}).i32(id).i32(metadataId); }

// GameData 1 refers to 3..7, lists 4, 5 and 6 to arrays 8, 9 and 10, and array 7 to 11..13.
inline std::vector<Row> FreshRows() {
  return {
      {"header", HeaderRecord()},
      {"library 2", LibraryRecord()},
      {"GameData 1", GameDataRecord()},
      {"SoundSettings 3", SoundSettingsRecord()},
      {"List<VehicleStatus> 4", ListRecord(4, kListOfVehicleStatus, "VehicleStatus[]", 8)},
      {"List<Int32> 5", ListRecord(5, kListOfInt32, "", 9)},
      {"List<LevelData> 6", ListRecord(6, kListOfLevelData, "LevelData[]", 10)},
      {"TaskData[] 7", ObjectArrayHead(7, 3, "TaskData").u8({0x09}).i32(11).u8({0x09}).i32(12).u8({0x09}).i32(13)},
      {"VehicleStatus[] 8", ObjectArrayHead(8, 0, "VehicleStatus")},
      {"Int32[] 9", Bytes().u8({0x0F}).i32(9).i32(0).u8({0x08})},
      {"LevelData[] 10", ObjectArrayHead(10, 0, "LevelData")},
      {"TaskData 11", TaskDataRecord(11)},
      {"TaskData 12", ClassWithIdRecord(12, 11).i32(0).i32(0).i32(0).f32(0.f)},
      {"TaskData 13", ClassWithIdRecord(13, 11).i32(0).i32(0).i32(0).f32(0.f)},
      {"message end", Bytes().u8({0x0B})},
  };
}

}  // namespace Korvane::SaveTest
