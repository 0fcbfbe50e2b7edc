// Writes the graph as a standard MS-NRBF writer does: ids in order of first reference, objects in that
// same order (first in, first out), the first object of each class with its members and types and
// later ones as class-with-id records, the one shared empty array of each element type written once,
// and null runs folded into multiple-null records.
#include <array>
#include <cstring>

#include "game/savedata/SaveBuilder.h"
#include "game/savedata/SaveFormat.h"
#include "game/savedata/SaveSchema.h"

namespace Korvane::Data {
namespace {

using namespace Save;

// Appends primitive values to a byte vector owned by the caller. It keeps only a reference, so the
// vector has to outlive it, and bytes already there stay in front.
class Output {
 public:
  explicit Output(std::vector<uint8_t>& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  void Rec(Record r) { out_.push_back(static_cast<uint8_t>(r)); }
  void I32(int32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);  // little-endian host
    out_.insert(out_.end(), b, b + 4);
  }
  void F32(float v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out_.insert(out_.end(), b, b + 4);
  }
  void Bool(bool v) { out_.push_back(v ? 1 : 0); }
  // The length goes first, seven bits per byte from the lowest up, with the top bit set while more
  // follow. A length of 300 becomes 0xAC 0x02; anything below 128 takes one byte.
  void String(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      out_.push_back(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    out_.push_back(static_cast<uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Bytes(const std::vector<uint8_t>& b) { out_.insert(out_.end(), b.begin(), b.end()); }

 private:
  std::vector<uint8_t>& out_;
};

// Everything of a class-with-members-and-types record after its object id, built once per process.
std::vector<uint8_t> BuildClassTail(const Class& c) {
  std::vector<uint8_t> bytes;
  Output o(bytes);
  o.String(c.name);
  o.I32(static_cast<int32_t>(c.members.size()));
  // The format groups these by kind, not by member: all names, then all type codes, then the extra
  // type details. Hence three loops over the same members.
  for (const Member& m : c.members) o.String(m.name);
  for (const Member& m : c.members) o.U8(static_cast<uint8_t>(m.binaryType));
  for (const Member& m : c.members) {
    switch (m.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        o.U8(static_cast<uint8_t>(m.primitive));
        break;
      case BinaryType::SystemClass:
        o.String(m.typeName);
        break;
      case BinaryType::Class:
        o.String(m.typeName);
        o.I32(kLibraryId);
        break;
      default:
        break;
    }
  }
  // Only a class of the game's library ends with a library id; for a system class the record ends
  // before it.
  if (!c.system) o.I32(kLibraryId);
  return bytes;
}

const std::vector<uint8_t>& ClassTail(Type type) {
  static const std::array<std::vector<uint8_t>, kClassCount> tails = [] {
    std::array<std::vector<uint8_t>, kClassCount> t;
    for (int i = 0; i < kClassCount; ++i) t[static_cast<size_t>(i)] = BuildClassTail(ClassOf(static_cast<Type>(i)));
    return t;
  }();
  return tails[static_cast<size_t>(type)];
}

using VehicleList = SaveList<std::unique_ptr<VehicleStatus>>;
using LevelList = SaveList<std::unique_ptr<LevelData>>;
using IntList = SaveList<int32_t>;
using TaskSlots = std::array<TaskData, GameData::kTaskSlotCount>;

// Writes one stream. Write emits the root, whose references put further objects in the queue, and
// WriteObject then works through that queue. Ids and metadata marks are never reset, so each
// stream needs a new Writer.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : o_(out) {}

  void Write(const GameData& data) {
    o_.Rec(Record::SerializedStreamHeader);
    o_.I32(kRootId);
    o_.I32(kHeaderId);
    o_.I32(1);
    o_.I32(0);
    o_.Rec(Record::BinaryLibrary);
    o_.I32(kLibraryId);
    o_.String(LibraryName());
    WriteObject({Type::GameData, &data, kRootId});
    // Writing an object can append to the queue, so the size is read again each round. GameData's
    // references take ids 3 to 7; writing the three lists among them then adds their arrays as 8,
    // 9 and 10.
    for (size_t i = 0; i < queue_.size(); ++i) WriteObject(queue_[i]);
    o_.Rec(Record::MessageEnd);
  }

 private:
  // The type alone decides what object is cast back to. For a list's array it is the list itself,
  // for SingleArray the float vector, and for TaskDataArray the std::array of slots. Nothing is
  // copied, so the data must stay unchanged during the write.
  struct Pending {
    Type type;
    const void* object;  // null for the shared empty array of a type
    int32_t id;
  };

  // Gives a new id on each call without checking whether the object was seen before. An object
  // must therefore be referenced from one place only, or it would be written twice.
  void Reference(Type type, const void* object) {
    if (!object) {
      o_.Rec(Record::ObjectNull);
      return;
    }
    int32_t id = nextId_++;
    queue_.push_back({type, object, id});
    o_.Rec(Record::MemberReference);
    o_.I32(id);
  }

  // A list that never held an element points at the one empty array of its element type.
  void ItemsReference(Type arrayType, const void* list, int capacity) {
    // The array has no object of its own, so the list's address stands for it. Capacity decides,
    // not count: a list with room but no elements still gets its own array.
    if (capacity > 0) return Reference(arrayType, list);
    // Array types follow the classes in Type, so subtracting kClassCount gives an index from 0. An
    // id of 0 means not yet assigned; the first empty list queues the array and later ones reuse
    // its id.
    int32_t& shared = emptyArrayIds_[static_cast<size_t>(arrayType) - kClassCount];
    if (shared == 0) {
      shared = nextId_++;
      queue_.push_back({arrayType, nullptr, shared});
    }
    o_.Rec(Record::MemberReference);
    o_.I32(shared);
  }

  // The first object of a class carries the metadata and its id is remembered; later ones only
  // name that id. The colour list, id 5, is the first Int32List, so the id lists of every vehicle
  // refer to 5.
  void BeginClass(Type type, int32_t id) {
    int32_t& meta = metadataIds_[static_cast<size_t>(type)];
    if (meta != 0) {
      o_.Rec(Record::ClassWithId);
      o_.I32(id);
      o_.I32(meta);
      return;
    }
    meta = id;
    o_.Rec(ClassOf(type).system ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes);
    o_.I32(id);
    o_.Bytes(ClassTail(type));
  }

  template <class List>
  void WriteListMembers(Type arrayType, const List& list) {
    ItemsReference(arrayType, &list, list.Capacity());
    o_.I32(list.Count());
    o_.I32(list.Version());
  }

  // Elements of an object array: references, with each run of nulls as one record.
  template <class Get>
  void WriteElements(Type elementType, int length, Get get) {
    // Counts nulls until an element or the end is reached. Three vehicles in an array of 8 give
    // three references and one record for 5 nulls. That short record holds its count in one byte,
    // so from 256 on the longer one is needed.
    int nulls = 0;
    auto flush = [&] {
      if (nulls == 1) {
        o_.Rec(Record::ObjectNull);
      } else if (nulls > 1 && nulls < 256) {
        o_.Rec(Record::ObjectNullMultiple256);
        o_.U8(static_cast<uint8_t>(nulls));
      } else if (nulls >= 256) {
        o_.Rec(Record::ObjectNullMultiple);
        o_.I32(nulls);
      }
      nulls = 0;
    };
    for (int i = 0; i < length; ++i) {
      const void* element = get(i);
      if (!element) {
        ++nulls;
        continue;
      }
      flush();
      Reference(elementType, element);
    }
    // Spare capacity leaves its nulls at the end, where no element follows to flush them.
    flush();
  }

  void BeginObjectArray(int32_t id, Type elementType, int length) {
    o_.Rec(Record::BinaryArray);
    o_.I32(id);
    o_.U8(kBinaryArraySingle);
    // One dimension, then its length.
    o_.I32(1);
    o_.I32(length);
    o_.U8(static_cast<uint8_t>(BinaryType::Class));
    o_.String(ClassOf(elementType).name);
    o_.I32(kLibraryId);
  }

  template <class Element>
  void WriteListArray(const Pending& p, Type elementType) {
    const auto* list = static_cast<const SaveList<std::unique_ptr<Element>>*>(p.object);
    // For the shared empty array the list is null and the length 0, so the element function below
    // is never called and never touches the null list.
    int length = list ? list->Capacity() : 0;
    BeginObjectArray(p.id, elementType, length);
    WriteElements(elementType, length,
                  [&](int i) -> const void* { return i < list->Count() ? (*list)[i].get() : nullptr; });
  }

  // For a queued object p refers into queue_, and Reference may grow the queue and move its
  // entries. Each case therefore has to take what it needs from p before its first Reference.
  void WriteObject(const Pending& p) {
    // Classes get their record header here, while arrays write their own in their case. Member
    // values then follow bare, without names or codes, so their order must be that of the schema.
    if (IsClass(p.type)) BeginClass(p.type, p.id);
    switch (p.type) {
      case Type::GameData: {
        const auto& d = *static_cast<const GameData*>(p.object);
        o_.I32(d.Money());
        o_.I32(d.Gold());
        o_.I32(d.CurrentVehicleId());
        o_.I32(d.CurrentLevelId());
        Reference(Type::SoundSettings, &d.SoundSettings());
        Reference(Type::VehicleStatusList, &d.AllPlayableVehicles());
        Reference(Type::Int32List, &d.UnlockedColorIds());
        Reference(Type::LevelDataList, &d.AllLevelData());
        Reference(Type::TaskDataArray, &d.TaskData());
        break;
      }
      case Type::SoundSettings: {
        const auto& s = *static_cast<const SoundSettings*>(p.object);
        o_.F32(s.masterVolume);
        o_.F32(s.musicVolume);
        o_.F32(s.sfxVolume);
        break;
      }
      case Type::VehicleStatus: {
        const auto& s = *static_cast<const VehicleStatus*>(p.object);
        o_.I32(s.Id());
        o_.Bool(s.unlocked);
        Reference(Type::VisualDamage, &s.VisualDamage());
        Reference(Type::VisualSkin, &s.VisualSkin());
        Reference(Type::Int32List, &s.UnlockedPaintJobIds());
        Reference(Type::Int32List, &s.UnlockedDecalIds());
        Reference(Type::Int32List, &s.UnlockedWheelIds());
        break;
      }
      case Type::VisualDamage: {
        const auto& v = *static_cast<const VisualDamage*>(p.object);
        o_.Bool(v.GetWheelDamaged(WheelIndex::FrontLeft));
        o_.Bool(v.GetWheelDamaged(WheelIndex::FrontRight));
        o_.Bool(v.GetWheelDamaged(WheelIndex::BackLeft));
        o_.Bool(v.GetWheelDamaged(WheelIndex::BackRight));
        // Does not go through ItemsReference, so an empty body is still written as an array of its
        // own.
        Reference(Type::SingleArray, &v.Body());
        break;
      }
      case Type::VisualSkin: {
        const auto& skin = *static_cast<const VisualSkin*>(p.object);
        for (int i = 0; i < VisualSkin::kSavedIdCount; ++i) o_.I32(SaveBuilder::SkinId(skin, i));
        break;
      }
      case Type::LevelData: {
        const auto& l = *static_cast<const LevelData*>(p.object);
        o_.I32(l.Id());
        o_.F32(l.FarthestDistance());
        o_.I32(l.HighestScore());
        break;
      }
      case Type::TaskData: {
        const auto& t = *static_cast<const TaskData*>(p.object);
        o_.I32(t.id);
        o_.I32(t.variantId);
        o_.I32(t.count);
        o_.F32(t.time);
        break;
      }
      case Type::VehicleStatusList:
        WriteListMembers(Type::VehicleStatusArray, *static_cast<const VehicleList*>(p.object));
        break;
      case Type::Int32List:
        WriteListMembers(Type::Int32Array, *static_cast<const IntList*>(p.object));
        break;
      case Type::LevelDataList:
        WriteListMembers(Type::LevelDataArray, *static_cast<const LevelList*>(p.object));
        break;
      case Type::Int32Array: {
        const auto* list = static_cast<const IntList*>(p.object);
        int length = list ? list->Capacity() : 0;
        o_.Rec(Record::ArraySinglePrimitive);
        o_.I32(p.id);
        o_.I32(length);
        o_.U8(static_cast<uint8_t>(Primitive::Int32));
        // Slots between count and capacity are written as 0, so the array keeps the length
        // announced above.
        for (int i = 0; i < length; ++i) o_.I32(i < list->Count() ? (*list)[i] : 0);
        break;
      }
      case Type::SingleArray: {
        const auto& body = *static_cast<const std::vector<float>*>(p.object);
        o_.Rec(Record::ArraySinglePrimitive);
        o_.I32(p.id);
        o_.I32(static_cast<int32_t>(body.size()));
        o_.U8(static_cast<uint8_t>(Primitive::Single));
        for (float f : body) o_.F32(f);
        break;
      }
      case Type::TaskDataArray: {
        const auto& slots = *static_cast<const TaskSlots*>(p.object);
        BeginObjectArray(p.id, Type::TaskData, static_cast<int>(slots.size()));
        WriteElements(Type::TaskData, static_cast<int>(slots.size()),
                      [&](int i) -> const void* { return &slots[static_cast<size_t>(i)]; });
        break;
      }
      case Type::VehicleStatusArray:
        WriteListArray<VehicleStatus>(p, Type::VehicleStatus);
        break;
      case Type::LevelDataArray:
        WriteListArray<LevelData>(p, Type::LevelData);
        break;
    }
  }

  Output o_;
  std::vector<Pending> queue_;
  int32_t nextId_ = kFirstObjectId;
  // The id of the object that carried each class's metadata. Zero can mean none so far, because
  // ids start at 1 with the root.
  std::array<int32_t, kClassCount> metadataIds_{};
  std::array<int32_t, kTypeCount - kClassCount> emptyArrayIds_{};
};

}  // namespace

// Appends to out without clearing it, so a caller that wants only this stream has to pass an empty
// vector.
void WriteGameData(const GameData& data, std::vector<uint8_t>& out) {
  Writer writer(out);
  writer.Write(data);
}

}  // namespace Korvane::Data
