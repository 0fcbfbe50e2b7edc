// A small table of shader values (floats, vectors/colours, textures) keyed by property id.
// Materials keep their values in one; renderers carry one to override their material per object;
// the global shader values are one too.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace Korvane {

enum class PropertyType : uint8_t { Float, Vector, Texture };

struct PropertyValue {
  int id = -1;
  PropertyType type = PropertyType::Float;
  Vector4 value{0};  // a float lives in value.x
  TexturePtr texture;
};

class PropertyBlock {
 public:
  PropertyBlock() { entries_.reserve(8); }

  void SetFloat(int id, float v);
  void SetVector(int id, const Vector4& v);
  void SetColor(int id, const Color& c) { SetVector(id, c.ToVector4()); }
  void SetTexture(int id, TexturePtr texture);
  void SetFloat(std::string_view name, float v);
  void SetColor(std::string_view name, const Color& c);
  void SetTexture(std::string_view name, TexturePtr texture);

  bool Has(int id) const { return Find(id) != nullptr; }
  float GetFloat(int id, float fallback = 0.f) const;
  Vector4 GetVector(int id, const Vector4& fallback = Vector4(0)) const;
  Color GetColor(int id, const Color& fallback = Color(0, 0, 0, 0)) const;
  TexturePtr GetTexture(int id) const;
  const PropertyValue* Find(int id) const;

  void Clear();
  bool IsEmpty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  const std::vector<PropertyValue>& Entries() const { return entries_; }
  // Copies the values of `other` in, reusing this block's storage.
  void CopyFrom(const PropertyBlock& other);
  // Equal content gives an equal hash; renderers with equal blocks draw in one batch.
  uint64_t ContentHash() const;
  bool SameContent(const PropertyBlock& other) const;

 private:
  PropertyValue& Slot(int id);
  std::vector<PropertyValue> entries_;  // sorted by id
};

}  // namespace Korvane
