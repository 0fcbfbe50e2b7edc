// The start-up check of the cosmetic catalogue. A fault names the file and the field: a part without
// a rarity, two parts of one kind with one id in a database, a database without a default part or
// colour, two colours with one id in a group, or one colour id in two of the three groups.
#pragma once
#include <string>
#include <string_view>

namespace Korvane {
class ReferenceColorGroup;
class SkinDataBase;
}  // namespace Korvane

namespace Korvane::SkinContent {

// `owner` names the database in the message (for example "Pickup").
bool CheckSkinDataBase(const SkinDataBase& skins, std::string_view file, std::string_view owner, std::string& error);
// The three groups in the unlock manager's order: body-and-wheel, emission, glass.
bool CheckColorGroups(const ReferenceColorGroup& bodyAndWheel, const ReferenceColorGroup& emission,
                      const ReferenceColorGroup& glass, std::string_view file, std::string& error);

}  // namespace Korvane::SkinContent
