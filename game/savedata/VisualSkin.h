// The look of one vehicle: paint job, three decal slots, wheel, and the colour of every channel they
// paint, plus two light colours and glass. Only the 23 ids are saved; the live references are what
// drawing uses. Setting a reference copies its id, so the id is what survives a save.
#pragma once
#include <array>
#include <cstdint>

#include "game/skins/CustomPart.h"
#include "game/skins/ReferenceColor.h"

namespace Korvane::Data {

// Keeps each choice twice: as a number that can be written to a file and as a pointer to the live
// part or colour. The setters are the path from pointer to number; no method here goes the other
// way, so filling in the ids alone leaves the pointers null. The pointers are not owned, so the
// parts and colours must outlive the skin, and a copied skin points at the same ones.
class VisualSkin {
 public:
  // Sizes both tables. A new saved id needs this count raised and an entry added at the same
  // position in SavedIdMembers() and SavedIdNames().
  static constexpr int kSavedIdCount = 23;
  // The names of the saved members in the file, in file order.
  static const std::array<const char*, kSavedIdCount>& SavedIdNames();

  // Saved ids.
  int SavedGlassColorId() const { return glassColorId; }
  // These getters read the stored number and never the live reference, so they answer even while
  // the matching pointer is null.
  int SavedLightColor1Id() const { return lightColor1Id; }
  int SavedLightColor2Id() const { return lightColor2Id; }
  int SavedPaintJobColor1Id() const { return paintJobColor1Id; }
  int SavedPaintJobColor2Id() const { return paintJobColor2Id; }
  int SavedPaintJobColor3Id() const { return paintJobColor3Id; }
  // Decal colours are numbered by slot first and channel second: Decal1Color3 is the third channel
  // of the first slot.
  int SavedDecal1Color1Id() const { return decal1Color1Id; }
  int SavedDecal1Color2Id() const { return decal1Color2Id; }
  int SavedDecal1Color3Id() const { return decal1Color3Id; }
  int SavedDecal2Color1Id() const { return decal2Color1Id; }
  int SavedDecal2Color2Id() const { return decal2Color2Id; }
  int SavedDecal2Color3Id() const { return decal2Color3Id; }
  int SavedDecal3Color1Id() const { return decal3Color1Id; }
  int SavedDecal3Color2Id() const { return decal3Color2Id; }
  int SavedDecal3Color3Id() const { return decal3Color3Id; }
  int SavedWheelColor1Id() const { return wheelColor1Id; }
  int SavedWheelColor2Id() const { return wheelColor2Id; }
  int SavedWheelColor3Id() const { return wheelColor3Id; }
  // From here on the ids name parts, not colours; they come from the Id() of a paint job, decal or
  // wheel.
  int SavedPaintJobId() const { return currentPaintJobId; }
  int SavedDecal1Id() const { return currentDecal1Id; }
  int SavedDecal2Id() const { return currentDecal2Id; }
  int SavedDecal3Id() const { return currentDecal3Id; }
  int SavedWheelId() const { return currentWheelId; }

