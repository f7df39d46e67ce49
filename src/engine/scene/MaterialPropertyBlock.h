/*
 * Wraps a MaterialProperties store with name and id access, replacing missing values with zeros on
 * read. Names are turned into ids by Shader::PropertyToID first, so a value set by name can be
 * read by id and the other way round. Unlike a material, it has no shader to ask for defaults and
 * keeps no revision.
 */
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/scene/MaterialProperties.h"
#include "engine/scene/Shader.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// Per-renderer values that override its materials' values when drawn,
// without changing (or copying) the materials. A renderer copies a block in
// on SetPropertyBlock and out on GetPropertyBlock. A value never set reads
// as zero (a clear colour, 0, no texture).
class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, Color value) { values_.SetColor(Shader::PropertyToID(name), value); }
  void SetColor(int id, Color value) { values_.SetColor(id, value); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  // A colour never set and one set to clear read the same; HasColor tells them apart.
  Color GetColor(int id) const { return values_.FindColor(id).value_or(Color::Clear()); }
  void SetVector(std::string_view name, Vector4 value) { values_.SetVector(Shader::PropertyToID(name), value); }
  void SetVector(int id, Vector4 value) { values_.SetVector(id, value); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  Vector4 GetVector(int id) const { return values_.FindVector(id).value_or(Vector4()); }
  void SetFloat(std::string_view name, float value) { values_.SetFloat(Shader::PropertyToID(name), value); }
  // Floats are stored apart from vectors: after SetFloat, GetVector on the same id still gives
  // zero.
  void SetFloat(int id, float value) { values_.SetFloat(id, value); }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int id) const { return values_.FindFloat(id).value_or(0.0f); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    // A null texture is stored as an entry too, so HasProperty then answers true and IsEmpty
    // false.
    values_.SetTexture(Shader::PropertyToID(name), std::move(texture));
  }
  std::shared_ptr<Texture2D> GetTexture(std::string_view name) const {
    return values_.FindTexture(Shader::PropertyToID(name));
  }

  // Also true after SetVector on the same name, because colours and vectors share one store.
  bool HasColor(std::string_view name) const { return values_.FindColor(Shader::PropertyToID(name)).has_value(); }
  bool HasFloat(std::string_view name) const { return values_.FindFloat(Shader::PropertyToID(name)).has_value(); }
  // True if a vector, float or texture is stored under the name; no shader is consulted.
  bool HasProperty(std::string_view name) const { return values_.Has(Shader::PropertyToID(name)); }
  bool IsEmpty() const { return values_.Empty(); }
  // Removes the entries rather than zeroing them, so the Has methods answer false afterwards.
  void Clear() { values_.Clear(); }

  // Refers to the live store, so later Set calls and Clear show through it; copy it to keep a
  // snapshot.
  const MaterialProperties& Values() const { return values_; }

 private:
  MaterialProperties values_;
};

}  // namespace engine
