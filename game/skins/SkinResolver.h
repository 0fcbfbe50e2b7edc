// Pairs a saved skin's ids with the records they name: parts from the vehicle's skin database,
// colours from the three colour groups. An id the data no longer holds resolves to the default part
// or the group's fallback colour, and since setting a reference copies its id, the record is then
// corrected and the next save stores the fallback's id.
#pragma once

namespace Korvane {
class ReferenceColorGroup;
class SkinDataBase;
namespace Data {
class VisualSkin;
}

struct SkinColorGroups {
  const ReferenceColorGroup* bodyAndWheel = nullptr;
  const ReferenceColorGroup* emission = nullptr;
  const ReferenceColorGroup* glass = nullptr;
};

// A missing group leaves its colours as they were.
void ResolveSkin(Data::VisualSkin& skin, const SkinDataBase& skins, const SkinColorGroups& groups);

}  // namespace Korvane
