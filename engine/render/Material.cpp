/*
 * Builds materials from a shader, its default values and a set of keywords. Construction and
 * SetShader both go through ApplyDefaults, which only fills gaps, so values already set survive a
 * change of shader.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace Korvane {
namespace {
uint32_t NextMaterialId() {
  static uint32_t next = 0;
  return ++next;
}
}  // namespace

MaterialPtr Material::Create(std::string_view shaderName, std::string name) {
  Shader* shader = Shader::Find(shaderName);
  if (!shader) {
    Log::Error("No shader named \"" + std::string(shaderName) + "\"; using the error shader.");
    shader = Shader::Find("Hidden/Error");
  }
  // An unnamed material takes the requested shader name, even when the error shader stands in for
  // it.
  return std::make_shared<Material>(shader, name.empty() ? std::string(shaderName) : std::move(name));
}

Material::Material(Shader* shader, std::string name) : shader_(shader), name_(std::move(name)), id_(NextMaterialId()) {
  ApplyDefaults();
}

// The clone gets its own id. Its constructor applies the shader defaults first, and the copied
// values then go on top.
MaterialPtr Material::Clone() const {
  auto m = std::make_shared<Material>(shader_, name_);
  m->values_.CopyFrom(values_);
  m->keywords_ = keywords_;
  m->renderQueue_ = renderQueue_;
  return m;
}

void Material::SetShader(Shader* shader) {
  shader_ = shader;
  ApplyDefaults();
}

// If a shader's default is 1 and the material already holds 2 for that property, the 2 stays.
// Values left by the previous shader count as set too.
void Material::ApplyDefaults() {
  if (!shader_) return;
  for (const auto& [prop, value] : shader_->Desc().defaults) {
    int id = Shader::PropertyToID(prop);
    if (!values_.Has(id)) values_.SetVector(id, value);
  }
}

// A negative id means the keyword has no bit in the set; enabling or disabling it then does
// nothing, and IsKeywordEnabled returns false.
void Material::EnableKeyword(std::string_view keyword) {
  int id = Shader::KeywordToID(keyword);
  if (id >= 0) keywords_.set(id);
}

void Material::DisableKeyword(std::string_view keyword) {
  int id = Shader::KeywordToID(keyword);
  if (id >= 0) keywords_.reset(id);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  int id = Shader::KeywordToID(keyword);
  return id >= 0 && keywords_.test(id);
}

}  // namespace Korvane
