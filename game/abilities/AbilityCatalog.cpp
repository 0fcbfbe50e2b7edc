/*
 * Maps template addresses to pickup records in a list that lasts as long as the program, searched
 * from the front; the pointers are not owned and must stay valid.
 */
#include "game/abilities/AbilityCatalog.h"

#include <utility>
#include <vector>

namespace Korvane::AbilityCatalog {
namespace {

std::vector<std::pair<const Template*, const AbilityPickupInfo*>>& Entries() {
  static std::vector<std::pair<const Template*, const AbilityPickupInfo*>> entries;
  return entries;
}

}  // namespace

void Add(const Template* tpl, const AbilityPickupInfo* info) {
  if (!tpl || !info) return;
  for (auto& e : Entries())
    if (e.first == tpl) {
      // Adding a template again replaces its record, so it keeps a single entry.
      e.second = info;
      return;
    }
  Entries().emplace_back(tpl, info);
}

const AbilityPickupInfo* InfoOf(const Template* tpl) {
  for (const auto& e : Entries())
    if (e.first == tpl) return e.second;
  return nullptr;
}

}  // namespace Korvane::AbilityCatalog
