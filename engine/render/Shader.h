// Shaders by name, their keyword variants, property and keyword ids, and the global shader values.
//
// A shader declares keyword groups; each group is a list of alternatives ("_" stands for none).
// A variant is one choice per group. For each group the choice is the first alternative enabled on
// the material, else the first enabled globally, else the group's first alternative. Every world
// shader has the group WORLD_BEND_OFF / WORLD_BEND_ON, which bends the scene sideways by the global
// float "_TurnAmount". Variants are compiled ahead through ShaderVariantCollection::WarmUp (or on
// first use, which the render statistics count as a late compile).
#pragma once
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/PropertyBlock.h"

namespace Korvane {

constexpr int MAX_KEYWORDS = 128;
using KeywordSet = std::bitset<MAX_KEYWORDS>;

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };
enum class CullMode : uint8_t { Back, Front, Off };
// World: meshes in the scene (lit, fogged, bent). Particle: camera-facing quads in the scene.
// Fullscreen: a pass over the whole frame after a camera. Overlay: 2D drawing in pixels. Sky: the clear.
enum class ShaderKind : uint8_t { World, Particle, Fullscreen, Overlay, Sky };

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct ShaderDesc {
  std::string name;
  ShaderKind kind = ShaderKind::World;
  // GLSL ES 3.00 bodies that follow the engine's prelude (see BuiltinShaders.cpp for what it provides);
  // each defines main(). An empty vertex body takes the kind's standard one.
  std::string vertex;
  std::string fragment;
  std::vector<std::vector<std::string>> keywords;
  int queue = RenderQueue::Geometry;
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool zWrite = true;
  bool zTest = true;
  std::vector<std::pair<std::string, Vector4>> defaults;  // property values a new material starts with
};

class Shader {
 public:
  // ---- ids: fixed for the whole process ----
  static int PropertyToID(std::string_view name);
  static const std::string& PropertyName(int id);
  // -1 for "_" or when the keyword table is full (logged).
  static int KeywordToID(std::string_view name);
  static const std::string& KeywordName(int id);

  // ---- global values and keywords ----
  static void SetGlobalFloat(int id, float v);
  static void SetGlobalFloat(std::string_view name, float v) { SetGlobalFloat(PropertyToID(name), v); }
  static float GetGlobalFloat(int id);
  static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
  static void SetGlobalVector(int id, const Vector4& v);
  static void SetGlobalColor(int id, const Color& c) { SetGlobalVector(id, c.ToVector4()); }
  static void SetGlobalTexture(int id, TexturePtr t);
  static const PropertyBlock& Globals();
  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);
  static const KeywordSet& GlobalKeywords();
  // Back to no global values and no global keywords (tests, tools).
  static void ResetGlobals();

  // ---- registry ----
  // Registers (or replaces) the shader of that name; world and particle shaders get the bend group.
  static Shader* Register(ShaderDesc desc);
  static Shader* Find(std::string_view name);
  static const std::vector<std::unique_ptr<Shader>>& All();

  // ---- one shader ----
  const std::string& Name() const { return desc_.name; }
  const ShaderDesc& Desc() const { return desc_; }
  ShaderKind Kind() const { return desc_.kind; }
  int Index() const { return index_; }
  uint32_t Generation() const { return generation_; }  // grows when the shader is replaced
  uint32_t VariantCount() const { return variantCount_; }
  // The variant for a material's keywords and the current global keywords.
  uint32_t SelectVariant(const KeywordSet& materialKeywords) const;
  // The variant where exactly these keywords are on (unknown ones ignored; groups not named take their default).
  uint32_t VariantOf(const std::vector<std::string>& keywords) const;
  // The keywords a variant defines (none for "_" choices).
  void VariantKeywords(uint32_t variant, std::vector<std::string_view>& out) const;
  bool DeclaresKeyword(int keywordId) const;

  Shader(ShaderDesc desc, int index);

 private:
  void BuildGroups();
  ShaderDesc desc_;
  int index_;
  uint32_t generation_ = 0;
  std::vector<std::vector<int>> groups_;  // keyword ids (-1 for none)
  uint32_t variantCount_ = 1;
};

// A set of shader variants to compile now, so that no shader compiles during play.
class ShaderVariantCollection {
 public:
  void Add(std::string_view shader, std::vector<std::string> keywords);
  void AddAllVariants(std::string_view shader);
  size_t Count() const { return entries_.size(); }
  // Compiles every variant of the set on the current graphics device; returns how many are ready.
  int WarmUp();
  bool IsWarmedUp() const { return warmedUp_; }

 private:
  struct Entry {
    std::string shader;
    std::vector<std::string> keywords;
    bool all = false;
  };
  std::vector<Entry> entries_;
  bool warmedUp_ = false;
};

}  // namespace Korvane
