// The interface's test canvas: every kind of element in the game's look, placed on the reference screen.
#pragma once
#include "engine/ui/UiKit.h"

namespace Korvane::Test {

struct Shot {
  Button* pressed = nullptr;
  Slider* slider = nullptr;
  Text* score = nullptr;
  Image* gauge = nullptr;
};

Shot BuildTestCanvas(SceneObject& root);

}  // namespace Korvane::Test
