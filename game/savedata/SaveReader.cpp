// Reads the saved game stream without trusting it. Two passes: the records are parsed into a flat
// table of objects (each record checked against the closed schema as it is read, nested records on an
// explicit stack rather than by recursion), then, after the message end, references are resolved by
// id and the game's records are built, checking the class of every referenced object.
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>

#include "game/savedata/SaveBuilder.h"
#include "game/savedata/SaveFormat.h"
#include "game/savedata/SaveSchema.h"
#include "game/savedata/SaveText.h"

namespace Korvane::Data {
namespace {

using namespace Save;

// Integers and floats are copied from the file bytes into variables as they are, which gives the
// right values just on a machine with the file's byte order.
static_assert(std::endian::native == std::endian::little, "the save format is little-endian");

constexpr size_t kMaxNameBytes = 1024;  // the longest name in a saved game is under 200 bytes
// Push compares the number of open objects with this.
constexpr int kMaxDepth = 32;           // the schema nests at most a few levels
// Stands for no node: Lookup returns it for an unknown id and Target for a null reference.
constexpr uint32_t kNull = 0xFFFFFFFF;
// Object arrays hold no slot per null, so their length costs no memory; this only keeps a list's
// capacity within what any game could reach.
constexpr int32_t kMaxObjectArrayLength = 1 << 24;

// Unset is the state before a member is read. A stream that parses to its end leaves no class
// member Unset, because a frame is popped only after its last member.
enum class SlotKind : uint8_t { Unset, Int, Float, Bool, Ref, Null };

// One member value of a class record, or one element of a primitive array. The building pass reads
// i or f according to the schema and tests the kind only for Null.
struct Slot {
  SlotKind kind = SlotKind::Unset;
  int32_t i = 0;  // an Int, a Bool (0 or 1) or the object id of a Ref
  float f = 0;
};

// Maps the order in which a file lists members to the order of the schema. If the file lists gold
// before money, which are schema members 1 and 0, order starts {1, 0}. The 32 places match the 32
// bits of the mask that ReadClass uses to find repeated members.
struct ClassMeta {
  Type type;
  std::array<uint8_t, 32> order;  // file member index -> schema member index
};

// One object of the file. For a class record or a primitive array, count and stored are equal. For
// an object array of length 8 with three objects in it, count is 8 and stored is 3.
struct Node {
  Type type;
  int32_t id;
  uint32_t first;   // into slots_, or into elements_ for an object array
  uint32_t count;   // members, or the array's length
  uint32_t stored;  // slots or elements held: an object array stores only its non-null elements
  int32_t meta;     // a class record with member information: its entry in metas_, else -1
};

// A non-null element of an object array.
struct Element {
  // The position in the array, needed because nulls are not stored and the entries can therefore
  // have gaps.
  uint32_t index;
  int32_t id;
};

// An object whose values are still being read. It holds indexes rather than pointers, since the
// tables can grow and move while it is open.
struct Frame {
  uint32_t node;
  // The next member in file order, or the next array index.
  uint32_t next;
  int32_t meta;  // -1 for an array
};

// Where in the graph a value sits, as "list[index].member.part"; spelled out only for a message.
struct Where {
  // Pointers to names that must outlive this object. Keeping pointers makes a Where cheap to pass
  // along for values that turn out to be fine.
  std::array<const char*, 4> names{};
  int64_t index = -1;  // after the first name

  explicit Where(const char* first, int64_t at = -1) : index(at) { names[0] = first; }
  // Returns an extended copy, so one Where can serve for several members. With all four names
  // taken, a further one is dropped.
  Where Then(const char* name) const {
    Where w = *this;
    for (auto& n : w.names)
      if (!n) {
        n = name;
        break;
      }
    return w;
  }
  // With index 3 and the names allPlayableVehicles, visualDamage and body this gives
  // "allPlayableVehicles[3].visualDamage.body".
  std::string Text() const {
    std::string out = names[0];
    if (index >= 0) out += "[" + std::to_string(index) + "]";
    for (size_t i = 1; i < names.size() && names[i]; ++i) out += std::string(".") + names[i];
    return out;
  }
};

// Decodes each character to its code point, so that wrong ranges can be refused as well as
// malformed bytes.
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last byte of the character is at i + extra and must lie inside the string; a two-byte
    // lead in the final position fails here.
    if (i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each following byte adds six bits. E2 82 AC starts with 0x2, becomes 0x82 and ends as
      // 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    // Refuses a character written with more bytes than it needs (C0 80 decodes to 0, below the
    // 0x80 that two bytes require), values above the Unicode range and surrogates.
    if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// Reads one stream, once. Parse fills the tables and Build turns them into a game. References
// between objects stay plain ids until Build, because an object may be referred to before its
// record appears.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {
    // Well-formed writers number objects from 1 upwards and every object takes at least 5 bytes, so a
    // direct table this large covers them; other ids go to a map.
    denseIds_.assign(std::min<size_t>(size_ / 4 + 64, 1u << 20), kNull);
    // Rough upper bounds for a saved game's shape, so that the tables rarely grow while reading.
    nodes_.reserve(size_ / 32 + 16);
    slots_.reserve(size_ / 3 + 16);
  }

