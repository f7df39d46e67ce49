/*
 * Stores a triangle mesh and answers exact ray casts against it. Edits to vertices, normals,
 * texture coordinates and triangles go through DataChanged, which bumps the mesh's revision and a
 * process-wide count. RaycastTree compares that revision with the one its cached data was built
 * from, so the tree is rebuilt at the next ray query and not at each edit. Bounds are kept apart
 * from this: SetTriangles refreshes them by default, while SetVertices leaves them as they were.
 * Vertices must be set before the triangles that index them, since SetTriangles checks against the
 * current ones.
 */
#include "engine/scene/Mesh.h"

#include <atomic>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

struct Mesh::RaycastData {
  // One triangle as the ray test reads it: a corner and the two edges from it.
  struct Triangle {
    Vector3 a, e1, e2;
    bool valid = false;
  };
  std::uint64_t revision = 0;
  Bvh tree;
  // The triangles in the tree's leaf order (a ray walks them slot by slot).
  std::vector<Triangle> bySlot;
};

namespace {
// Bumped with every mesh's revision: a cache of ray-cast trees of many
// meshes tests one number to know that none of them changed.
std::atomic<std::uint64_t> dataChanges{0};
}  // namespace

// Relaxed order is enough because callers only compare the number with an earlier one.
std::uint64_t Mesh::DataChanges() { return dataChanges.load(std::memory_order_relaxed); }

void Mesh::DataChanged() {
  ++revision_;
  dataChanges.fetch_add(1, std::memory_order_relaxed);
}

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

// The revision starts again at 0 and no ray-cast data is taken over, so the copy builds its own
// tree at its first ray query.
Mesh::Mesh(const Mesh& source)
    : Object(source.GetName()),
      vertices_(source.vertices_),
      normals_(source.normals_),
      uv_(source.uv_),
      subMeshes_(source.subMeshes_),
      bounds_(source.bounds_) {}

// Defined here because the unique_ptr to RaycastData needs the complete type to destroy it.
Mesh::~Mesh() = default;

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  DataChanged();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  normals_ = std::move(normals);
  DataChanged();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  DataChanged();
}

void Mesh::SetSubMeshCount(int count) {
  // A count of zero or less still leaves one sub-mesh; shrinking drops the triangle lists past the
  // end.
  subMeshes_.resize(static_cast<std::size_t>(std::max(1, count)));
  DataChanged();
}

std::vector<int> Mesh::GetTriangles() const {
  std::vector<int> all;
  all.reserve(static_cast<std::size_t>(TriangleCount()) * 3);
  for (const auto& list : subMeshes_) all.insert(all.end(), list.begin(), list.end());
  return all;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  // A static empty list, so that the returned reference stays valid for an index out of range.
  static const std::vector<int> none;
  if (subMesh < 0 || subMesh >= SubMeshCount()) return none;
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

int Mesh::TriangleCount() const {
  std::size_t count = 0;
  for (const auto& list : subMeshes_) count += list.size() / 3;
  return static_cast<int>(count);
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds) {
  if (subMesh < 0) {
    Debug::LogError("Mesh '" + GetName() + "': a sub-mesh index cannot be negative.");
    return;
  }
  if (triangles.size() % 3 != 0) {
    Debug::LogError("Mesh '" + GetName() + "': the triangle list must hold three indices per triangle.");
    return;
  }
  // All checks come before the first change, so a refused call leaves the mesh and its revision
  // untouched.
  for (int index : triangles) {
    if (index < 0 || index >= VertexCount()) {
      Debug::LogError("Mesh '" + GetName() + "': a triangle refers to a vertex that does not exist.");
      return;
    }
  }
  if (subMesh >= SubMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
  DataChanged();
  if (calculateBounds) RecalculateBounds();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const auto& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_ = Bounds::MinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size());
  for (const auto& list : subMeshes_) {
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      auto a = static_cast<std::size_t>(list[i]), b = static_cast<std::size_t>(list[i + 1]),
           c = static_cast<std::size_t>(list[i + 2]);
      // A later SetVertices may have left indices past the end. A negative index becomes a huge
      // value in the cast and is skipped here too.
      if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
      // Area-weighted: the cross product's length is twice the area.
      Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      sums[a] += face;
      sums[b] += face;
      sums[c] += face;
    }
  }
  for (auto& n : sums) n = n.Normalized();
  normals_ = std::move(sums);
  DataChanged();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  subMeshes_.assign(1, {});
  bounds_ = Bounds();
  DataChanged();
}

