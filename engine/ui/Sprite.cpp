/*
 * Wraps a texture in a shared sprite whose size is the texture's in pixels; raw pixels first
 * become a new texture, then take the same path.
 */
#include "engine/ui/Sprite.h"

namespace Korvane {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture) {
  auto s = std::make_shared<Sprite>();
  if (texture) s->size = Vector2(float(texture->Width()), float(texture->Height()));
  s->texture = std::move(texture);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromPixels(int width, int height, const uint8_t* rgba) {
  auto tex = std::make_shared<Texture>(width, height, "Sprite");
  if (rgba) tex->SetPixels(rgba, size_t(tex->Width()) * tex->Height() * 4);
  return Create(std::move(tex));
}

}  // namespace Korvane
