// A picture for an image: a region of a texture and its size in pixels.
#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/UiGeometry.h"

namespace Korvane {

struct Sprite {
  TexturePtr texture;
  UiRect uv{0, 0, 1, 1};
  Vector2 size{0, 0};

  // A sprite showing all of a texture.
  static std::shared_ptr<Sprite> Create(TexturePtr texture);
  // A sprite with a texture of its own, from straight (not premultiplied) RGBA bytes, rows bottom-up.
  static std::shared_ptr<Sprite> FromPixels(int width, int height, const uint8_t* rgba);
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Korvane
