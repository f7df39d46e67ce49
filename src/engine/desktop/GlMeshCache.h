#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/desktop/GlApi.h"

namespace engine {

class Mesh;

// A mesh on the GPU: one vertex array (position, normal, texture
// coordinates) and one index buffer holding every sub-mesh in turn.
struct GlMesh {
  struct Range {
    GLsizei count = 0;
    std::size_t firstIndex = 0;
  };
  GLuint vertexArray = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  std::vector<Range> subMeshes;
};

// Uploads meshes once and again only when their revision changes; entries
// of meshes that were freed are dropped at the next Collect. The GL context
// must be current for every call.
class GlMeshCache {
 public:
  GlMeshCache() = default;
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;
  ~GlMeshCache();

  // The uploaded form of the mesh (null for a mesh without triangles).
  const GlMesh* Get(const std::shared_ptr<Mesh>& mesh);
  // Frees the buffers of meshes that no longer exist.
  void Collect();
  void Release();

  std::size_t Count() const { return entries_.size(); }
  // How many uploads ran since the cache was made (re-uploads included).
  std::uint64_t Uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    std::uint64_t revision = 0;
    GlMesh gl;
  };
  void Upload(const Mesh& mesh, Entry& entry);
  static void Free(GlMesh& gl);

  std::unordered_map<const Mesh*, Entry> entries_;
  std::uint64_t uploads_ = 0;
};

}  // namespace engine
