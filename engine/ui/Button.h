// A button: raises OnClick when a finger that went down on it lifts over it while it is interactable.
// Its picture is the Image on the same object (swap its sprite for other looks).
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Korvane {

class Image;

class Button : public Selectable {
 public:
  Event<> OnClick;

  Image* GetImage() const;
  // Clicks as a finger would, if the button is active, enabled and interactable.
  void Click();

  void PointerUp(const PointerEvent& e, bool over) override;
};

}  // namespace Korvane
