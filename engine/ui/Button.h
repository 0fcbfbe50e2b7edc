// A button: raises OnClick when a finger that went down on it lifts over it while it is interactable.
// Its picture is the Image on the same object (swap its sprite for other looks).
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Korvane {

class Image;
class RectTransform;
class World;

class Button : public Selectable {
 public:
  Event<> OnClick;

  Image* GetImage() const;
  // Clicks as a finger would, if the button is active, enabled and interactable.
  void Click();

  void PointerUp(const PointerEvent& e, bool over) override;
};

// The button at `path` under the root object named `root` in a loaded scene, if a finger could press it
// now (active, enabled, interactable, on a canvas that takes touches): its rect, else null. Bots and
// the web page find the way on through it, as a player's eye would.
RectTransform* PressableButton(World& world, int sceneBuildIndex, std::string_view root, const std::string& path);

}  // namespace Korvane
