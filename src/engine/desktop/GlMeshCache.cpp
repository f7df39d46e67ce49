/*
 * Keeps a GL copy of each mesh that is drawn and uploads it again when the mesh's revision
 * changes. Get looks up the entry and calls Upload when it is new or outdated; Collect frees the
 * entries of meshes that are gone, Release frees them all. Entries do not keep their meshes alive.
 * All of these need the GL context to be current.
 */
#include "engine/desktop/GlMeshCache.h"

#include "engine/core/Vector3.h"
#include "engine/scene/Mesh.h"

namespace engine {

namespace {

// Smooth normals for a mesh that has none (the mesh itself is not changed).
std::vector<Vector3> SmoothNormals(const Mesh& mesh) {
  const auto& vertices = mesh.GetVertices();
  std::vector<Vector3> sums(vertices.size());
  for (int s = 0; s < mesh.SubMeshCount(); ++s) {
    const auto& list = mesh.GetTriangles(s);
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      auto a = static_cast<std::size_t>(list[i]), b = static_cast<std::size_t>(list[i + 1]),
           c = static_cast<std::size_t>(list[i + 2]);
      // The cross product is left at its full length, twice the triangle's area, so larger
      // triangles weigh more in the sum. Legs of 1 and 1 at a right angle give length 1, legs of 2
      // and 2 give 4.
      Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
      sums[a] += face;
      sums[b] += face;
      sums[c] += face;
    }
  }
  for (auto& n : sums) n = n.Normalized();
  return sums;
}

}  // namespace

GlMeshCache::~GlMeshCache() = default;

// The pointer leads into the cache, so it should not be kept past a Collect or Release.
const GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->IsDestroyed() || mesh->TriangleCount() == 0) return nullptr;
  auto& entry = entries_[mesh.get()];
  auto known = entry.mesh.lock();
  // The key is only an address, which a new mesh can get after an old one was freed. Comparing the
  // locked pointer catches that even when the revisions happen to match.
  if (known != mesh || entry.gl.vertexArray == 0 || entry.revision != mesh->Revision()) {
    entry.mesh = mesh;
    Upload(*mesh, entry);
  }
  return &entry.gl;
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
  ++uploads_;
  entry.revision = mesh.Revision();
  const auto& vertices = mesh.GetVertices();
  std::vector<Vector3> computed;
  const auto* normals = &mesh.GetNormals();
  // The mesh's own normals are used only when there is one for each vertex.
  if (normals->size() != vertices.size()) {
    computed = SmoothNormals(mesh);
    normals = &computed;
  }
  const auto& uv = mesh.GetUV();
  std::vector<float> interleaved;
  interleaved.reserve(vertices.size() * 8);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const auto& p = vertices[i];
    const auto& n = (*normals)[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    if (i < uv.size()) {
      interleaved.push_back(uv[i].x);
      interleaved.push_back(uv[i].y);
    } else {
      interleaved.push_back(0.0f);
      interleaved.push_back(0.0f);
    }
  }
  std::vector<GLuint> indices;
  indices.reserve(static_cast<std::size_t>(mesh.TriangleCount()) * 3);
  entry.gl.subMeshes.clear();
  for (int s = 0; s < mesh.SubMeshCount(); ++s) {
    const auto& list = mesh.GetTriangles(s);
    // Each submesh notes its index count and where it starts in the joined list, counted in
    // indices, not bytes. Lists of 6 and 3 indices give 6 from 0 and 3 from 6.
    entry.gl.subMeshes.push_back({static_cast<GLsizei>(list.size()), indices.size()});
    for (int index : list) indices.push_back(static_cast<GLuint>(index));
  }

  auto& gl = entry.gl;
  // An entry uploaded before keeps its GL objects and only gets new contents.
  if (!gl.vertexArray) {
    glGenVertexArrays(1, &gl.vertexArray);
    glGenBuffers(1, &gl.vertices);
    glGenBuffers(1, &gl.indices);
  }
  glBindVertexArray(gl.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gl.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  // A vertex takes 32 bytes: position at 0, normal at 12, texture coordinates at 24. This must
  // match the order of the floats pushed above.
  constexpr GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  // Unbinding keeps later element buffer bindings from changing this vertex array.
  glBindVertexArray(0);
}

void GlMeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto mesh = it->second.mesh.lock();
    if (!mesh || mesh->IsDestroyed()) {
      Free(it->second.gl);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::Release() {
  for (auto& [key, entry] : entries_) Free(entry.gl);
  entries_.clear();
}

// Resetting the names to 0 marks the entry as not uploaded, which Get checks.
void GlMeshCache::Free(GlMesh& gl) {
  if (gl.vertexArray) glDeleteVertexArrays(1, &gl.vertexArray);
  if (gl.vertices) glDeleteBuffers(1, &gl.vertices);
  if (gl.indices) glDeleteBuffers(1, &gl.indices);
  gl = GlMesh{};
}

}  // namespace engine
