/*
 * Looks values up by id in three separate maps, so one id can hold a vector, a float and a texture
 * at once. Vector and float lookups return nullopt when unset, leaving the fallback to the caller.
 */
#include "engine/scene/MaterialProperties.h"

namespace engine {

std::optional<Vector4> MaterialProperties::FindVector(int id) const {
  auto it = vectors_.find(id);
  if (it == vectors_.end()) return std::nullopt;
  return it->second;
}

std::optional<Color> MaterialProperties::FindColor(int id) const {
  auto it = vectors_.find(id);
  if (it == vectors_.end()) return std::nullopt;
  return Color(it->second.x, it->second.y, it->second.z, it->second.w);
}

std::optional<float> MaterialProperties::FindFloat(int id) const {
  auto it = floats_.find(id);
  if (it == floats_.end()) return std::nullopt;
  return it->second;
}

// Null means either never set or set to none; HasTexture tells them apart.
std::shared_ptr<Texture2D> MaterialProperties::FindTexture(int id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : it->second;
}

void MaterialProperties::Clear() {
  vectors_.clear();
  floats_.clear();
  textures_.clear();
}

// Textures compare by pointer, not by content, and a NaN makes the stores unequal.
bool MaterialProperties::operator==(const MaterialProperties& other) const {
  return vectors_ == other.vectors_ && floats_ == other.floats_ && textures_ == other.textures_;
}

}  // namespace engine
