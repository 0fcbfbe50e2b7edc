// What each ability template and each ability pickup template stands for, by template: the
// pickup's record. Filled by the template builders' registration, so the content check at start-up
// can match a level's pickups to its ability templates without building a copy of either.
#pragma once

namespace Korvane {

class AbilityPickupInfo;
class Template;

namespace AbilityCatalog {

void Add(const Template* tpl, const AbilityPickupInfo* info);
// Null for a template that was never added.
const AbilityPickupInfo* InfoOf(const Template* tpl);

}  // namespace AbilityCatalog
}  // namespace Korvane
