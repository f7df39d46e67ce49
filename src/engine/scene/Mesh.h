#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Bvh.h"

namespace engine {

// A hit of a ray on a mesh, in the mesh's own space.
struct MeshRayHit {
  float distance = 0.0f;     // along the ray, in units of its direction's length
  int triangleIndex = -1;    // index into GetTriangles() / 3
  Vector3 barycentric;       // weights of the triangle's three corners
  Vector3 normal;            // the face's unit normal (front side)
};

// Triangles over vertices with normals and texture coordinates, in the
// engine's convention: a triangle's front face is the side from which its
// corners run clockwise (left-handed space), its normal is
// Cross(b - a, c - a). A mesh has one or more sub-meshes (triangle lists),
// one per material slot of its renderer.
class Mesh : public Object {
 public:
  explicit Mesh(std::string name = {});
  // A copy of another mesh (its name, data and bounds).
  Mesh(const Mesh& source);
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh() override;

  const std::vector<Vector3>& GetVertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices);
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& GetNormals() const { return normals_; }
  void SetNormals(std::vector<Vector3> normals);
  const std::vector<Vector2>& GetUV() const { return uv_; }
  void SetUV(std::vector<Vector2> uv);

  int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void SetSubMeshCount(int count);
  // Every sub-mesh's triangles, one after the other (three indices each).
  std::vector<int> GetTriangles() const;
  const std::vector<int>& GetTriangles(int subMesh) const;
  int TriangleCount() const;
  // Sets a sub-mesh's triangles (adding sub-meshes up to it); indices
  // outside the vertices, or a count that is not a multiple of three, are
  // refused with an error. Recalculates the bounds unless told not to.
  void SetTriangles(std::vector<int> triangles, int subMesh = 0, bool calculateBounds = true);

  const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  void RecalculateBounds();
  // Smooth normals: each vertex the normalised sum of its faces' normals.
  void RecalculateNormals();
  void Clear();

  // Bumped whenever vertices, normals, texture coordinates or triangles
  // change (the renderer uploads the mesh again).
  std::uint64_t Revision() const { return revision_; }
  // A count that grows whenever any mesh's revision does.
  static std::uint64_t DataChanges();

  // The nearest front-facing triangle hit by a ray in the mesh's space
  // within maxDistance (in units of the direction's length).
  std::optional<MeshRayHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const;
  // The box of the ray-cast tree's root (built here if needed), the first
  // box Raycast tests: a ray that does not enter it within maxDistance hits
  // nothing. None when no triangle can be hit at all.
  std::optional<Aabb> RaycastBounds() const;

 private:
  struct RaycastData;
  const RaycastData& RaycastTree() const;
  void DataChanged();

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<std::vector<int>> subMeshes_{1};
  Bounds bounds_;
  std::uint64_t revision_ = 0;
  mutable std::unique_ptr<RaycastData> raycast_;
};

}  // namespace engine
