// The start-up check of the cosmetic catalogue. A fault names the file and the field: a part without
// a rarity, two parts of one kind with one id in a database, a database without a default part or
// colour, two colours with one id in a group, one colour id in two of the three groups, a rarity weight that is
// negative or not finite, or a default decal that does not cover the sides, the hood and the roof.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {
class Rarity;
class ReferenceColorGroup;
class SkinDataBase;
}  // namespace Korvane

namespace Korvane::SkinContent {

// `owner` names the database in the message (for example "Pickup").
bool CheckSkinDataBase(const SkinDataBase& skins, std::string_view file, std::string_view owner, std::string& error);
// Weights are finite and at least 0 (the unlock draw walks them).
bool CheckRarities(const std::vector<const Rarity*>& rarities, std::string_view file, std::string& error);
// The three groups in the unlock manager's order: body-and-wheel, emission, glass.
bool CheckColorGroups(const ReferenceColorGroup& bodyAndWheel, const ReferenceColorGroup& emission,
                      const ReferenceColorGroup& glass, std::string_view file, std::string& error);

}  // namespace Korvane::SkinContent