// Builds the tree at most once per revision. The returned reference holds until a call after a
// further change replaces the data.
const Mesh::RaycastData& Mesh::RaycastTree() const {
  if (raycast_ && raycast_->revision == revision_) return *raycast_;
  auto data = std::make_unique<RaycastData>();
  data->revision = revision_;
  std::vector<int> triangles;  // flat, every sub-mesh
  // Triangles are numbered across sub-meshes: if sub-mesh 0 has two triangles, the first of
  // sub-mesh 1 is number 2.
  for (const auto& list : subMeshes_) {
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      bool valid = true;
      for (std::size_t k = 0; k < 3; ++k) {
        valid = valid && list[i + k] >= 0 && static_cast<std::size_t>(list[i + k]) < vertices_.size();
      }
      // A triangle left dangling by a later vertex change keeps its slot
      // (so indices stay those of GetTriangles) but is never hit.
      for (std::size_t k = 0; k < 3; ++k) triangles.push_back(valid ? list[i + k] : -1);
    }
  }
  std::vector<Aabb> boxes(triangles.size() / 3);
  for (std::size_t t = 0; t < boxes.size(); ++t) {
    if (triangles[t * 3] < 0) continue;
    for (std::size_t k = 0; k < 3; ++k) boxes[t].Grow(vertices_[static_cast<std::size_t>(triangles[t * 3 + k])]);
  }
  data->tree.Build(boxes);
  const auto& items = data->tree.ItemsBySlot();
  data->bySlot.resize(items.size());
  for (std::size_t slot = 0; slot < items.size(); ++slot) {
    const std::size_t t = items[slot];
    // The slot keeps valid = false, which makes Raycast pass over it.
    if (triangles[t * 3] < 0) continue;
    const Vector3 a = vertices_[static_cast<std::size_t>(triangles[t * 3])];
    const Vector3 b = vertices_[static_cast<std::size_t>(triangles[t * 3 + 1])];
    const Vector3 c = vertices_[static_cast<std::size_t>(triangles[t * 3 + 2])];
    data->bySlot[slot] = {a, b - a, c - a, true};
  }
  raycast_ = std::move(data);
  return *raycast_;
}

std::optional<Aabb> Mesh::RaycastBounds() const {
  const Bvh& tree = RaycastTree().tree;
  if (tree.Empty()) return std::nullopt;
  return tree.RootBox();
}

// Each accepted hit lowers tMax, so that farther triangles are refused and the last one accepted
// is the nearest. For example, corners (0,0,0), (0,1,0), (1,0,0) and a ray from (0.25,0.25,-2)
// along (0,0,1) give facing -1, det 1, u 0.25, v 0.25 and t 2, with barycentric weights (0.5,
// 0.25, 0.25).
std::optional<MeshRayHit> Mesh::Raycast(Vector3 origin, Vector3 direction, float maxDistance) const {
  const RaycastData& data = RaycastTree();
  std::optional<MeshRayHit> best;
  data.tree.RaycastSlots(origin, direction, maxDistance, [&](std::uint32_t slot, float& tMax) {
    const RaycastData::Triangle& triangle = data.bySlot[slot];
    if (!triangle.valid) return;
    // Moeller-Trumbore, front faces only. The small allowance on the edges
    // keeps a ray through a shared edge or corner from slipping between the
    // triangles there.
    constexpr float edge = -1e-5f;
    const Vector3 e1 = triangle.e1, e2 = triangle.e2;
    Vector3 face = Vector3::Cross(e1, e2);
    float facing = Vector3::Dot(face, direction);
    // A face normal pointing along the ray means it comes from behind; zero means it runs parallel
    // to the face.
    if (facing >= 0.0f) return;
    Vector3 p = Vector3::Cross(direction, e2);
    float det = Vector3::Dot(e1, p);
    // Guards the division below against a nearly degenerate triangle or a grazing ray.
    if (std::fabs(det) < 1e-20f) return;
    float inverse = 1.0f / det;
    Vector3 s = origin - triangle.a;
    float u = Vector3::Dot(s, p) * inverse;
    if (u < edge || u > 1.0f - edge) return;
    Vector3 q = Vector3::Cross(s, e1);
    float v = Vector3::Dot(direction, q) * inverse;
    if (v < edge || u + v > 1.0f - edge) return;
    float t = Vector3::Dot(e2, q) * inverse;
    // t counts in lengths of the direction, which need not be normalised. A t equal to tMax
    // passes, so a triangle visited later at the same distance replaces the earlier one.
    if (t < 0.0f || t > tMax) return;
    tMax = t;
    // The tree's slot is turned back into the triangle's number, which is what callers can use
    // with GetTriangles.
    const auto index = static_cast<int>(data.tree.ItemsBySlot()[slot]);
    best = MeshRayHit{t, index, {1.0f - u - v, u, v}, face.Normalized()};
  }, data.bySlot.data());
  return best;
}

}  // namespace engine
