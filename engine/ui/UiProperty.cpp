/*
 * Translates property names to ids and back by scanning one constant table, so each name is paired
 * with its id in a single place.
 */
#include "engine/ui/UiProperty.h"

#include <array>
#include <utility>

namespace Korvane {
namespace {
// The declared size has to equal the number of rows: a spare slot would hold a null name, which
// cannot be compared with a string_view. An enumerator without a row resolves to nothing in either
// direction.
constexpr std::array<std::pair<UiProperty, const char*>, 17> NAMES{{
    {UiProperty::AnchoredPositionX, "anchoredPosition.x"},
    {UiProperty::AnchoredPositionY, "anchoredPosition.y"},
    {UiProperty::SizeDeltaX, "sizeDelta.x"},
    {UiProperty::SizeDeltaY, "sizeDelta.y"},
    {UiProperty::AnchorMinX, "anchorMin.x"},
    {UiProperty::AnchorMinY, "anchorMin.y"},
    {UiProperty::AnchorMaxX, "anchorMax.x"},
    {UiProperty::AnchorMaxY, "anchorMax.y"},
    {UiProperty::RotationZ, "localRotation.z"},
    {UiProperty::ScaleX, "localScale.x"},
    {UiProperty::ScaleY, "localScale.y"},
    {UiProperty::ColorR, "color.r"},
    {UiProperty::ColorG, "color.g"},
    {UiProperty::ColorB, "color.b"},
    {UiProperty::ColorA, "color.a"},
    {UiProperty::FillAmount, "fillAmount"},
    {UiProperty::FontSize, "fontSize"},
}};
}  // namespace

UiProperty UiPropertyFromName(std::string_view name) {
  for (auto& [id, n] : NAMES)
    if (name == n) return id;
  // The match is exact and case-sensitive, so "Color.a" ends here.
  return UiProperty::None;
}

const char* UiPropertyName(UiProperty property) {
  for (auto& [id, n] : NAMES)
    if (id == property) return n;
  // None has no row, so it gives an empty string rather than null.
  return "";
}

}  // namespace Korvane
