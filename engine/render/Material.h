// Materials: a shader by name, the material's own values and its keywords.
// Shared by reference: every renderer holding a material sees its keyword and value changes.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/PropertyBlock.h"
#include "engine/render/Shader.h"

namespace Korvane {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  // A missing shader is logged and replaced by the error shader (bright magenta), never a crash.
  static MaterialPtr Create(std::string_view shaderName, std::string name = "");
  explicit Material(Shader* shader, std::string name = "");
  // A copy: same shader, values and keywords, separate from then on.
  MaterialPtr Clone() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  Shader* GetShader() const { return shader_; }
  void SetShader(Shader* shader);
  uint32_t Id() const { return id_; }

  void SetFloat(int id, float v) { values_.SetFloat(id, v); }
  void SetFloat(std::string_view name, float v) { values_.SetFloat(name, v); }
  void SetColor(int id, const Color& c) { values_.SetColor(id, c); }
  void SetColor(std::string_view name, const Color& c) { values_.SetColor(name, c); }
  void SetVector(int id, const Vector4& v) { values_.SetVector(id, v); }
  void SetTexture(int id, TexturePtr t) { values_.SetTexture(id, std::move(t)); }
  void SetTexture(std::string_view name, TexturePtr t) { values_.SetTexture(name, std::move(t)); }
  float GetFloat(int id) const { return values_.GetFloat(id); }
  Color GetColor(int id) const { return values_.GetColor(id); }
  TexturePtr GetTexture(int id) const { return values_.GetTexture(id); }
  bool HasProperty(int id) const { return values_.Has(id); }
  const PropertyBlock& Values() const { return values_; }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const KeywordSet& Keywords() const { return keywords_; }
  // The shader variant this material draws with under the current global keywords.
  uint32_t Variant() const { return shader_ ? shader_->SelectVariant(keywords_) : 0; }

  int RenderQueueValue() const { return renderQueue_ >= 0 ? renderQueue_ : (shader_ ? shader_->Desc().queue : 2000); }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }  // -1: the shader's

 private:
  void ApplyDefaults();
  Shader* shader_;
  std::string name_;
  PropertyBlock values_;
  KeywordSet keywords_;
  int renderQueue_ = -1;
  uint32_t id_;
};

}  // namespace Korvane
