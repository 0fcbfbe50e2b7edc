// What one unlock slot yielded: an amount ("other"), a vehicle, a part or a colour.
#pragma once

namespace Korvane {

class UnlockedInfo {
 public:
  UnlockedInfo() = default;
  UnlockedInfo(bool other, bool vehicle, bool customPart, bool color)
      : unlockedOther(other), unlockedVehicle(vehicle), unlockedCustomPart(customPart), unlockedColor(color) {}

  bool unlockedOther = false;
  bool unlockedVehicle = false;
  bool unlockedCustomPart = false;
  bool unlockedColor = false;

  bool UnlockedOther() const { return unlockedOther; }
  bool UnlockedVehicle() const { return unlockedVehicle; }
  bool UnlockedCustomPart() const { return unlockedCustomPart; }
  bool UnlockedColor() const { return unlockedColor; }
};

}  // namespace Korvane
