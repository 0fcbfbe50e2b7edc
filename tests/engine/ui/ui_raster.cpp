/*
 * Paints interface draw lists into an array of colours on the CPU. Draw walks the batches in order
 * and hands each index triple to Triangle, which interpolates the corners, looks up the texture
 * through Sample and blends the product into pixels_. Only the constructor fills the target with
 * its clear colour, so several Draw calls pile up in one picture and a fresh one needs a new
 * UiRaster. Pixel, CoveredArea and SavePng read that result without changing it.
 */
#include "ui_raster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "stb_image_write.h"

namespace Korvane::Test {
namespace {
// Texel centres lie at halves, hence the 0.5 taken off: in a texture 4 wide, u 0.375 gives x 1,
// purely texel 1, and u 0.5 gives 1.5, an even mix of texels 1 and 2. At u 0 this asks GetPixel
// for column -1.
Color Sample(const Texture* t, Vector2 uv) {
  if (!t) return Color::White();
  float x = uv.x * t->Width() - 0.5f, y = uv.y * t->Height() - 0.5f;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto at = [&](int px, int py) { return t->GetPixel(px, py).ToColor(); };
  Color a = Color::Lerp(at(x0, y0), at(x0 + 1, y0), fx), b = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
  return Color::Lerp(a, b, fy);
}
// Twice the signed area of a, b, p; positive when p lies left of a to b with y up. For (0,0),
// (4,0), (0,2) it is 8.
float Edge(const Vector2& a, const Vector2& b, const Vector2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }
}  // namespace

UiRaster::UiRaster(int width, int height, const Color& clear)
    : width_(width), height_(height), pixels_(size_t(width) * height, clear) {}

void UiRaster::Draw(const UiDrawList& list) {
  const auto& v = list.Vertices();
  const auto& idx = list.Indices();
  // Indices count from the batch's own firstVertex. A leftover of one or two indices is ignored.
  for (const UiBatch& b : list.Batches())
    for (uint32_t i = 0; i + 2 < b.indexCount; i += 3)
      Triangle(v[b.firstVertex + idx[b.firstIndex + i]], v[b.firstVertex + idx[b.firstIndex + i + 1]],
               v[b.firstVertex + idx[b.firstIndex + i + 2]], b.texture);
}

void UiRaster::Triangle(const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c, const Texture* tex) {
  float area = Edge(a.position, b.position, c.position);
  // A triangle without area has no weights to compute, and dividing by it would fail.
  if (std::fabs(area) < 1e-9f) return;
  int x0 = std::max(0, int(std::floor(std::min({a.position.x, b.position.x, c.position.x}))));
  int x1 = std::min(width_ - 1, int(std::ceil(std::max({a.position.x, b.position.x, c.position.x}))));
  int y0 = std::max(0, int(std::floor(std::min({a.position.y, b.position.y, c.position.y}))));
  int y1 = std::min(height_ - 1, int(std::ceil(std::max({a.position.y, b.position.y, c.position.y}))));
  const Color ca = a.color.ToColor(), cb = b.color.ToColor(), cc = c.color.ToColor();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Vector2 p(x + 0.5f, y + 0.5f);
      // Dividing by the signed area makes the weights positive inside for either winding.
      float w0 = Edge(b.position, c.position, p) / area, w1 = Edge(c.position, a.position, p) / area;
      float w2 = 1.f - w0 - w1;
      // Pixels on a shared edge belong to one triangle only (left and bottom edges inclusive).
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && Edge(b.position, c.position, a.position) * area < 0) ||
          (w1 == 0 && Edge(c.position, a.position, b.position) * area < 0))
        continue;
      Vector2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
      Color col = ca * w0 + cb * w1 + cc * w2;
      Color s = Sample(tex, uv) * col;
      Color& d = pixels_[size_t(y) * width_ + x];
      // Half opaque white over a clear black pixel leaves colour 0.5 and alpha 0.5; a second layer
      // brings alpha to 0.75.
      float sa = Math::Clamp01(s.a);
      d = Color(s.r * sa + d.r * (1 - sa), s.g * sa + d.g * (1 - sa), s.b * sa + d.b * (1 - sa), sa + d.a * (1 - sa));
    }
}

Color UiRaster::Pixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[size_t(y) * width_ + x];
}

// The upper bounds are exclusive: 0, 0, 10, 10 over opaque pixels gives 100. Parts outside the
// target add nothing.
float UiRaster::CoveredArea(int x0, int y0, int x1, int y1) const {
  float sum = 0;
  for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) sum += pixels_[size_t(y) * width_ + x].a;
  return sum;
}

bool UiRaster::SavePng(const std::string& path) const {
  std::vector<uint8_t> out(size_t(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // The picture file starts with the top row, so with height 100 its row 0 comes from stored
      // row 99.
      Color32 c = pixels_[size_t(height_ - 1 - y) * width_ + x].ToColor32();
      uint8_t* p = &out[(size_t(y) * width_ + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  return stbi_write_png(path.c_str(), width_, height_, 4, out.data(), width_ * 4) != 0;
}

}  // namespace Korvane::Test
