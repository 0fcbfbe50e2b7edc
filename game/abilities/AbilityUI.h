// The current ability's display, on its own interface layer: the ability's icon inside a ring gauge
// of what is left of it (time or uses) and the uses left as a number. The layer takes no touches, so
// a tap on it still reaches the road and fires the rocket.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Ability;
class Canvas;
class Image;
class SceneObject;
class Text;
class World;

class AbilityUI : public Component {
 public:
  // The layer with its pieces, hidden until an ability is shown.
  static AbilityUI* Build(World& world);

  Image* iconImage = nullptr;         // authored
  Image* useGaugeImage = nullptr;     // authored: a fill gauge 0..1
  Text* useCountText = nullptr;       // authored
  SceneObject* countBadge = nullptr;  // authored: behind the count, shown for abilities used by count

  const Ability* Target() const { return target; }
  bool IsShown() const;
  // Shows the ability and follows its use until it is no longer ready; none hides the display.
  void DisplayAbility(Ability* ability);
  void Hide();

  void OnCreate() override;

 private:
  Routine DisplayRoutine();

  Canvas* canvas = nullptr;
  Ability* target = nullptr;
  RoutineHandle enumerator;
};

}  // namespace Korvane
