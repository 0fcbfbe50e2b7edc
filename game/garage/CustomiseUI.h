// The customise screen: seven area buttons across it, four target swatches (the area's part and up
// to three colour channels, as the car wears them now) and a paged grid of the owned parts or
// colours that fit the chosen target, with locks for what is still to win and static where nothing
// exists. A tap on the grid puts the item on the car at once and redraws it; there is no confirm.
#pragma once
#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "game/garage/CustomiseAreaButton.h"
#include "game/skins/CustomPart.h"
#include "game/skins/SkinComparers.h"

namespace Korvane {

class Canvas;
class GarageVehicle;
class HighlightBackground;
class Image;
class ReferenceColor;
class Swatch;
class SwatchNoise;
class Text;
class TouchReceiver;
namespace Data {
class VisualSkin;
}

class CustomiseUI : public Component {
 public:
  static constexpr float SORT_ARROW_TURN = 90.f;  // degrees, + ascending, - descending

  GarageVehicle* targetVehicle = nullptr;  // set by the main screen before the screen is enabled
  Text* pageText = nullptr;
  Text* displayNameText = nullptr;
  Image* sortButtonImage = nullptr;
  Swatch* targetSkin = nullptr;
  Swatch* targetColor1 = nullptr;
  Swatch* targetColor2 = nullptr;
  Swatch* targetColor3 = nullptr;
  HighlightBackground* customiseAreaHighlight = nullptr;
  HighlightBackground* targetSwatchHighlight = nullptr;
  HighlightBackground* assignSwatchHighlight = nullptr;
  SwatchNoise* swatchNoise = nullptr;
  std::vector<CustomiseAreaButton*> customiseAreaButtons;
  std::vector<Swatch*> assignSwatches;  // reading order; the page size

  CustomiseAreaButton* SelectedArea() const { return selectedAreaButton; }
  Swatch* SelectedTargetSwatch() const { return selectedTargetSwatch; }
  int Page() const { return page; }
  bool SortAccending() const { return sortAccending; }
  const std::vector<const CustomPart*>& FilteredCustomParts() const { return filteredCustomParts; }
  const std::vector<const ReferenceColor*>& FilteredColors() const { return filteredColors; }
  int Assignments() const { return assignments_; }  // items put on the car, for the sim

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  void ToggleAssignSwatchSort();
  void NextPage();
  void BackPage();
  int PageCount() const;
  // max(1, ceil(index / page size)); 1 with no grid at all.
  int GetPageByIndex(int index) const;

 private:
  void OnCustomiseAreaClicked(CustomiseAreaButton* sender);
  void OnTargetSkinClicked(Swatch* sender);
  void OnTargetColor1Clicked(Swatch* sender);
  void OnTargetColor2Clicked(Swatch* sender);
  void OnTargetColor3Clicked(Swatch* sender);
  void OnTargetSwatchClicked(Swatch* sender);
  void OnAssignSwatchClicked(Swatch* sender);
  void SortAssignSwatches(bool selectTargetSlot);
  void UpdateTargetSwatches();
  void SetAssignSwatchPage();
  void UpdateAssignSwatches();

  bool PartArea() const;
  bool TargetShowsPart() const;
  // The channel (1..3) the selected target colour swatch stands for; 0 for the part swatch.
  int TargetChannel(const Swatch* swatch) const;
  const CustomPart* WornPart() const;
  int AllPartCount() const;
  int AllColorCount() const;
  Data::VisualSkin* Skin() const;
  std::array<Swatch*, 4> Targets() const { return {targetSkin, targetColor1, targetColor2, targetColor3}; }

  int page = 1;
  Canvas* canvas = nullptr;
  TouchReceiver* graphicRaycaster = nullptr;
  Swatch* selectedTargetSwatch = nullptr;
  CustomiseAreaButton* selectedAreaButton = nullptr;
  bool sortAccending = true;
  CustomPartComparer customPartComparer{true};
  ReferenceColorComparer referenceColorComparer{true};
  std::vector<const ReferenceColor*> filteredColors;
  std::vector<const CustomPart*> filteredCustomParts;
  float arrowDegrees_ = SORT_ARROW_TURN;  // shown; turns towards the sort's direction
  int assignments_ = 0;
};

}  // namespace Korvane
