// Float properties of interface elements that animation curves may drive. A curve names its property once
// ("color.a", "fillAmount", "anchoredPosition.x", ...); the name resolves to an id, and each update sets
// the value on the components of the bound object that have it.
#pragma once
#include <string_view>

namespace Korvane {

enum class UiProperty {
  None,
  AnchoredPositionX,
  AnchoredPositionY,
  SizeDeltaX,
  SizeDeltaY,
  AnchorMinX,
  AnchorMinY,
  AnchorMaxX,
  AnchorMaxY,
  RotationZ,  // degrees about the view axis
  ScaleX,
  ScaleY,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  FillAmount,
  FontSize,
};

// None for an unknown name.
UiProperty UiPropertyFromName(std::string_view name);
const char* UiPropertyName(UiProperty property);

// Implemented by interface components; false when the component has no such property.
class UiAnimatable {
 public:
  virtual ~UiAnimatable() = default;
  virtual bool SetUiProperty(UiProperty property, float value) = 0;
  virtual bool GetUiProperty(UiProperty property, float& value) const = 0;
  bool SetProperty(std::string_view name, float value) { return SetUiProperty(UiPropertyFromName(name), value); }
};

}  // namespace Korvane
