/*
 * Keeps a texture's pixels in CPU memory with a version number that shows whether the uploaded
 * copy is current. Fill and SetPixels raise the version through Apply; SetPixel does not, so a
 * caller can write many pixels and then call Apply once.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/render/GpuDevice.h"

namespace Korvane {

Texture::Texture(int width, int height, std::string name, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), name_(std::move(name)), format_(format) {
  // All bytes 255 means opaque white, which White() relies on.
  pixels_.assign(static_cast<size_t>(width_) * height_ * BytesPerPixel(), 255);
}

Texture::~Texture() {
  if (gpu_.a != 0)
    if (GpuDevice* d = GpuDevice::Current(); d && d->Id() == gpu_.device) d->ReleaseTexture(gpu_);
}

const std::shared_ptr<Texture>& Texture::Black() {
  static const std::shared_ptr<Texture> t = [] {
    auto tex = std::make_shared<Texture>(1, 1, "Black");
    tex->Fill(Color32(0, 0, 0, 255));
    return tex;
  }();
  return t;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> t = std::make_shared<Texture>(1, 1, "White");
  return t;
}

bool Texture::ReleaseCpuPixels() {
  if (released_) return true;
  // The uploaded version must be the current one, or the newest pixels would be lost with the CPU
  // copy.
  if (gpu_.a == 0 || gpu_.version != version_) return false;
  std::vector<uint8_t>().swap(pixels_);  // an empty vector with no storage: data() is null
  released_ = true;
  return true;
}

void Texture::SetPixel(int x, int y, const Color32& c) {
  if (released_) return;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (format_ == TextureFormat::Alpha8) {
    pixels_[static_cast<size_t>(y) * width_ + x] = c.a;
    return;
  }
  // Four bytes a pixel, row by row: in a texture 4 wide, pixel (1,2) starts at (2*4 + 1)*4 = 36.
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

Color32 Texture::GetPixel(int x, int y) const {
  if (released_) return Color32(0, 0, 0, 0);
  // Reads outside the texture take the nearest edge pixel, whereas SetPixel ignores such
  // positions.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  if (format_ == TextureFormat::Alpha8) return Color32(255, 255, 255, pixels_[static_cast<size_t>(y) * width_ + x]);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color32(p[0], p[1], p[2], p[3]);
}

void Texture::Fill(const Color32& c) {
  if (released_) return;
  if (format_ == TextureFormat::Alpha8) {
    std::fill(pixels_.begin(), pixels_.end(), c.a);
    Apply();
    return;
  }
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
  }
  Apply();
}

bool Texture::SetPixels(const uint8_t* pixels, size_t bytes) {
  if (!pixels || bytes != pixels_.size()) return false;
  std::memcpy(pixels_.data(), pixels, bytes);
  Apply();
  return true;
}

}  // namespace Korvane
