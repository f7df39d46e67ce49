#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector4.h"
#include "engine/scene/MaterialProperties.h"
#include "engine/scene/Shader.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// How a surface is drawn: a shader and the values of its properties (by name
// or by Shader::PropertyToID number), a render queue and shader keywords.
// HasProperty answers whether the shader declares the property, as the
// engine does; values of properties the shader lacks are kept all the same.
// A property never set reads as the shader's default, or as zero.
class Material : public Object {
 public:
  static constexpr std::string_view MainColorProperty = "_Color";
  static constexpr std::string_view MainTextureProperty = "_MainTex";

  // A material of a shader; a missing shader is an error (std::invalid_argument).
  explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
  // A copy of another material: name, shader, values, render queue, keywords.
  Material(const Material& source);
  Material& operator=(const Material&) = delete;

  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  // Changes the shader, keeping every stored value; a null shader is ignored.
  void SetShader(std::shared_ptr<Shader> shader);

  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
  bool HasProperty(int id) const { return shader_->HasProperty(id); }

  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Color GetColor(int id) const;
  void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
  void SetColor(int id, Color value);
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  Vector4 GetVector(int id) const;
  void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
  void SetVector(int id, Vector4 value);
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetFloat(int id, float value);
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  std::shared_ptr<Texture2D> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
  std::shared_ptr<Texture2D> GetTexture(int id) const { return values_.FindTexture(id); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    SetTexture(Shader::PropertyToID(name), std::move(texture));
  }
  void SetTexture(int id, std::shared_ptr<Texture2D> texture);

  // The main colour and texture ("_Color", "_MainTex").
  Color GetMainColor() const { return GetColor(MainColorProperty); }
  void SetMainColor(Color value) { SetColor(MainColorProperty, value); }
  std::shared_ptr<Texture2D> GetMainTexture() const { return GetTexture(MainTextureProperty); }
  void SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture(MainTextureProperty, std::move(texture)); }

  // The queue set on the material, or the shader's when none was set (-1).
  int GetRenderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->RenderQueueValue(); }
  void SetRenderQueue(int queue);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  std::vector<std::string> ShaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }
  void SetShaderKeywords(const std::vector<std::string>& keywords);

  // Copies every value and keyword of another material (not its shader).
  void CopyPropertiesFromMaterial(const Material& source);

  const MaterialProperties& Values() const { return values_; }
  // Bumped on every change, so a renderer knows to upload again.
  std::uint64_t Revision() const { return revision_; }

 private:
  void Changed() { ++revision_; }
  Vector4 DefaultVector(int id) const;

  std::shared_ptr<Shader> shader_;
  MaterialProperties values_;
  int renderQueue_ = -1;
  std::set<std::string, std::less<>> keywords_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
