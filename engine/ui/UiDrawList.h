// One frame's interface geometry for the renderer's overlay pass: triangles in screen pixels, split into
// batches by texture (and by the 16-bit index range). Shapes are tessellated on the CPU with a one-pixel
// smoothed fringe, so rounded corners and gauges stay clean with the renderer's plain 2D shader. The
// storage is kept from frame to frame, so a warm frame does not allocate.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/GpuDevice.h"
#include "engine/ui/UiGeometry.h"

namespace Korvane {

class Texture;

struct UiBatch {
  const Texture* texture;  // null draws plain colour
  uint32_t firstVertex;
  uint32_t vertexCount;
  uint32_t firstIndex;
  uint32_t indexCount;   // indices count from firstVertex
};

class UiDrawList {
 public:
  void Clear();
  // Makes room for a shape of `vertexCount` vertices drawn with `texture` and returns the index its first
  // vertex will have within the current batch; add its vertices, then its triangles with those indices.
  uint32_t BeginShape(const Texture* texture, int vertexCount);
  void AddVertex(const Vector2& position, const Vector2& uv, Color32 color);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);

  const std::vector<OverlayVertex>& Vertices() const { return vertices_; }
  const std::vector<uint16_t>& Indices() const { return indices_; }
  const std::vector<UiBatch>& Batches() const { return batches_; }
  size_t TriangleCount() const { return indices_.size() / 3; }

 private:
  std::vector<OverlayVertex> vertices_;
  std::vector<uint16_t> indices_;
  std::vector<UiBatch> batches_;
};

// How what lies above an element changes its look: a pressed button darkens its whole subtree, a
// disabled one greys it out, and the full-screen fade tints everything drawn under it towards its colour
// (with straight-alpha blending this gives exactly what a fade drawn afterwards would).
struct UiTint {
  float brightness = 1;  // multiplies rgb
  float grey = 0;        // 0 own colour .. 1 fully desaturated
  float alpha = 1;
  Color fadeColor = Color::Black();
  float fade = 0;        // 0 none .. 1 only the fade colour
  Color Apply(const Color& c) const;
};

}  // namespace Korvane
