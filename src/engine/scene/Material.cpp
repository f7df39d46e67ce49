/*
 * Resolves property reads in two steps, first the material's own values and then the shader's
 * declared default, and counts changes in a revision number. Setters end in Changed(), except
 * where a call is ignored or leaves a keyword as it was.
 */
#include "engine/scene/Material.h"

#include <stdexcept>

namespace engine {

Material::Material(std::shared_ptr<Shader> shader, std::string name) : Object(std::move(name)), shader_(std::move(shader)) {
  // With SetShader ignoring null, this keeps `shader_` non-null for good; DefaultVector and
  // GetRenderQueue use it unchecked.
  if (!shader_) throw std::invalid_argument("A material needs a shader.");
}

// `revision_` is not copied: the new material counts from 0, so revisions compare only within one
// material.
Material::Material(const Material& source)
    : Object(source.GetName()),
      shader_(source.shader_),
      values_(source.values_),
      renderQueue_(source.renderQueue_),
      keywords_(source.keywords_) {}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  if (!shader) return;
  shader_ = std::move(shader);
  Changed();
}

// Default for colours, vectors and floats alike; an id the shader does not declare gives a zero
// vector.
Vector4 Material::DefaultVector(int id) const {
  const ShaderProperty* property = shader_->FindProperty(id);
  return property ? property->defaultValue : Vector4();
}

Color Material::GetColor(int id) const {
  if (auto value = values_.FindColor(id)) return *value;
  Vector4 v = DefaultVector(id);
  return {v.x, v.y, v.z, v.w};
}

void Material::SetColor(int id, Color value) {
  values_.SetColor(id, value);
  Changed();
}

Vector4 Material::GetVector(int id) const {
  if (auto value = values_.FindVector(id)) return *value;
  return DefaultVector(id);
}

void Material::SetVector(int id, Vector4 value) {
  values_.SetVector(id, value);
  Changed();
}

float Material::GetFloat(int id) const {
  if (auto value = values_.FindFloat(id)) return *value;
  // A float's default sits in x. A value stored with SetVector is not seen here, as floats have
  // their own store.
  return DefaultVector(id).x;
}

void Material::SetFloat(int id, float value) {
  values_.SetFloat(id, value);
  Changed();
}

void Material::SetTexture(int id, std::shared_ptr<Texture2D> texture) {
  values_.SetTexture(id, std::move(texture));
  Changed();
}

void Material::SetRenderQueue(int queue) {
  // All negative queues become -1, the mark for using the shader's queue: -5 is stored as -1.
  renderQueue_ = queue < -1 ? -1 : queue;
  Changed();
}

void Material::EnableKeyword(std::string_view keyword) {
  // emplace reports false for a keyword already enabled, so the revision stays put.
  if (keywords_.emplace(keyword).second) Changed();
}

void Material::DisableKeyword(std::string_view keyword) {
  auto it = keywords_.find(keyword);
  if (it == keywords_.end()) return;
  keywords_.erase(it);
  Changed();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }

void Material::SetShaderKeywords(const std::vector<std::string>& keywords) {
  // Replaces the whole set; duplicates in the list collapse into one.
  keywords_ = {keywords.begin(), keywords.end()};
  Changed();
}

void Material::CopyPropertiesFromMaterial(const Material& source) {
  // Copying from itself would change nothing but the revision.
  if (&source == this) return;
  values_ = source.values_;
  keywords_ = source.keywords_;
  renderQueue_ = source.renderQueue_;
  Changed();
}

}  // namespace engine
