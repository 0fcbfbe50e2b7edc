/*
 * Checks skin databases, rarities and colour groups that are already loaded, and stops at the
 * first fault. The three public checks walk their data in a fixed order and report through Fail,
 * which builds one message from the file name and the path of the field. They return true without
 * touching error, so the text means something only after a false. No state is kept between calls,
 * so the checks do not depend on each other's order.
 */
#include "content/skins/SkinContentCheck.h"

#include <cmath>
#include <set>

#include "game/skins/Rarity.h"
#include "game/skins/SkinDataBase.h"

namespace Korvane::SkinContent {
namespace {

// Returns false so that a check can report and leave in one statement. With owner "Pickup", a
// decal list whose third entry is null gives the field "Pickup.Decals[2]" and the problem "is
// empty".
bool Fail(std::string& error, std::string_view file, const std::string& field, const std::string& problem) {
  error = std::string(file) + ": field \"" + field + "\": " + problem;
  return false;
}

// Infinity would pass the comparison by itself, hence isfinite as well. A weight of 0 is allowed.
bool WeightOk(const Rarity& rarity) { return std::isfinite(rarity.Weight()) && rarity.Weight() >= 0; }

// Runs the same rules over paint jobs, decals and wheels; kind is spliced into the field path, so
// "Wheel" gives "defaultWheel" and "Wheels[0]". The fallback is tested first and its id is not put
// into seen, so a default part that also stands in the list does not count as a duplicate.
template <class Part>
bool CheckParts(const std::vector<const Part*>& parts, const Part* fallback, std::string_view file,
                const std::string& owner, const char* kind, std::string& error) {
  if (!fallback) return Fail(error, file, owner + ".default" + kind, "every database needs a default part");
  if (!fallback->Rarity()) return Fail(error, file, owner + ".default" + kind + ".rarity", "the part has no rarity");
  if (!WeightOk(*fallback->Rarity()))
    return Fail(error, file, owner + ".default" + kind + ".rarity.weight", "must be a finite number of at least 0");
  std::set<int> seen;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string field = owner + "." + kind + "s[" + std::to_string(i) + "]";
    // The null tests come before the calls through the same pointer below, so this order has to
    // stay.
    if (!parts[i]) return Fail(error, file, field, "is empty");
    if (!parts[i]->Rarity())
      return Fail(error, file, field + ".rarity", "the part \"" + parts[i]->DisplayName() + "\" has no rarity");
    if (!WeightOk(*parts[i]->Rarity()))
      return Fail(error, file, field + ".rarity.weight", "must be a finite number of at least 0");
    // insert gives second == false when the id is already there. The set belongs to one call, so a
    // decal and a wheel may share an id, but two decals may not.
    if (!seen.insert(parts[i]->Id()).second)
      return Fail(error, file, field + ".id", "id " + std::to_string(parts[i]->Id()) + " is used twice");
  }
  return true;
}

}  // namespace

bool CheckSkinDataBase(const SkinDataBase& s, std::string_view file, std::string_view ownerName, std::string& error) {
  const std::string owner(ownerName);
  // The decal pass also proves that DefaultDecal() is not null, which the placement test further
  // down relies on when it dereferences it.
  if (!CheckParts(s.paintJobs, s.DefaultPaintJob(), file, owner, "PaintJob", error)) return false;
  if (!CheckParts(s.decals, s.DefaultDecal(), file, owner, "Decal", error)) return false;
  if (!CheckParts(s.wheels, s.DefaultWheel(), file, owner, "Wheel", error)) return false;
  // Every decal slot lists only decals of its placements; a default placed everywhere is the one
  // decal each slot can always go back to.
  constexpr int EVERYWHERE = Sides | Hood | Roof;
  // The mask drops other bits, and the comparison asks for all three together: a decal with Sides
  // and Hood but no Roof leaves a non-zero value that still differs from EVERYWHERE.
  if ((static_cast<int>(s.DefaultDecal()->Placement()) & EVERYWHERE) != EVERYWHERE)
    return Fail(error, file, owner + ".defaultDecal.decalPlacement",
                "the default decal must be placed on the sides, the hood and the roof, so any decal slot can be cleared");
  // Pairing each pointer with its field name lets one loop name exactly the colour that is
  // missing.
  const std::pair<const char*, const ReferenceColor*> colors[] = {
      {"defaultPaintJobColor1", s.DefaultPaintJobColor1()}, {"defaultPaintJobColor2", s.DefaultPaintJobColor2()},
      {"defaultPaintJobColor3", s.DefaultPaintJobColor3()}, {"defaultDecalColor1", s.DefaultDecalColor1()},
      {"defaultDecalColor2", s.DefaultDecalColor2()},       {"defaultDecalColor3", s.DefaultDecalColor3()},
      {"defaultWheelColor1", s.DefaultWheelColor1()},       {"defaultWheelColor2", s.DefaultWheelColor2()},
      {"defaultWheelColor3", s.DefaultWheelColor3()},       {"defaultGlassColor", s.DefaultGlassColor()},
      {"defaultLightColor1", s.DefaultLightColor1()},       {"defaultLightColor2", s.DefaultLightColor2()}};
  for (const auto& [field, color] : colors)
    if (!color) return Fail(error, file, owner + "." + field, "every database needs its default colours");
  return true;
}

// An empty list passes.
bool CheckRarities(const std::vector<const Rarity*>& rarities, std::string_view file, std::string& error) {
  for (size_t i = 0; i < rarities.size(); ++i) {
    const std::string field = "rarities[" + std::to_string(i) + "]";
    if (!rarities[i]) return Fail(error, file, field, "is empty");
    if (!WeightOk(*rarities[i])) return Fail(error, file, field + ".weight", "must be a finite number of at least 0");
  }
  return true;
}

bool CheckColorGroups(const ReferenceColorGroup& body, const ReferenceColorGroup& emission,
                      const ReferenceColorGroup& glass, std::string_view file, std::string& error) {
  const std::pair<const char*, const ReferenceColorGroup*> groups[] = {
      {"bodyAndWheelColors", &body}, {"emissionColors", &emission}, {"glassColors", &glass}};
  // Holds the ids of the groups already finished, while mine holds those of the current one.
  // Keeping them apart gives a repeat inside a group and a clash between groups different
  // messages.
  std::set<int> all;
  for (const auto& [name, group] : groups) {
    if (!group->fallbackColor)
      return Fail(error, file, std::string(name) + ".fallbackColor", "every colour group needs a fallback colour");
    std::set<int> mine;
    for (size_t i = 0; i < group->referenceColors.size(); ++i) {
      const std::string field = std::string(name) + ".referenceColors[" + std::to_string(i) + "]";
      const ReferenceColor* c = group->referenceColors[i];
      if (!c) return Fail(error, file, field, "is empty");
      if (!mine.insert(c->Id()).second)
        return Fail(error, file, field + ".id", "id " + std::to_string(c->Id()) + " is used twice in the group");
      if (all.count(c->Id()))
        return Fail(
            error, file, field + ".id",
            "id " + std::to_string(c->Id()) + " is used by another colour group; saves could not tell them apart");
    }
    // Merged after the group is done; merging earlier would make the lookup above find the group's
    // own ids. With id 7 in the body and emission groups, the emission pass inserts it into mine
    // and then finds it here.
    all.insert(mine.begin(), mine.end());
  }
  return true;
}

}  // namespace Korvane::SkinContent
