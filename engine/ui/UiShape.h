// Tessellation of the interface's one shape: a rectangle with optional rounded corners, optionally
// filled only in part (linearly from an edge, or radially like a clock hand). The outline gets a
// one-pixel fringe that fades to transparent, which smooths every edge without a special shader.
#pragma once
#include "engine/core/Color.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGeometry.h"

namespace Korvane {

class Texture;

enum class FillMethod { None, Horizontal, Vertical, Radial };
// Horizontal fills start at Left or Right, vertical ones at Bottom or Top; radial ones at any of the four.
enum class FillOrigin { Left, Right, Bottom, Top };

struct UiShapeDesc {
  UiMatrix toScreen;      // from shape pixels (origin at the centre, along the shape's axes) to the screen
  Vector2 half{0, 0};     // half size in shape pixels
  float radius = 0;       // corner radius in shape pixels (limited to half the shorter side)
  FillMethod fill = FillMethod::None;
  float amount = 1;
  FillOrigin origin = FillOrigin::Left;
  bool clockwise = true;  // radial fills
  Color32 color;
  const Texture* texture = nullptr;
  UiRect uv{0, 0, 1, 1};  // the texture region spread over the full shape
};

void TessellateShape(UiDrawList& list, const UiShapeDesc& shape);

// The same rule as a point test, in shape pixels: inside the rounded outline and within the fill.
bool ShapeCovers(const UiShapeDesc& shape, const Vector2& point);

}  // namespace Korvane