  SaveReadResult Run() {
    SaveReadResult result;
    if (Parse()) result.data = Build(result.repairs);
    if (!result.data) result.error = error_.empty() ? "unreadable" : error_;
    // Repairs describe a game that was handed over, so a refusal drops those collected on the way.
    if (!result.data) result.repairs.clear();
    return result;
  }

 private:
  // ---- failure ----
  bool FailHere(const std::string& reason) {
    // The first failure wins, so a later one cannot hide the cause. The offset is where the
    // current record or value begins, not where the cursor stopped. Returning false lets a caller
    // fail and return in one statement.
    if (error_.empty()) error_ = "byte " + std::to_string(recordStart_) + ": " + reason;
    return false;
  }
  // For failures about the graph as a whole, where no single byte position applies.
  bool Fail(const std::string& reason) {
    if (error_.empty()) error_ = reason;
    return false;
  }

  // ---- bounds-checked cursor: every read can fail, none reads past the end ----
  size_t Left() const { return size_ - pos_; }
  bool Need(size_t n) {
    // Compared with what is left, so that a large n cannot overflow a sum with pos_.
    if (Left() >= n) return true;
    return FailHere("the file ends inside a record");
  }
  bool U8(uint8_t& v) {
    if (!Need(1)) return false;
    v = data_[pos_++];
    return true;
  }
  bool I32(int32_t& v) {
    if (!Need(4)) return false;
    std::memcpy(&v, data_ + pos_, 4);
    pos_ += 4;
    return true;
  }
  bool F32(float& v) {
    if (!Need(4)) return false;
    std::memcpy(&v, data_ + pos_, 4);
    pos_ += 4;
    return true;
  }
  // The length comes first, seven bits per byte with the lowest first, and the top bit says that
  // another byte follows: AC 02 is 44 + 2 * 128 = 300. The result is a view into the input bytes,
  // not a copy.
  bool String(std::string_view& s) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t b;
      if (!U8(b)) return false;
      if (i == 4 && (b & 0x80)) return FailHere("a string length prefix is longer than 5 bytes");
      // The fifth byte supplies bits 28 and up, and 7 there gives at most 2^31 - 1.
      if (i == 4 && b > 0x07) return FailHere("a string length does not fit in 31 bits");
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > Left()) return FailHere("a string of " + std::to_string(length) + " bytes runs past the end");
    if (length > kMaxNameBytes)
      return FailHere("a string of " + std::to_string(length) + " bytes is longer than any name in a saved game");
    s = std::string_view(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    if (!ValidUtf8(s)) return FailHere("a string is not valid UTF-8");
    return true;
  }

  // ---- objects ----
  uint32_t Lookup(int32_t id) const {
    // Returns the node index for an id, or kNull. An id that fits the direct table is stored there
    // alone; zero and negative ids reach the map, which never holds them because NewNode refuses
    // them.
    if (id > 0 && static_cast<size_t>(id) < denseIds_.size()) return denseIds_[static_cast<size_t>(id)];
    auto it = sparseIds_.find(id);
    return it == sparseIds_.end() ? kNull : it->second;
  }
  // Registers the id and appends the node. With sparse set the node starts with nothing stored,
  // and ReadReference adds elements as it meets them; otherwise it gets count slots at once. A
  // caller must have bounded count before that.
  bool NewNode(int32_t id, Type type, uint32_t count, int32_t meta, uint32_t& index, bool sparse = false) {
    if (id <= 0) return FailHere("object id " + std::to_string(id) + " is not positive");
    if (Lookup(id) != kNull) return FailHere("object id " + std::to_string(id) + " is used twice");
    index = static_cast<uint32_t>(nodes_.size());
    if (static_cast<size_t>(id) < denseIds_.size())
      denseIds_[static_cast<size_t>(id)] = index;
    else
      sparseIds_.emplace(id, index);
    if (sparse) {
      nodes_.push_back({type, id, static_cast<uint32_t>(elements_.size()), count, 0, meta});
    } else {
      nodes_.push_back({type, id, static_cast<uint32_t>(slots_.size()), count, count, meta});
      // This can move the slots, so a pointer or reference to a Slot must not be kept across a
      // call to NewNode.
      slots_.resize(slots_.size() + count);
    }
    return true;
  }
  // ReadLibrary adds an id only after checking the library's name, so being in the list is enough.
  bool IsGameLibrary(int32_t id) const {
    for (int32_t lib : libraries_)
      if (lib == id) return true;
    return false;
  }

  // ---- records ----
  bool ReadLibrary() {
    int32_t id;
    std::string_view name;
    if (!I32(id) || !String(name)) return false;
    // Several library records may appear, provided that their ids differ and each has the game's
    // library name.
    if (id <= 0) return FailHere("library id " + std::to_string(id) + " is not positive");
    if (IsGameLibrary(id)) return FailHere("library id " + std::to_string(id) + " is used twice");
    if (name != LibraryName()) return FailHere("library " + Quoted(name) + " is not the game's");
    libraries_.push_back(id);
    return true;
  }

  bool CheckMemberType(const Class& c, const Member& m, BinaryType stored) {
    if (stored == m.binaryType) return true;
    return FailHere("member " + std::string(m.name) + " of " + c.name + " has binary type " +
                    std::to_string(static_cast<int>(stored)) + ", not " +
                    std::to_string(static_cast<int>(m.binaryType)));
  }

