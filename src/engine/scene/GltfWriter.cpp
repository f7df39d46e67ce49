/*
 * Turns a prefab's object tree into one tinygltf model in memory, then writes that model out in a
 * single call. WriteFile starts the Builder at the root; each node pulls in its mesh, and a mesh
 * pulls in the materials of its sub-meshes. Vertex and index data all land in one shared byte
 * buffer, reached through a chain of indices: primitive to accessor, accessor to view, view to
 * byte range. Everything refers to everything else by position in the model's lists, so entries
 * are only appended while building.
 */
#include "engine/scene/GltfWriter.h"

#include <tiny_gltf.h>

#include <cstring>
#include <map>

#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"

namespace engine {

namespace {

// Collects the model for one export. The two maps make a mesh or material met again resolve to its
// existing index, so shared data is stored once.
class Builder {
 public:
  tinygltf::Model model;

  Builder() {
    model.asset.version = "2.0";
    model.asset.generator = "Velmora";
    // View appends to buffers[0] without checking for it, so this entry must exist before the
    // first node is added.
    model.buffers.emplace_back();
  }

  // Adds the node and, by recursion, its whole subtree, and returns the node's index. A parent is
  // stored before its children, so the root passed in first gets index 0.
  int Node(const GameObject::Template& source) {
    tinygltf::Node node;
    node.name = source.name;
    // Mirroring X negates the x of a position, but the y and z of a quaternion: a turn about X
    // looks the same in the mirror, while turns about Y and Z reverse. A quarter turn about Y, (0,
    // 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). Scale has no handedness and is copied.
    node.translation = {-source.localPosition.x, source.localPosition.y, source.localPosition.z};
    node.rotation = {source.localRotation.x, -source.localRotation.y, -source.localRotation.z, source.localRotation.w};
    node.scale = {source.localScale.x, source.localScale.y, source.localScale.z};
    std::shared_ptr<MeshFilter> filter;
    std::shared_ptr<Renderer> renderer;
    for (const auto& component : source.components) {
      // The first component of each kind wins; later ones are ignored.
      if (!filter) filter = std::dynamic_pointer_cast<MeshFilter>(component);
      if (!renderer) renderer = std::dynamic_pointer_cast<MeshRenderer>(component);
    }
    if (filter && filter->GetSharedMesh()) node.mesh = MeshOf(*filter->GetSharedMesh(), renderer.get());
    int index = static_cast<int>(model.nodes.size());
    model.nodes.push_back(std::move(node));
    for (const auto& child : source.children) {
      int childIndex = Node(child);
      // The parent is looked up again by index for each child, because the recursive call grows
      // model.nodes and may move its elements, which would leave a kept reference dangling.
      model.nodes[static_cast<std::size_t>(index)].children.push_back(childIndex);
    }
    return index;
  }

 private:
  // Appends raw data to the one buffer as a new view (4-byte aligned).
  int View(const void* data, std::size_t size, int target) {
    // Padding goes in before the offset is taken, so the view itself starts aligned: with 10 bytes
    // stored, two zeros are added and the view begins at 12.
    auto& bytes = model.buffers[0].data;
    while (bytes.size() % 4 != 0) bytes.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bytes.size();
    view.byteLength = size;
    view.target = target;
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size()) - 1;
  }

