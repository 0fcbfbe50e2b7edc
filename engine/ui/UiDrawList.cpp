/*
 * Collects shapes into shared vertex and index arrays, cut into batches. A shape must be begun
 * before its vertices and triangles are added, since those count towards the last batch.
 */
#include "engine/ui/UiDrawList.h"

namespace Korvane {
namespace {
constexpr uint32_t MAX_BATCH_VERTICES = 65535;
}

void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

uint32_t UiDrawList::BeginShape(const Texture* texture, int vertexCount) {
  uint32_t n = vertexCount > 0 ? uint32_t(vertexCount) : 0;
  // A shape is never split: 4 vertices after 65533 would make 65537, so they open a new batch and
  // their indices start at 0 again.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().vertexCount + n > MAX_BATCH_VERTICES)
    batches_.push_back(UiBatch{texture, uint32_t(vertices_.size()), 0, uint32_t(indices_.size()), 0});
  return batches_.back().vertexCount;
}

void UiDrawList::AddVertex(const Vector2& position, const Vector2& uv, Color32 color) {
  vertices_.push_back(OverlayVertex{position, uv, color});
  ++batches_.back().vertexCount;
}

void UiDrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices_.push_back(uint16_t(a));
  indices_.push_back(uint16_t(b));
  indices_.push_back(uint16_t(c));
  batches_.back().indexCount += 3;
}

Color UiTint::Apply(const Color& c) const {
  // The weights add up to 1, so greying leaves white and neutral greys unchanged.
  float lum = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  Color mixed = Color::Lerp(c, Color(lum, lum, lum, c.a), grey);
  Color lit(mixed.r * brightness, mixed.g * brightness, mixed.b * brightness, mixed.a * alpha);
  if (fade <= 0.f) return lit;
  Color faded = Color::Lerp(lit, fadeColor, fade);
  // The fade changes the colour only; the element's own coverage stays.
  faded.a = lit.a;
  return faded;
}

}  // namespace Korvane