  // A class record of any of the three kinds; pushes a frame that reads its member values.
  bool ReadClass(Record kind, int32_t& objectId) {
    // This kind carries no names or types; it points to an earlier object whose record did.
    if (kind == Record::ClassWithId) {
      int32_t metadataId;
      if (!I32(objectId) || !I32(metadataId)) return false;
      uint32_t described = Lookup(metadataId);
      // An object that was itself read from a class-with-id record has meta -1, so it cannot serve
      // as the description for another.
      if (described == kNull || nodes_[described].meta < 0)
        return FailHere("class-with-id record names " + std::to_string(metadataId) +
                        ", which is no earlier class record");
      int32_t meta = nodes_[described].meta;
      uint32_t node;
      if (!NewNode(objectId, metas_[static_cast<size_t>(meta)].type, ClassMembers(meta), -1, node)) return false;
      // The node records meta -1, so the frame has to carry the layout.
      return Push({node, 0, meta});
    }
    bool system = kind == Record::SystemClassWithMembersAndTypes;
    std::string_view name;
    int32_t memberCount;
    if (!I32(objectId) || !String(name) || !I32(memberCount)) return false;
    const Class* c = FindClass(name, system);
    if (!c) return FailHere((system ? "system class " : "class ") + Quoted(name) + " is not part of a saved game");
    // The exact count, together with the refusal of unknown and repeated names below, means that
    // each schema member occurs once and order is a permutation.
    if (memberCount != static_cast<int32_t>(c->members.size()))
      return FailHere("class " + std::string(c->name) + " has " + std::to_string(memberCount) + " members, not " +
                      std::to_string(c->members.size()));
    ClassMeta meta{c->type, {}};
    uint32_t seen = 0;
    for (int32_t i = 0; i < memberCount; ++i) {
      std::string_view memberName;
      if (!String(memberName)) return false;
      size_t k = 0;
      while (k < c->members.size() && memberName != c->members[k].name) ++k;
      if (k == c->members.size())
        return FailHere("class " + std::string(c->name) + " has no member " + Quoted(memberName));
      if (seen & (1u << k)) return FailHere("member " + std::string(memberName) + " of " + c->name + " appears twice");
      seen |= 1u << k;
      meta.order[static_cast<size_t>(i)] = static_cast<uint8_t>(k);
    }
    // The file holds the type bytes of all members in one block, followed by the extra details in
    // a second block in the same order, so they need separate loops.
    std::array<uint8_t, 32> types{};
    for (int32_t i = 0; i < memberCount; ++i)
      if (!U8(types[static_cast<size_t>(i)])) return false;
    for (int32_t i = 0; i < memberCount; ++i) {
      const Member& m = c->members[meta.order[static_cast<size_t>(i)]];
      if (!CheckMemberType(*c, m, static_cast<BinaryType>(types[static_cast<size_t>(i)]))) return false;
      // The stored type has just been found equal to the schema's, so the schema's can choose
      // which details follow. Types under default have none.
      switch (m.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
          uint8_t primitive;
          if (!U8(primitive)) return false;
          if (primitive != static_cast<uint8_t>(m.primitive))
            return FailHere("member " + std::string(m.name) + " of " + c->name + " has primitive type " +
                            std::to_string(primitive) + ", not " + std::to_string(static_cast<int>(m.primitive)));
          break;
        }
        case BinaryType::SystemClass:
        case BinaryType::Class: {
          std::string_view typeName;
          if (!String(typeName)) return false;
          if (typeName != m.typeName)
            return FailHere("member " + std::string(m.name) + " of " + c->name + " has type " + Quoted(typeName));
          if (m.binaryType == BinaryType::Class) {
            int32_t library;
            if (!I32(library)) return false;
            if (!IsGameLibrary(library))
              return FailHere("member " + std::string(m.name) + " of " + c->name + " names unknown library " +
                              std::to_string(library));
          }
          break;
        }
        default:
          break;
      }
    }
    // A system class record ends without a library id; reading one would take the bytes of the
    // first member.
    if (!system) {
      int32_t library;
      if (!I32(library)) return false;
      if (!IsGameLibrary(library))
        return FailHere("class " + std::string(c->name) + " names unknown library " + std::to_string(library));
    }
    // Added once the whole description has passed. Entries are never removed, so an index into
    // metas_ stays valid.
    metas_.push_back(meta);
    auto metaIndex = static_cast<int32_t>(metas_.size() - 1);
    uint32_t node;
    if (!NewNode(objectId, c->type, static_cast<uint32_t>(c->members.size()), metaIndex, node)) return false;
    return Push({node, 0, metaIndex});
  }

  uint32_t ClassMembers(int32_t meta) const {
    return static_cast<uint32_t>(ClassOf(metas_[static_cast<size_t>(meta)].type).members.size());
  }

  // Opens an object so that Parse reads its values next. Adding to stack_ can move it, so a
  // reference to the former top must not be used afterwards.
  bool Push(const Frame& f) {
    // Nothing follows an object without values, so it is complete already.
    if (nodes_[f.node].count == 0) return true;
    if (stack_.size() >= kMaxDepth) return FailHere("objects are nested deeper than " + std::to_string(kMaxDepth));
    stack_.push_back(f);
    return true;
  }

  // Reads the whole array here, without a frame, since its elements can hold no further objects.
  bool ReadPrimitiveArray() {
    int32_t id, length;
    uint8_t primitive;
    if (!I32(id) || !I32(length) || !U8(primitive)) return false;
    Type type;
    if (primitive == static_cast<uint8_t>(Primitive::Int32))
      type = Type::Int32Array;
    else if (primitive == static_cast<uint8_t>(Primitive::Single))
      type = Type::SingleArray;
    else
      return FailHere("an array of primitive type " + std::to_string(primitive) + " is not part of a saved game");
    if (length < 0) return FailHere("an array length of " + std::to_string(length) + " is negative");
    // Both element types take 4 bytes, so with 10 bytes left at most 2 elements pass. Dividing
    // avoids an overflow in length * 4, and the loop below needs no further bounds checks.
    if (static_cast<size_t>(length) > Left() / 4)
      return FailHere("an array of " + std::to_string(length) + " elements runs past the end");
    uint32_t node;
    if (!NewNode(id, type, static_cast<uint32_t>(length), -1, node)) return false;
    if (length == 0) return true;  // an empty array owns no slots to index
    // Taken after NewNode, which may have moved the slots.
    Slot* out = &slots_[nodes_[node].first];
    for (int32_t i = 0; i < length; ++i) {
      if (type == Type::Int32Array) {
        out[i].kind = SlotKind::Int;
        std::memcpy(&out[i].i, data_ + pos_, 4);
      } else {
        out[i].kind = SlotKind::Float;
        std::memcpy(&out[i].f, data_ + pos_, 4);
      }
      pos_ += 4;
    }
    return true;
  }

  // Accepts a one-dimensional array of a class the schema allows. It reads just the header; the
  // elements are read one value at a time through the frame pushed at the end.
  bool ReadBinaryArray() {
    int32_t id, rank, length, library;
    uint8_t arrayKind, elementType;
    std::string_view elementName;
    if (!I32(id) || !U8(arrayKind) || !I32(rank)) return false;
    if (arrayKind != kBinaryArraySingle)
      return FailHere("an array of kind " + std::to_string(arrayKind) + " is not part of a saved game");
    if (rank != 1) return FailHere("an array of rank " + std::to_string(rank) + " is not part of a saved game");
    if (!I32(length) || !U8(elementType)) return false;
    if (elementType != static_cast<uint8_t>(BinaryType::Class))
      return FailHere("an array of binary type " + std::to_string(elementType) + " is not part of a saved game");
    if (!String(elementName) || !I32(library)) return false;
    const Class* element = FindArrayElementClass(elementName);
    if (!element) return FailHere("an array of " + Quoted(elementName) + " is not part of a saved game");
    if (!IsGameLibrary(library)) return FailHere("an array names unknown library " + std::to_string(library));
    if (length < 0) return FailHere("an array length of " + std::to_string(length) + " is negative");
    // The length cannot be checked against the bytes left, since one null run of a few bytes can
    // stand for many elements.
    if (length > kMaxObjectArrayLength)
      return FailHere("an array of " + std::to_string(length) + " elements is longer than any list of a saved game");
    uint32_t node;
    if (!NewNode(id, ArrayOf(element->type), static_cast<uint32_t>(length), -1, node, true)) return false;
    return Push({node, 0, -1});
  }

  // The next member values (a run of inline primitives, then at most one reference) or array element
  // of the frame on top of the stack.
  bool ReadValue() {
    // Valid until a frame is pushed, which happens at the earliest inside ReadReference, and its
    // result is returned directly.
    Frame& top = stack_.back();
    const Node& node = nodes_[top.node];
    // A frame without a layout is an object array. Primitive arrays never get a frame.
    if (top.meta < 0) return ReadReference("element", DisplayName(node.type), true);
    const ClassMeta& meta = metas_[static_cast<size_t>(top.meta)];
    const Class& c = ClassOf(meta.type);
    for (; top.next < node.count; ++top.next) {
      // Moved on for each member, so that a message gives the offset of the value and not of the
      // object.
      recordStart_ = pos_;
      const uint8_t member = meta.order[top.next];
      const Member& m = c.members[member];
      // Returns after one reference because the object may be written in place, and its own values
      // then come before the rest of this one's. Parse comes back here once that object's frame is
      // popped.
      if (m.binaryType != BinaryType::Primitive) return ReadReference(m.name, c.name, false);
      // Values arrive in file order but are stored at their schema position, which lets the
      // building pass use fixed member numbers.
      Slot& slot = slots_[node.first + member];
      switch (m.primitive) {
        case Primitive::Int32:
          slot.kind = SlotKind::Int;
          if (!I32(slot.i)) return false;
          break;
        case Primitive::Single:
          slot.kind = SlotKind::Float;
          if (!F32(slot.f)) return false;
          break;
        default: {
          uint8_t b;
          if (!U8(b)) return false;
          // The format has two boolean values, and another byte suggests that the reading is out
          // of step with the file.
          if (b > 1)
            return FailHere("boolean " + std::string(m.name) + " of " + c.name + " holds " + std::to_string(b));
          slot.kind = SlotKind::Bool;
          slot.i = b;
        }
      }
    }
    return true;
  }

  // A reference, a null (or a null run in an array), a library, or an object written in place.
  bool ReadReference(const char* what, const char* owner, bool inArray) {
    recordStart_ = pos_;
    uint8_t kindByte;
    if (!U8(kindByte)) return false;
    auto kind = static_cast<Record>(kindByte);
    Frame& top = stack_.back();
    // Copied because reading an object in place pushes a frame, after which top may no longer be
    // valid.
    const uint32_t owningNode = top.node;
    const uint32_t index = top.next;
    const uint32_t left = nodes_[owningNode].count - index;
    // Stores what the slot (or array element) refers to.
    auto refer = [&](int32_t id) {
      if (inArray) {
        elements_.push_back({index, id});
        ++nodes_[owningNode].stored;
      } else {
        Slot& slot = slots_[nodes_[owningNode].first + metas_[static_cast<size_t>(top.meta)].order[index]];
        slot.kind = SlotKind::Ref;
        slot.i = id;
      }
    };
    switch (kind) {
      case Record::MemberReference: {
        int32_t id;
        if (!I32(id)) return false;
        refer(id);
        ++top.next;
        return true;
      }
      case Record::ObjectNull:
        // An array stores nothing for a null; the gap in the element indexes shows it. A class
        // member has a slot to mark.
        if (!inArray)
          slots_[nodes_[owningNode].first + metas_[static_cast<size_t>(top.meta)].order[index]].kind = SlotKind::Null;
        ++top.next;
        return true;
      case Record::ObjectNullMultiple256:
      case Record::ObjectNullMultiple: {
        if (!inArray) return FailHere("a null run stands for member " + std::string(what) + " of " + owner);
        int32_t count;
        if (kind == Record::ObjectNullMultiple256) {
          uint8_t small;
          if (!U8(small)) return false;
          count = small;
        } else if (!I32(count)) {
          return false;
        }
        // A run of 0 would make no progress, and one that is too long would move next past the end
        // of the array.
        if (count < 1 || static_cast<uint32_t>(count) > left)
          return FailHere("a run of " + std::to_string(count) + " nulls does not fit the " + std::to_string(left) +
                          " slots left in " + owner);
        // With three elements read in an array of 8, index is 3 and left is 5; a run of 5 brings
        // next to 8, and Parse then closes the array.
        top.next += static_cast<uint32_t>(count);
        return true;
      }
      case Record::BinaryLibrary:
        // A library record only precedes the value, so next stays where it is and the value itself
        // is read by the following call.
        return ReadLibrary();
      case Record::ClassWithId:
      case Record::ClassWithMembersAndTypes:
      case Record::SystemClassWithMembersAndTypes: {
        // The object's id is known only once its record is read, and reading it pushes its frame.
        ++top.next;
        const size_t element = elements_.size();
        if (inArray) {
          // The entry is added with a placeholder id and filled in below. Its position is
          // remembered rather than its address.
          elements_.push_back({index, 0});
          ++nodes_[owningNode].stored;
        }
        const int32_t meta = top.meta;
        int32_t id;
        if (!ReadClass(kind, id)) return false;
        if (inArray) {
          elements_[element].id = id;
        } else {
          // Looked up again from the tables, since creating the new object may have moved the
          // slots.
          Slot& slot = slots_[nodes_[owningNode].first + metas_[static_cast<size_t>(meta)].order[index]];
          slot.kind = SlotKind::Ref;
          slot.i = id;
        }
        return true;
      }
      default:
        return FailHere(
            "record type " + std::to_string(kindByte) + " cannot stand for " +
            (inArray ? std::string("an element of ") + owner : "member " + std::string(what) + " of " + owner));
    }
  }

  // Reads the header and then records until the message end. While an object is open the next
  // bytes belong to the innermost one; with none open, a new top-level record starts. The stack
  // replaces recursion, so nesting in the file does not use the call stack.
  bool Parse() {
    recordStart_ = 0;
    if (size_ == 0) return Fail("the file is empty");
    uint8_t first;
    if (!U8(first)) return false;
    if (first != static_cast<uint8_t>(Record::SerializedStreamHeader))
      return FailHere("not a saved game: the stream header is missing");
    int32_t headerId, major, minor;
    // The header id is read to move past it and is not checked.
    if (!I32(rootId_) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1 || minor != 0)
      return FailHere("stream version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    for (;;) {
      if (!stack_.empty()) {
        Frame& top = stack_.back();
        // The object on top is complete, so reading resumes in the one that contains it, whose
        // position has already moved past it.
        if (top.next >= nodes_[top.node].count) {
          stack_.pop_back();
          continue;
        }
        recordStart_ = pos_;
        if (!ReadValue()) return false;
        continue;
      }
      // From here to the end of the loop no object is open.
      recordStart_ = pos_;
      if (Left() == 0) return FailHere("the file ends before the message end");
      uint8_t kindByte;
      if (!U8(kindByte)) return false;
      switch (static_cast<Record>(kindByte)) {
        case Record::BinaryLibrary:
          if (!ReadLibrary()) return false;
          break;
        case Record::ClassWithId:
        case Record::ClassWithMembersAndTypes:
        case Record::SystemClassWithMembersAndTypes: {
          int32_t id;
          if (!ReadClass(static_cast<Record>(kindByte), id)) return false;
          break;
        }
        case Record::ArraySinglePrimitive:
          if (!ReadPrimitiveArray()) return false;
          break;
        case Record::BinaryArray:
          if (!ReadBinaryArray()) return false;
          break;
        case Record::MessageEnd:
          // The message end is accepted with no object open and must be the last byte of the file,
          // so appended data is refused.
          if (Left() != 0) return FailHere(std::to_string(Left()) + " bytes follow the message end");
          return true;
        case Record::ClassWithMembers:
        case Record::SystemClassWithMembers:
          return FailHere("class records without member types are not part of a saved game");
        default:
          return FailHere("record type " + std::to_string(kindByte) + " is not part of a saved game");
      }
    }
  }

  // ---- building ----
  // The object a slot refers to, of the expected type; kNull for a null reference.
  bool Target(const Slot& slot, Type expected, const Where& where, uint32_t& out) {
    if (slot.kind == SlotKind::Null) {
      out = kNull;
      return true;
    }
    uint32_t index = Lookup(slot.i);
    if (index == kNull)
      return Fail(where.Text() + " refers to object " + std::to_string(slot.i) + ", which the file does not hold");
    const Node& node = nodes_[index];
    // Types are compared here because the target may not have been known when the reference was
    // read.
    if (node.type != expected)
      return Fail(where.Text() + " refers to a " + DisplayName(node.type) + ", not a " + DisplayName(expected));
    // Shared objects are copied; a graph that shares so much that copying would outgrow the file
    // many times over is refused.
    budget_ -= 1 + static_cast<int64_t>(node.stored);
    if (budget_ < 0) return Fail("shared objects expand far beyond the size of the file");
    out = index;
    return true;
  }
  // The member is a schema position, or an element index for a primitive array. It does not work
  // for object arrays, whose first points into elements_.
  const Slot& SlotOf(uint32_t node, int member) const {
    return slots_[nodes_[node].first + static_cast<uint32_t>(member)];
  }
  // The elements of one array lie next to each other, because an object array is accepted just at
  // the top level and so cannot begin while another is being read. They are in rising index order,
  // with gaps at the nulls.
  std::span<const Element> ElementsOf(uint32_t array) const {
    if (array == kNull) return {};
    return std::span(elements_).subspan(nodes_[array].first, nodes_[array].stored);
  }
  // Lets an array element go through the same checks in Target as a class member.
  static Slot RefTo(int32_t id) {
    Slot s;
    s.kind = SlotKind::Ref;
    s.i = id;
    return s;
  }

  // A list: its elements are the first _size slots of its backing array.
  bool ListShape(uint32_t list, Type arrayType, const Where& where, uint32_t& items, int32_t& size, int32_t& version,
                 int32_t& capacity) {
    if (!Target(SlotOf(list, 0), arrayType, where.Then("_items"), items)) return false;
    size = SlotOf(list, 1).i;
    version = SlotOf(list, 2).i;
    // A missing backing array counts as length 0, so the check below allows just size 0 with it.
    capacity = items == kNull ? 0 : static_cast<int32_t>(nodes_[items].count);
    if (size < 0 || size > capacity)
      return Fail(where.Then("_size").Text() + " is " + std::to_string(size) + ", outside its array of " +
                  std::to_string(capacity));
    return true;
  }

  bool BuildIntList(const Slot& ref, const Where& what, SaveList<int32_t>& out, std::vector<std::string>& repairs) {
    uint32_t list;
    if (!Target(ref, Type::Int32List, what, list)) return false;
    // A null list leaves out as the new object had it and is reported as a repair instead of
    // refusing the file.
    if (list == kNull) {
      repairs.push_back(what.Text() + " was null; it is empty now");
      return true;
    }
    uint32_t items;
    int32_t size, version, capacity;
    if (!ListShape(list, Type::Int32Array, what, items, size, version, capacity)) return false;
    std::vector<int32_t> values(static_cast<size_t>(size));
    // Without a backing array the size is 0, so the loop does not run and items is not used as an
    // index.
    for (int32_t i = 0; i < size; ++i) values[static_cast<size_t>(i)] = SlotOf(items, i).i;
    // Restoring keeps the file's numbers: three ids in an array of 4 with counter 9 come back with
    // capacity 4 and counter 9, whereas adding them one by one would give counter 3.
    out.Restore(std::move(values), capacity, version);
    return true;
  }

  bool BuildVisualDamage(const Slot& ref, const Where& what, VisualDamage& out, std::vector<std::string>& repairs) {
    uint32_t node;
    if (!Target(ref, Type::VisualDamage, what, node)) return false;
    if (node == kNull) {
      repairs.push_back(what.Text() + " was null; the vehicle is undamaged now");
      return true;
    }
    // Members 0 to 3 are the wheels and 4 is the body. The wheels are stored first, so they
    // survive a null body.
    SaveBuilder::FrontLeft(out) = SlotOf(node, 0).i != 0;
    SaveBuilder::FrontRight(out) = SlotOf(node, 1).i != 0;
    SaveBuilder::BackLeft(out) = SlotOf(node, 2).i != 0;
    SaveBuilder::BackRight(out) = SlotOf(node, 3).i != 0;
    uint32_t body;
    if (!Target(SlotOf(node, 4), Type::SingleArray, what.Then("body"), body)) return false;
    if (body == kNull) {
      repairs.push_back(what.Then("body").Text() + " was null; it has no areas now");
      return true;
    }
    auto& amounts = SaveBuilder::Body(out);
    // One amount per element, however many the file has; the count was checked against the file's
    // size when the array was read.
    amounts.resize(nodes_[body].count);
    for (uint32_t i = 0; i < nodes_[body].count; ++i) amounts[i] = SlotOf(body, static_cast<int>(i)).f;
    return true;
  }

  bool BuildVehicleStatus(uint32_t node, const Where& what, VehicleStatus& out, std::vector<std::string>& repairs) {
    // The member numbers here are schema positions, so a change in the schema's order must be
    // matched here.
    SaveBuilder::Id(out) = SlotOf(node, 0).i;
    out.unlocked = SlotOf(node, 1).i != 0;
    if (!BuildVisualDamage(SlotOf(node, 2), what.Then("visualDamage"), out.VisualDamage(), repairs)) return false;
    uint32_t skin;
    if (!Target(SlotOf(node, 3), Type::VisualSkin, what.Then("visualSkin"), skin)) return false;
    if (skin == kNull)
      repairs.push_back(what.Then("visualSkin").Text() + " was null; it is all zero now");
    else
      for (int i = 0; i < VisualSkin::kSavedIdCount; ++i) SaveBuilder::SkinId(out.VisualSkin(), i) = SlotOf(skin, i).i;
    // Stops at the first list that fails, and the reason is already recorded by then.
    return BuildIntList(SlotOf(node, 4), what.Then("unlockedPaintJobIds"), SaveBuilder::PaintJobIds(out), repairs) &&
           BuildIntList(SlotOf(node, 5), what.Then("unlockedDecalIds"), SaveBuilder::DecalIds(out), repairs) &&
           BuildIntList(SlotOf(node, 6), what.Then("unlockedWheelIds"), SaveBuilder::WheelIds(out), repairs);
  }

  bool BuildVehicles(const Slot& ref, GameData& data, std::vector<std::string>& repairs) {
    const Where what("allPlayableVehicles");
    uint32_t list;
    if (!Target(ref, Type::VehicleStatusList, what, list)) return false;
    if (list == kNull) {
      repairs.push_back(what.Text() + " was null; it is empty now");
      return true;
    }
    uint32_t items;
    int32_t size, version, capacity;
    if (!ListShape(list, Type::VehicleStatusArray, what, items, size, version, capacity)) return false;
    std::vector<std::unique_ptr<VehicleStatus>> statuses;
    for (const Element& e : ElementsOf(items)) {
      // Slots past the list's size are spare room in its backing array, so what they refer to is
      // neither built nor checked.
      if (e.index >= static_cast<uint32_t>(size)) continue;
      const Where name("allPlayableVehicles", e.index);
      uint32_t element;
      // On success element is a real node: RefTo never makes a null, and an unknown id fails in
      // Target.
      if (!Target(RefTo(e.id), Type::VehicleStatus, name, element)) return false;
      auto status = SaveBuilder::NewVehicleStatus();
      if (!BuildVehicleStatus(element, name, *status, repairs)) return false;
      statuses.push_back(std::move(status));
    }
    // Nulls left no entry, so the shortfall is their number: size 5 with three vehicles built
    // reports 2.
    NoteNulls(what, size, statuses.size(), repairs);
    // The vehicles close up over the nulls, while the capacity stays that of the stored array.
    SaveBuilder::Vehicles(data).Restore(std::move(statuses), capacity, version);
    return true;
  }

  // Works like BuildVehicles, except that a level has no parts of its own and is made in one step
  // from members 0 to 2.
  bool BuildLevels(const Slot& ref, GameData& data, std::vector<std::string>& repairs) {
    const Where what("levelData");
    uint32_t list;
    if (!Target(ref, Type::LevelDataList, what, list)) return false;
    if (list == kNull) {
      repairs.push_back(what.Text() + " was null; it is empty now");
      return true;
    }
    uint32_t items;
    int32_t size, version, capacity;
    if (!ListShape(list, Type::LevelDataArray, what, items, size, version, capacity)) return false;
    std::vector<std::unique_ptr<LevelData>> records;
    for (const Element& e : ElementsOf(items)) {
      if (e.index >= static_cast<uint32_t>(size)) continue;
      uint32_t element;
      if (!Target(RefTo(e.id), Type::LevelData, Where("levelData", e.index), element)) return false;
      records.push_back(SaveBuilder::NewLevelData(SlotOf(element, 0).i, SlotOf(element, 1).f, SlotOf(element, 2).i));
    }
    NoteNulls(what, size, records.size(), repairs);
    SaveBuilder::Levels(data).Restore(std::move(records), capacity, version);
    return true;
  }

  // Adds one line for a list with nulls and nothing for a complete one.
  static void NoteNulls(const Where& what, int32_t size, size_t kept, std::vector<std::string>& repairs) {
    if (kept < static_cast<size_t>(size))
      repairs.push_back(std::to_string(static_cast<size_t>(size) - kept) + " null elements of " + what.Text() +
                        " were left out");
  }

  bool BuildTasks(const Slot& ref, GameData& data, std::vector<std::string>& repairs) {
    uint32_t array;
    if (!Target(ref, Type::TaskDataArray, Where("taskData"), array)) return false;
    const uint32_t length = array == kNull ? 0 : nodes_[array].count;
    // A different number of slots is a repair and not a refusal: extra slots are dropped and
    // missing ones stay fresh.
    if (length != GameData::kTaskSlotCount)
      repairs.push_back("taskData held " + std::to_string(length) + " slots; the game keeps exactly " +
                        std::to_string(GameData::kTaskSlotCount));
    // Marks the slots that were written, since a null in the array leaves no element to notice.
    std::array<bool, GameData::kTaskSlotCount> filled{};
    for (const Element& e : ElementsOf(array)) {
      if (e.index >= GameData::kTaskSlotCount) continue;
      uint32_t element;
      if (!Target(RefTo(e.id), Type::TaskData, Where("taskData", e.index), element)) return false;
      TaskData& slot = data.TaskData()[e.index];
      slot.id = SlotOf(element, 0).i;
      slot.variantId = SlotOf(element, 1).i;
      slot.count = SlotOf(element, 2).i;
      slot.time = SlotOf(element, 3).f;
      filled[e.index] = true;
    }
    // Bounded by length so that slots beyond a short array are not reported one by one. An array
    // of 2 holding just element 0 gives two repairs: one for its length and one for taskData[1].
    for (uint32_t i = 0; i < GameData::kTaskSlotCount && i < length; ++i)
      if (!filled[i]) repairs.push_back("taskData[" + std::to_string(i) + "] was null; it is a fresh slot now");
    return true;
  }

  // Starts from a fresh game and fills it from the root's members 0 to 8. A failure at any point
  // returns null, and the partly built game is released with it.
  std::unique_ptr<GameData> Build(std::vector<std::string>& repairs) {
    uint32_t root = Lookup(rootId_);
    if (root == kNull) {
      Fail("the root object " + std::to_string(rootId_) + " is not in the file");
      return nullptr;
    }
    // Must come before the members are read, since their numbers have a meaning only for this
    // class.
    if (nodes_[root].type != Type::GameData) {
      Fail(std::string("the root object is a ") + DisplayName(nodes_[root].type) + ", not a " +
           DisplayName(Type::GameData));
      return nullptr;
    }
    // Target charges 1 plus the stored count for each object it resolves, so a graph without
    // sharing costs at most total. Ten objects holding 40 values give a total of 50 and a budget
    // of 164, which leaves room for some sharing. An array of 100 numbers costs 101 each time it
    // is referred to.
    int64_t total = 0;
    for (const Node& n : nodes_) total += 1 + static_cast<int64_t>(n.stored);
    budget_ = 2 * total + 64;

    auto data = std::make_unique<GameData>();
    SaveBuilder::Money(*data) = SlotOf(root, 0).i;
    SaveBuilder::Gold(*data) = SlotOf(root, 1).i;
    SaveBuilder::CurrentVehicleId(*data) = SlotOf(root, 2).i;
    SaveBuilder::CurrentLevelId(*data) = SlotOf(root, 3).i;
    uint32_t sound;
    if (!Target(SlotOf(root, 4), Type::SoundSettings, Where("soundSettings"), sound)) return nullptr;
    // Null settings leave the values of the fresh game in place.
    if (sound == kNull) {
      repairs.push_back("soundSettings was null; full volumes are used");
    } else {
      data->SoundSettings().masterVolume = SlotOf(sound, 0).f;
      data->SoundSettings().musicVolume = SlotOf(sound, 1).f;
      data->SoundSettings().sfxVolume = SlotOf(sound, 2).f;
    }
    if (!BuildVehicles(SlotOf(root, 5), *data, repairs)) return nullptr;
    if (!BuildIntList(SlotOf(root, 6), Where("unlockedColorIds"), SaveBuilder::ColorIds(*data), repairs))
      return nullptr;
    if (!BuildLevels(SlotOf(root, 7), *data, repairs)) return nullptr;
    if (!BuildTasks(SlotOf(root, 8), *data, repairs)) return nullptr;
    return data;
  }

  // The input is not owned and must stay alive while the reader runs, as the strings read from it
  // are views.
  const uint8_t* data_;
  size_t size_;
  // Never passes size_, which keeps the subtraction in Left from wrapping.
  size_t pos_ = 0;
  size_t recordStart_ = 0;
  // The first failure; empty as long as nothing has failed.
  std::string error_;
  int32_t rootId_ = 0;
  std::vector<int32_t> libraries_;
  std::vector<Node> nodes_;
  // Slots of class records and primitive arrays, one run per node starting at its first.
  std::vector<Slot> slots_;
  std::vector<Element> elements_;
  std::vector<ClassMeta> metas_;
  // The open objects, innermost last.
  std::vector<Frame> stack_;
  // Node index by object id for small ids, kNull where the id is unused. Larger ids are in
  // sparseIds_.
  std::vector<uint32_t> denseIds_;
  std::unordered_map<int32_t, uint32_t> sparseIds_;
  // What Target may still spend; set in Build before the first reference is followed.
  int64_t budget_ = 0;
};

}  // namespace

SaveReadResult ReadGameData(std::span<const uint8_t> bytes) { return Reader(bytes).Run(); }

}  // namespace Korvane::Data