  int Accessor(int view, int componentType, int type, std::size_t count) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size()) - 1;
  }

  // Stores three-float vectors and returns their accessor. With `mirror`, x is negated to change
  // handedness; `bounds` is for positions, whose accessor glTF requires to state its minimum and
  // maximum.
  int Vectors(const std::vector<Vector3>& values, bool mirror, bool bounds) {
    std::vector<float> flat;
    flat.reserve(values.size() * 3);
    for (const auto& v : values) flat.insert(flat.end(), {mirror ? -v.x : v.x, v.y, v.z});
    int index = Accessor(View(flat.data(), flat.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER),
                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, values.size());
    if (bounds && !values.empty()) {
      // Positions must carry their range.
      std::vector<double> lo(3, 1e30), hi(3, -1e30);
      // The range is taken from the flattened values, after mirroring, so it matches what is
      // stored: x values 1 and 3 are written as -1 and -3, giving a minimum of -3 and a maximum of
      // -1. The remainder i % 3 selects the axis.
      for (std::size_t i = 0; i < flat.size(); ++i) {
        lo[i % 3] = std::min<double>(lo[i % 3], flat[i]);
        hi[i % 3] = std::max<double>(hi[i % 3], flat[i]);
      }
      model.accessors[static_cast<std::size_t>(index)].minValues = lo;
      model.accessors[static_cast<std::size_t>(index)].maxValues = hi;
    }
    return index;
  }

  int MeshOf(const Mesh& mesh, const Renderer* renderer) {
    auto found = meshes_.find(&mesh);
    if (found != meshes_.end()) return found->second;
    tinygltf::Mesh target;
    target.name = mesh.GetName();
    int positions = Vectors(mesh.GetVertices(), true, true);
    // All attributes of a glTF primitive must have the same count, so normals, and likewise
    // texture coordinates, are left out unless there is one per vertex; -1 marks them as absent.
    int normals = mesh.GetNormals().size() == mesh.GetVertices().size() ? Vectors(mesh.GetNormals(), true, false) : -1;
    int texcoords = -1;
    if (mesh.GetUV().size() == mesh.GetVertices().size()) {
      std::vector<float> flat;
      // Flips v to glTF's top-down direction, undoing the loader's flip: 0.25 becomes 0.75.
      for (const auto& t : mesh.GetUV()) flat.insert(flat.end(), {t.x, 1.0f - t.y});
      texcoords = Accessor(View(flat.data(), flat.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER),
                           TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, mesh.GetUV().size());
    }
    // The primitives share the vertex accessors made above and differ in their indices and
    // material, so the indices can be copied without rebasing.
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
      const auto& triangles = mesh.GetTriangles(sub);
      if (triangles.empty()) continue;
      std::vector<std::uint32_t> indices;
      indices.reserve(triangles.size());
      // Mirroring turns triangles inside out, so the last two corners are swapped to keep the
      // front faces in front: 4, 5, 6 is written as 4, 6, 5. The bound i + 2 drops an incomplete
      // last triangle; seven indices give two triangles.
      for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        for (std::size_t k : {0, 2, 1}) indices.push_back(static_cast<std::uint32_t>(triangles[i + k]));
      }
      tinygltf::Primitive primitive;
      primitive.mode = TINYGLTF_MODE_TRIANGLES;
      primitive.attributes["POSITION"] = positions;
      if (normals >= 0) primitive.attributes["NORMAL"] = normals;
      if (texcoords >= 0) primitive.attributes["TEXCOORD_0"] = texcoords;
      primitive.indices =
          Accessor(View(indices.data(), indices.size() * sizeof(std::uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());
      // Sub-mesh number and material slot correspond. Without a renderer, or with a missing or
      // empty slot, the primitive keeps tinygltf's default of no material.
      if (renderer && sub < renderer->MaterialCount() && renderer->GetSharedMaterials()[static_cast<std::size_t>(sub)]) {
        primitive.material = MaterialOf(*renderer->GetSharedMaterials()[static_cast<std::size_t>(sub)]);
      }
      target.primitives.push_back(std::move(primitive));
    }
    model.meshes.push_back(std::move(target));
    int index = static_cast<int>(model.meshes.size()) - 1;
    meshes_.emplace(&mesh, index);
    return index;
  }

  int MaterialOf(const Material& material) {
    auto found = materials_.find(&material);
    if (found != materials_.end()) return found->second;
    tinygltf::Material target;
    target.name = material.GetName();
    Color c = material.GetMainColor();
    target.pbrMetallicRoughness.baseColorFactor = {c.r, c.g, c.b, c.a};
    target.pbrMetallicRoughness.metallicFactor = material.GetFloat("_Metallic");
    // Smoothness and roughness are opposites: a _Glossiness of 0.8 is written as roughness 0.2.
    target.pbrMetallicRoughness.roughnessFactor = 1.0f - material.GetFloat("_Glossiness");
    Color e = material.GetColor("_EmissionColor");
    target.emissiveFactor = {e.r, e.g, e.b};
    // The higher queue has to be tested first, since a transparent material also passes the
    // alpha-test comparison. Queue 3000 gives BLEND and 2450 gives MASK; a lower queue still gives
    // MASK when the keyword is on, and otherwise the default opaque mode stays.
    if (material.GetRenderQueue() >= RenderQueue::Transparent) {
      target.alphaMode = "BLEND";
    } else if (material.GetRenderQueue() >= RenderQueue::AlphaTest || material.IsKeywordEnabled("_ALPHATEST_ON")) {
      target.alphaMode = "MASK";
      target.alphaCutoff = material.GetFloat("_Cutoff");
    }
    target.doubleSided = material.HasProperty("_Cull") && material.GetFloat("_Cull") == 0.0f;
    model.materials.push_back(std::move(target));
    int index = static_cast<int>(model.materials.size()) - 1;
    materials_.emplace(&material, index);
    return index;
  }

  // Keyed by address, for identity alone, so the prefab's meshes and materials must stay alive
  // while the Builder is in use.
  std::map<const Mesh*, int> meshes_;
  std::map<const Material*, int> materials_;
};

}  // namespace

std::string GltfWriter::WriteFile(const Prefab& prefab, const std::filesystem::path& path) {
  Builder builder;
  tinygltf::Scene scene;
  scene.nodes.push_back(builder.Node(prefab.Root()));
  builder.model.scenes.push_back(std::move(scene));
  builder.model.defaultScene = 0;
  // A model without meshes has no data: it is written without a buffer,
  // since an empty one would make an empty binary chunk no reader accepts.
  if (builder.model.buffers[0].data.empty()) builder.model.buffers.clear();
  bool binary = path.extension() == ".glb";
  tinygltf::TinyGLTF writer;
  // The four flags are, in order: embed images, embed buffers, pretty-print, write binary. Buffers
  // are embedded so that the model is one file, and indentation is used for the JSON form alone.
  if (!writer.WriteGltfSceneToFile(&builder.model, path.string(), false, true, !binary, binary)) {
    return "Cannot write the model " + path.string();
  }
  return {};
}

}  // namespace engine
