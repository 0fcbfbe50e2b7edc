// A building, tree, lamp or hoarding of a road module: shown while its module is placed.
#pragma once
#include "game/road/ModuleObject.h"

namespace Korvane {

class Renderer;

class BackgroundProp : public ModuleObject {
 public:
  void OnCreate() override;
  void Spawn() override;
  void Despawn() override;

 private:
  Renderer* renderer_ = nullptr;
};

}  // namespace Korvane