  // Live references. Writing null clears the reference and leaves the saved id as it was.
  const CustomPaintJob* CurrentPaintJob() const { return currentPaintJob; }
  // Changes the part alone. The three paint job colours and their ids stay as they were, so a
  // caller that wants other colours with the new paint job must set them too.
  void SetCurrentPaintJob(const CustomPaintJob* value) { Assign(currentPaintJob, currentPaintJobId, value); }
  const CustomDecal* CurrentDecal1() const { return currentDecal1; }
  // The slots are independent: nothing compares them, so the same decal may sit in more than one.
  void SetCurrentDecal1(const CustomDecal* value) { Assign(currentDecal1, currentDecal1Id, value); }
  const CustomDecal* CurrentDecal2() const { return currentDecal2; }
  void SetCurrentDecal2(const CustomDecal* value) { Assign(currentDecal2, currentDecal2Id, value); }
  const CustomDecal* CurrentDecal3() const { return currentDecal3; }
  void SetCurrentDecal3(const CustomDecal* value) { Assign(currentDecal3, currentDecal3Id, value); }
  const CustomWheel* CurrentWheel() const { return currentWheel; }
  // With a wheel of id 7 set, passing null makes CurrentWheel() null while SavedWheelId() still
  // gives 7; passing a wheel of id 9 then changes both.
  void SetCurrentWheel(const CustomWheel* value) { Assign(currentWheel, currentWheelId, value); }
  const ReferenceColor* PaintJobColor1() const { return paintJobColor1; }
  // A colour is stored whether or not a paint job is set, so parts and colours can be set in
  // either order.
  void SetPaintJobColor1(const ReferenceColor* value) { Assign(paintJobColor1, paintJobColor1Id, value); }
  const ReferenceColor* PaintJobColor2() const { return paintJobColor2; }
  void SetPaintJobColor2(const ReferenceColor* value) { Assign(paintJobColor2, paintJobColor2Id, value); }
  const ReferenceColor* PaintJobColor3() const { return paintJobColor3; }
  void SetPaintJobColor3(const ReferenceColor* value) { Assign(paintJobColor3, paintJobColor3Id, value); }
  const ReferenceColor* Decal1Color1() const { return decal1Color1; }
  void SetDecal1Color1(const ReferenceColor* value) { Assign(decal1Color1, decal1Color1Id, value); }
  const ReferenceColor* Decal1Color2() const { return decal1Color2; }
  void SetDecal1Color2(const ReferenceColor* value) { Assign(decal1Color2, decal1Color2Id, value); }
  const ReferenceColor* Decal1Color3() const { return decal1Color3; }
  void SetDecal1Color3(const ReferenceColor* value) { Assign(decal1Color3, decal1Color3Id, value); }
  const ReferenceColor* Decal2Color1() const { return decal2Color1; }
  void SetDecal2Color1(const ReferenceColor* value) { Assign(decal2Color1, decal2Color1Id, value); }
  const ReferenceColor* Decal2Color2() const { return decal2Color2; }
  void SetDecal2Color2(const ReferenceColor* value) { Assign(decal2Color2, decal2Color2Id, value); }
  const ReferenceColor* Decal2Color3() const { return decal2Color3; }
  void SetDecal2Color3(const ReferenceColor* value) { Assign(decal2Color3, decal2Color3Id, value); }
  const ReferenceColor* Decal3Color1() const { return decal3Color1; }
  void SetDecal3Color1(const ReferenceColor* value) { Assign(decal3Color1, decal3Color1Id, value); }
  const ReferenceColor* Decal3Color2() const { return decal3Color2; }
  void SetDecal3Color2(const ReferenceColor* value) { Assign(decal3Color2, decal3Color2Id, value); }
  const ReferenceColor* Decal3Color3() const { return decal3Color3; }
  void SetDecal3Color3(const ReferenceColor* value) { Assign(decal3Color3, decal3Color3Id, value); }
  const ReferenceColor* WheelColor1() const { return wheelColor1; }
  void SetWheelColor1(const ReferenceColor* value) { Assign(wheelColor1, wheelColor1Id, value); }
  const ReferenceColor* WheelColor2() const { return wheelColor2; }
  void SetWheelColor2(const ReferenceColor* value) { Assign(wheelColor2, wheelColor2Id, value); }
  const ReferenceColor* WheelColor3() const { return wheelColor3; }
  void SetWheelColor3(const ReferenceColor* value) { Assign(wheelColor3, wheelColor3Id, value); }
  const ReferenceColor* GlassColor() const { return glassColor; }
  // Glass and the two lights have a colour but no part of their own, so there is no matching part
  // setter.
  void SetGlassColor(const ReferenceColor* value) { Assign(glassColor, glassColorId, value); }
  const ReferenceColor* LightColor1() const { return lightColor1; }
  void SetLightColor1(const ReferenceColor* value) { Assign(lightColor1, lightColor1Id, value); }
  const ReferenceColor* LightColor2() const { return lightColor2; }
  void SetLightColor2(const ReferenceColor* value) { Assign(lightColor2, lightColor2Id, value); }

 private:
  // Gives SaveBuilder the private ids and SavedIdMembers(), since the public setters take a live
  // part or colour and not a bare number.
  friend class SaveBuilder;
  // The saved members in file order.
  static const std::array<int32_t VisualSkin::*, kSavedIdCount>& SavedIdMembers();
  // The one place where the setters change a reference and its id, which keeps the two in step. It
  // works for any type whose Id() converts to int32_t; both pointers must have the same type T, so
  // a wheel cannot be assigned to a decal slot.
  template <class T>
  static void Assign(const T*& reference, int32_t& id, const T* value) {
    // Stored even when null, which is how a reference is cleared; the object before it is not
    // deleted, as the skin does not own it.
    reference = value;
    // The test guards the call through the pointer as well as the saved id, which would otherwise
    // be lost on clearing.
    if (value) id = value->Id();
  }

  // All saved ids share the type int32_t, so that one kind of member pointer can reach each of
  // them; a field of another type would not fit the table. A new skin starts with every id at 0.
  int32_t glassColorId = 0;
  int32_t lightColor1Id = 0;
  int32_t lightColor2Id = 0;
  int32_t paintJobColor1Id = 0;
  int32_t paintJobColor2Id = 0;
  int32_t paintJobColor3Id = 0;
  int32_t decal1Color1Id = 0;
  int32_t decal1Color2Id = 0;
  int32_t decal1Color3Id = 0;
  int32_t decal2Color1Id = 0;
  int32_t decal2Color2Id = 0;
  int32_t decal2Color3Id = 0;
  int32_t decal3Color1Id = 0;
  int32_t decal3Color2Id = 0;
  int32_t decal3Color3Id = 0;
  int32_t wheelColor1Id = 0;
  int32_t wheelColor2Id = 0;
  int32_t wheelColor3Id = 0;
  // The name used in the file is a separate string in SavedIdNames(), so renaming a field here
  // does not change the saved name.
  int32_t currentPaintJobId = 0;
  int32_t currentDecal1Id = 0;
  int32_t currentDecal2Id = 0;
  int32_t currentDecal3Id = 0;
  int32_t currentWheelId = 0;
  // The live side starts null, so code that reads a reference has to expect null until a setter
  // has run.
  const CustomPaintJob* currentPaintJob = nullptr;
  const CustomDecal* currentDecal1 = nullptr;
  const CustomDecal* currentDecal2 = nullptr;
  const CustomDecal* currentDecal3 = nullptr;
  const CustomWheel* currentWheel = nullptr;
  // These pointers are in neither table; only their ids are listed there.
  const ReferenceColor* paintJobColor1 = nullptr;
  const ReferenceColor* paintJobColor2 = nullptr;
  const ReferenceColor* paintJobColor3 = nullptr;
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
  const ReferenceColor* glassColor = nullptr;
  const ReferenceColor* lightColor1 = nullptr;
  const ReferenceColor* lightColor2 = nullptr;
};

}  // namespace Korvane::Data
