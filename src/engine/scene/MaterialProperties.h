#pragma once

#include <map>
#include <memory>
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// Values stored by property id (Shader::PropertyToID): colours and vectors
// share one store, as the engine keeps them; floats; textures. The store of
// materials and material property blocks.
class MaterialProperties {
 public:
  void SetVector(int id, Vector4 value) { vectors_[id] = value; }
  std::optional<Vector4> FindVector(int id) const;
  void SetColor(int id, Color value) { vectors_[id] = {value.r, value.g, value.b, value.a}; }
  std::optional<Color> FindColor(int id) const;
  void SetFloat(int id, float value) { floats_[id] = value; }
  std::optional<float> FindFloat(int id) const;
  void SetTexture(int id, std::shared_ptr<Texture2D> texture) { textures_[id] = std::move(texture); }
  // Whether a texture slot was set (possibly to none), and its texture.
  bool HasTexture(int id) const { return textures_.count(id) != 0; }
  std::shared_ptr<Texture2D> FindTexture(int id) const;

  bool Has(int id) const { return vectors_.count(id) || floats_.count(id) || textures_.count(id); }
  bool Empty() const { return vectors_.empty() && floats_.empty() && textures_.empty(); }
  void Clear();
  bool operator==(const MaterialProperties& other) const;

 private:
  std::map<int, Vector4> vectors_;
  std::map<int, float> floats_;
  std::map<int, std::shared_ptr<Texture2D>> textures_;
};

}  // namespace engine
