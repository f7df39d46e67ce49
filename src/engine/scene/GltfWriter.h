#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/Prefab.h"

namespace engine {

// Saves a prefab as a glTF 2.0 model, the inverse of GltfLoader: nodes with
// names and placements, meshes (one primitive per sub-mesh, with positions,
// normals and texture coordinates) and materials (base colour, metallic,
// roughness, emission, alpha mode from the render queue, double-sided from
// _Cull 0), converted back to glTF's right-handed axes. Textures are not
// written. A path ending in ".glb" gets the binary form, any other the JSON
// form with the data embedded.
class GltfWriter {
 public:
  // Answers an empty text on success, else why it failed.
  static std::string WriteFile(const Prefab& prefab, const std::filesystem::path& path);
};

}  // namespace engine
