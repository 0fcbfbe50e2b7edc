// A soft shadow quad under a vehicle: a circle or a square, picked by the shadow shader's "_Shape".
// All blob shadows share one parameter block; every use clears it first, so no value leaks from one
// shadow to another.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class PropertyBlock;
class Renderer;

enum class BlobShadowShape : int { Circle = 0, Square = 1 };

class BlobShadow : public Component {
 public:
  static constexpr const char* SHAPE_PROPERTY = "_Shape";

  BlobShadowShape shadowShape = BlobShadowShape::Circle;  // authored

  void OnCreate() override;
  void OnStart() override;
  void EnableRenderer();
  void DisableRenderer();
  Korvane::Renderer* Renderer() const { return renderer_; }

 private:
  static PropertyBlock*& SharedBlock();
  Korvane::Renderer* renderer_ = nullptr;
};

}  // namespace Korvane
