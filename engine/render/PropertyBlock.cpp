/*
 * Keeps shader values in one vector sorted by property id, with one entry per id. The setters
 * reach their entry through Slot, which finds or inserts it, then overwrite type, value and
 * texture together; the getters look it up with Find and let the stored type choose between value
 * and fallback. Because of the sorted order, ContentHash and SameContent can walk entries front to
 * back, whatever order the values were set in.
 */
#include "engine/render/PropertyBlock.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Shader.h"

namespace Korvane {

PropertyValue& PropertyBlock::Slot(int id) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const PropertyValue& e, int key) { return e.id < key; });
  if (it != entries_.end() && it->id == id) return *it;
  // With ids 3, 7 and 12 held, Slot(9) stops at 12 and inserts before it, giving 3, 7, 9, 12. The
  // insert can move other entries, so a pointer from Find must not be kept across a set.
  it = entries_.insert(it, PropertyValue{});
  it->id = id;
  return *it;
}

const PropertyValue* PropertyBlock::Find(int id) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const PropertyValue& e, int key) { return e.id < key; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}

void PropertyBlock::SetFloat(int id, float v) {
  // Negative ids are dropped: -1 marks a PropertyValue that has no id yet.
  if (id < 0) return;
  PropertyValue& e = Slot(id);
  e.type = PropertyType::Float;
  e.value = Vector4(v, 0, 0, 0);
  // A texture left here from an earlier SetTexture would still count in ContentHash and
  // SameContent, which read the field whatever the type.
  e.texture.reset();
}

void PropertyBlock::SetVector(int id, const Vector4& v) {
  if (id < 0) return;
  PropertyValue& e = Slot(id);
  e.type = PropertyType::Vector;
  e.value = v;
  e.texture.reset();
}

void PropertyBlock::SetTexture(int id, TexturePtr texture) {
  if (id < 0) return;
  PropertyValue& e = Slot(id);
  e.type = PropertyType::Texture;
  e.value = Vector4(0);
  e.texture = std::move(texture);
}

void PropertyBlock::SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
void PropertyBlock::SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
void PropertyBlock::SetTexture(std::string_view name, TexturePtr texture) {
  SetTexture(Shader::PropertyToID(name), std::move(texture));
}

float PropertyBlock::GetFloat(int id, float fallback) const {
  const PropertyValue* e = Find(id);
  // A Vector entry answers too, with its x; a texture entry or a missing one gives the fallback.
  return e && e->type != PropertyType::Texture ? e->value.x : fallback;
}

Vector4 PropertyBlock::GetVector(int id, const Vector4& fallback) const {
  const PropertyValue* e = Find(id);
  return e && e->type != PropertyType::Texture ? e->value : fallback;
}

Color PropertyBlock::GetColor(int id, const Color& fallback) const {
  const PropertyValue* e = Find(id);
  if (!e || e->type == PropertyType::Texture) return fallback;
  return Color(e->value.x, e->value.y, e->value.z, e->value.w);
}

TexturePtr PropertyBlock::GetTexture(int id) const {
  const PropertyValue* e = Find(id);
  return e && e->type == PropertyType::Texture ? e->texture : nullptr;
}

// The vector keeps its capacity, so refilling to the same size allocates nothing.
void PropertyBlock::Clear() { entries_.clear(); }

void PropertyBlock::CopyFrom(const PropertyBlock& other) {
  if (&other == this) return;
  entries_ = other.entries_;  // vector assignment reuses capacity when it suffices
}

uint64_t PropertyBlock::ContentHash() const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  for (const auto& e : entries_) {
    mix(&e.id, sizeof(e.id));
    mix(&e.type, sizeof(e.type));
    mix(&e.value, sizeof(e.value));
    const Texture* t = e.texture.get();
    // The texture goes in by address: two textures with equal pixels hash differently, and the
    // hash has no meaning in another run.
    mix(&t, sizeof(t));
  }
  return h;
}

bool PropertyBlock::SameContent(const PropertyBlock& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const auto& a = entries_[i];
    const auto& b = other.entries_[i];
    if (a.id != b.id || a.type != b.type || a.value != b.value || a.texture != b.texture) return false;
  }
  return true;
}

}  // namespace Korvane
