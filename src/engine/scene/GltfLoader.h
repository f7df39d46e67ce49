#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/scene/Prefab.h"

namespace engine {

struct GltfLoadOptions {
  // Adds a MeshCollider (on the node's mesh) to every node with a mesh.
  bool addMeshColliders = false;
  // The shader of the created materials.
  std::string shaderName = "Standard";
  // The most triangles, over every node with a mesh, that get mesh colliders;
  // a larger model is shown without colliders (and a warning).
  std::size_t maxColliderTriangles = 4'000'000;
};

struct GltfLoadResult {
  std::shared_ptr<Prefab> prefab;  // null on failure
  std::string error;               // why it failed
  std::string warnings;            // what was skipped
  explicit operator bool() const { return prefab != nullptr; }
};

// A model read from its file and converted, not yet made into engine objects.
struct GltfModelData;

struct GltfReadResult {
  std::string name;                     // the model's name (the file's stem)
  std::shared_ptr<GltfModelData> data;  // null on failure
  std::string error;                    // why it failed (not logged yet)
  std::string warnings;
};

// Reads glTF 2.0 models (.gltf with its files, or .glb) into prefabs: one
// object per node with the node's name (unnamed nodes are "Node <index>"),
// placement, and, for nodes with a mesh, a MeshFilter and a MeshRenderer
// with one material per primitive. Meshes and materials are shared by the
// nodes that use them.
//
// glTF is right-handed; the engine is left-handed. The X axis is mirrored
// (positions, normals and rotations) and the triangles' corner order
// reversed, so a model whose front faces +Z in the file faces +Z here, and
// its left side (+X in the file) lies at -X. Texture rows are flipped to
// the engine's bottom-up order (v = 1 - v).
//
// Materials: the base colour becomes _Color (and its texture _MainTex),
// metallic and roughness _Metallic and _Glossiness, the emissive colour
// _EmissionColor; alpha mode MASK sets the alpha-test queue (2450), _Cutoff
// and _ALPHATEST_ON; BLEND the transparent queue (3000), _Mode 3, source
// alpha blending, no depth writes and _ALPHABLEND_ON; double-sided
// materials get _Cull 0.
//
// The prefab's root is the scene's single root node, or an object named
// after the file holding the scene's root nodes. Files the model refers to
// are read only from the model's own folder (below it); a model read from
// memory may refer to no file at all. Broken or unsafe input fails with an
// error, never a crash: the JSON is checked for its nesting before the glTF
// reader sees it, every accessor must be backed by the bytes it reads, and
// textures are decoded by the engine's image codec within its limits.
//
// LoadFile is ReadFile then Build. ReadFile does the reading, parsing and
// converting: it touches no engine object and logs nothing, so it may run on
// a worker thread. Build makes the meshes, materials, textures and the prefab
// on the main thread and logs a failure of either half.
class GltfLoader {
 public:
  static GltfLoadResult LoadFile(const std::filesystem::path& path, const GltfLoadOptions& options = {});
  static GltfReadResult ReadFile(const std::filesystem::path& path, const GltfLoadOptions& options = {});
  // `options` as given to ReadFile.
  static GltfLoadResult Build(GltfReadResult read, const GltfLoadOptions& options = {});
  // `name` names the root when the scene has several root nodes.
  static GltfLoadResult LoadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name,
                                       const GltfLoadOptions& options = {});
};

}  // namespace engine
