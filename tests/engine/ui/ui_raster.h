// A small software rasteriser for interface draw lists, so tests can look at pixels without a GPU:
// triangles with bilinear texture samples times the vertex colour, blended with straight alpha like the
// renderer's overlay shader.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/UiDrawList.h"

namespace Korvane::Test {

class UiRaster {
 public:
  UiRaster(int width, int height, const Color& clear = Color(0, 0, 0, 0));
  void Draw(const UiDrawList& list);
  // Origin bottom-left, y up, like the screen.
  Color Pixel(int x, int y) const;
  // Sum of alpha over a box of pixels: the covered area in pixels for shapes drawn on a clear target.
  float CoveredArea(int x0, int y0, int x1, int y1) const;
  bool SavePng(const std::string& path) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void Triangle(const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c, const Texture* tex);
  int width_, height_;
  std::vector<Color> pixels_;  // row 0 at the bottom
};

}  // namespace Korvane::Test
