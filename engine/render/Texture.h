// Textures: pixels kept on the CPU and uploaded by the graphics device when they change. Most are
// RGBA8; a coverage-only picture (the text atlas) keeps one byte a pixel, its alpha.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Korvane {

struct GpuHandle {
  uint32_t a = 0, b = 0, c = 0;  // device objects (GL names); zero when not uploaded
  uint32_t version = 0;          // content version last uploaded
  int count = 0;                 // element count uploaded
  uint32_t device = 0;           // the device that made them; another device ignores them
};

enum class TextureFilter : uint8_t { Point, Bilinear };
enum class TextureWrap : uint8_t { Clamp, Repeat };
// Alpha8: white with one byte of alpha a pixel, a quarter of the memory on both sides of the device.
// The device stores it as a one-channel texture, which only the overlay shader reads as alpha.
enum class TextureFormat : uint8_t { Rgba8, Alpha8 };

class Texture {
 public:
  Texture(int width, int height, std::string name = "", TextureFormat format = TextureFormat::Rgba8);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A 1x1 texture of each colour, shared for the whole process.
  static const std::shared_ptr<Texture>& Black();
  static const std::shared_ptr<Texture>& White();

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  TextureFormat Format() const { return format_; }
  int BytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
  // Alpha8 keeps only the colour's alpha, and reads back white with it.
  void SetPixel(int x, int y, const Color32& c);
  Color32 GetPixel(int x, int y) const;
  void Fill(const Color32& c);
  // Replaces all pixels: width*height*BytesPerPixel() bytes, rows bottom to top.
  bool SetPixels(const uint8_t* pixels, size_t bytes);
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Frees the CPU copy of the pixels once the device holds them, for a texture that nothing reads or
  // changes again. From then on the pixel calls do nothing (reads give clear black) and a device that
  // has not got the pixels (a new one) makes the texture without content. False, keeping the copy,
  // when the device has not taken the current pixels yet.
  bool ReleaseCpuPixels();
  bool CpuPixelsReleased() const { return released_; }
  // Marks the pixels changed so the next draw uploads them.
  void Apply() { ++version_; }
  uint32_t Version() const { return version_; }
  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Clamp;

  GpuHandle& Gpu() const { return gpu_; }

 private:
  int width_, height_;
  std::string name_;
  TextureFormat format_;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1;
  bool released_ = false;
  mutable GpuHandle gpu_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace Korvane
