#include "engine/scene/GltfLoader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/MeshCollider.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// --- file access limited to the model's folder ---

struct Sandbox {
  bool any = false;  // false: no file may be read
  fs::path root;

  bool Allows(const std::string& path) const {
    if (!any) return false;
    std::error_code error;
    fs::path full = fs::weakly_canonical(fs::path(path), error);
    if (error) return false;
    fs::path relative = full.lexically_relative(root);
    return !relative.empty() && relative.is_relative() && *relative.begin() != "..";
  }
};

// Existence is answered plainly, so that a refused file is reported as
// refused (by the read below) rather than as missing.
bool SandboxFileExists(const std::string& path, void*) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::string SandboxExpandFilePath(const std::string& path, void*) { return path; }

bool SandboxReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  if (!static_cast<Sandbox*>(user)->Allows(path)) {
    if (err) *err += "The model refers to a file outside its folder: " + path + "\n";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (err) *err += "Cannot read " + path + "\n";
    return false;
  }
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool SandboxWriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "Writing is not allowed while loading.\n";
  return false;
}

// --- checks before the glTF reader sees the bytes ---

std::uint32_t ReadLittleEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// The JSON of a .gltf, or of a .glb's first chunk; the whole bytes when the
// container is malformed (the reader then reports it).
std::string_view JsonPart(std::span<const std::uint8_t> bytes, bool binary) {
  const char* text = reinterpret_cast<const char*>(bytes.data());
  if (!binary) return {text, bytes.size()};
  if (bytes.size() < 20) return {};
  std::uint32_t length = ReadLittleEndian32(&bytes[12]);
  if (length > bytes.size() - 20) return {};
  return {text + 20, length};
}

// Checks what the glTF reader would trust: the JSON's nesting (the reader
// recurses once per level of "extras"), and that each image stored in a
// buffer view lies inside its buffer (the reader hands the image decoder a
// pointer into the buffer without checking). An error, or empty.
std::string CheckDocument(std::span<const std::uint8_t> bytes, bool binary) {
  std::string_view text = JsonPart(bytes, binary);
  if (text.empty()) return {};
  json::Json document;
  try {
    document = json::Parse(text);
  } catch (const json::JsonParseError& e) {
    return e.what();
  }
  if (!document.is_object()) return {};
  auto array = [&](const char* name) -> const json::Json* {
    auto it = document.find(name);
    return it != document.end() && it->is_array() ? &*it : nullptr;
  };
  auto number = [](const json::Json& object, const char* name) -> std::uint64_t {
    auto it = object.find(name);
    return it != object.end() && it->is_number_unsigned() ? it->get<std::uint64_t>() : 0;
  };
  const json::Json* images = array("images");
  const json::Json* views = array("bufferViews");
  const json::Json* buffers = array("buffers");
  if (!images) return {};
  for (const auto& image : *images) {
    if (!image.is_object() || !image.contains("bufferView")) continue;
    const auto& index = image["bufferView"];
    if (!index.is_number_unsigned() || !views || index.get<std::uint64_t>() >= views->size()) continue;
    const auto& view = (*views)[index.get<std::size_t>()];
    if (!view.is_object()) continue;
    const auto& bufferIndex = view.contains("buffer") ? view["buffer"] : json::Json();
    if (!bufferIndex.is_number_unsigned() || !buffers || bufferIndex.get<std::uint64_t>() >= buffers->size()) continue;
    const auto& buffer = (*buffers)[bufferIndex.get<std::size_t>()];
    if (!buffer.is_object()) continue;
    if (number(view, "byteOffset") + number(view, "byteLength") > number(buffer, "byteLength")) {
      return "an image lies outside its buffer";
    }
  }
  return {};
}

// Textures decoded by the engine's image codec (its size and pixel limits
// apply), by image index.
using DecodedImages = std::map<int, std::shared_ptr<Texture2D>>;

bool DecodeImage(tinygltf::Image* image, int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user) {
  std::string error;
  ImageDecodeOptions options;
  options.name = image->name;
  auto texture = ImageCodec::Decode({bytes, static_cast<std::size_t>(std::max(size, 0))}, options, &error);
  if (!texture) {
    if (err) *err += "image " + std::to_string(index) + " cannot be decoded: " + error + "\n";
    return false;
  }
  image->width = texture->Width();
  image->height = texture->Height();
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  (*static_cast<DecodedImages*>(user))[index] = std::move(texture);
  return true;
}

// --- accessors ---

struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The bytes of an accessor's elements, checked against its buffer.
struct ElementView {
  const unsigned char* data = nullptr;  // null: every element is zero
  std::size_t stride = 0;
  std::size_t count = 0;
  int componentType = 0;
  int components = 0;
  bool normalized = false;
};

ElementView ViewOf(const tinygltf::Model& model, int accessorIndex, const char* what) {
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
    throw LoadError(std::string("missing accessor for ") + what);
  }
  const auto& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
  if (accessor.sparse.isSparse) throw LoadError(std::string("sparse accessors are not supported (") + what + ")");
  // More elements than any model of ours could need: refused before
  // anything is allocated for them.
  constexpr std::size_t kMaxElements = std::size_t{1} << 26;
  if (accessor.count > kMaxElements) throw LoadError(std::string("too many elements in ") + what);
  ElementView view;
  view.count = accessor.count;
  view.componentType = accessor.componentType;
  view.components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
  view.normalized = accessor.normalized;
  int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
  if (view.components <= 0 || componentSize <= 0) throw LoadError(std::string("bad accessor type for ") + what);
  std::size_t elementSize = static_cast<std::size_t>(view.components) * static_cast<std::size_t>(componentSize);
  if (accessor.bufferView < 0) {
    // Elements without a buffer view read as zeros; they may still ask for no
    // more bytes than the model's buffers hold, so that a few bytes of JSON
    // cannot ask for gigabytes.
    std::uint64_t held = 0;
    for (const auto& buffer : model.buffers) held += buffer.data.size();
    if (std::uint64_t{view.count} * elementSize > held) {
      throw LoadError(std::string("elements not backed by any buffer in ") + what);
    }
    return view;
  }
  if (accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
    throw LoadError(std::string("bad buffer view for ") + what);
  }
  const auto& bufferView = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  if (bufferView.buffer < 0 || bufferView.buffer >= static_cast<int>(model.buffers.size())) {
    throw LoadError(std::string("bad buffer for ") + what);
  }
  const auto& buffer = model.buffers[static_cast<std::size_t>(bufferView.buffer)];
  view.stride = bufferView.byteStride != 0 ? bufferView.byteStride : elementSize;
  if (view.stride < elementSize) throw LoadError(std::string("overlapping elements in ") + what);
  // Everything in 64-bit unsigned arithmetic: no overflow for any count
  // a file could hold, and the view must lie inside the buffer.
  std::uint64_t viewEnd = std::uint64_t{bufferView.byteOffset} + bufferView.byteLength;
  std::uint64_t first = std::uint64_t{bufferView.byteOffset} + accessor.byteOffset;
  std::uint64_t needed = view.count == 0 ? 0 : std::uint64_t{view.stride} * (view.count - 1) + elementSize;
  if (viewEnd > buffer.data.size() || first + needed > viewEnd) {
    throw LoadError(std::string("data outside its buffer for ") + what);
  }
  view.data = buffer.data.data() + first;
  return view;
}

float ComponentAsFloat(const unsigned char* p, int componentType, bool normalized) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float value;
      std::memcpy(&value, p, sizeof value);
      return value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      std::uint16_t value;
      std::memcpy(&value, p, sizeof value);
      return normalized ? value / 65535.0f : value;
    }
    default: throw LoadError("unsupported component type");
  }
}

// Reads an accessor of `components` floats per element.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessorIndex, int components, const char* what) {
  ElementView view = ViewOf(model, accessorIndex, what);
  if (view.components != components) throw LoadError(std::string("unexpected element size for ") + what);
  std::vector<float> values(view.count * static_cast<std::size_t>(components), 0.0f);
  if (!view.data) return values;
  int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(view.componentType));
  for (std::size_t i = 0; i < view.count; ++i) {
    const unsigned char* element = view.data + i * view.stride;
    for (int c = 0; c < components; ++c) {
      values[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
          ComponentAsFloat(element + c * componentSize, view.componentType, view.normalized);
    }
  }
  return values;
}

std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& model, int accessorIndex) {
  ElementView view = ViewOf(model, accessorIndex, "indices");
  if (view.components != 1) throw LoadError("indices must be scalars");
  std::vector<std::uint32_t> indices(view.count, 0);
  if (!view.data) return indices;
  for (std::size_t i = 0; i < view.count; ++i) {
    const unsigned char* p = view.data + i * view.stride;
    switch (view.componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: indices[i] = *p; break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, sizeof v);
        indices[i] = v;
        break;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&indices[i], p, sizeof(std::uint32_t)); break;
      default: throw LoadError("unsupported index type");
    }
  }
  return indices;
}

// --- conversion ---

class Converter {
 public:
  Converter(const tinygltf::Model& model, const DecodedImages& decoded, const GltfLoadOptions& options,
            std::string& warnings)
      : model_(model), decoded_(decoded), options_(options), warnings_(warnings) {
    shader_ = Shader::Find(options.shaderName);
    if (!shader_) throw LoadError("unknown shader '" + options.shaderName + "'");
  }

  GameObject::Template Scene(const std::string& fallbackName) {
    if (options_.addMeshColliders) {
      std::uint64_t triangles = TrianglesOfNodes();
      if (triangles > options_.maxColliderTriangles) {
        colliders_ = false;
        warnings_ += "the model has " + std::to_string(triangles) + " triangles, more than the " +
                     std::to_string(options_.maxColliderTriangles) + " that get mesh colliders; it has none\n";
      }
    }
    std::vector<int> roots;
    if (!model_.scenes.empty()) {
      int index = model_.defaultScene >= 0 && model_.defaultScene < static_cast<int>(model_.scenes.size())
                      ? model_.defaultScene
                      : 0;
      roots = model_.scenes[static_cast<std::size_t>(index)].nodes;
    } else {
      // No scene: every node that is nobody's child.
      std::set<int> children;
      for (const auto& node : model_.nodes) children.insert(node.children.begin(), node.children.end());
      for (int i = 0; i < static_cast<int>(model_.nodes.size()); ++i) {
        if (!children.count(i)) roots.push_back(i);
      }
    }
    if (roots.size() == 1) return Node(roots[0], 0);
    GameObject::Template root;
    root.name = fallbackName;
    for (int index : roots) root.children.push_back(Node(index, 1));
    return root;
  }

 private:
  // The triangles that colliders would hold, counted from the accessors
  // before any mesh is read: each node with a mesh gets its own collider.
  std::uint64_t TrianglesOfNodes() const {
    std::uint64_t total = 0;
    for (const auto& node : model_.nodes) {
      if (node.mesh < 0 || node.mesh >= static_cast<int>(model_.meshes.size())) continue;
      for (const auto& primitive : model_.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
        int accessor = primitive.indices;
        if (accessor < 0) {
          auto position = primitive.attributes.find("POSITION");
          if (position == primitive.attributes.end()) continue;
          accessor = position->second;
        }
        if (accessor >= 0 && accessor < static_cast<int>(model_.accessors.size())) {
          total += model_.accessors[static_cast<std::size_t>(accessor)].count / 3;
        }
      }
    }
    return total;
  }

  GameObject::Template Node(int index, int depth) {
    if (index < 0 || index >= static_cast<int>(model_.nodes.size())) throw LoadError("a node index is out of range");
    if (!visited_.insert(index).second) throw LoadError("node " + std::to_string(index) + " is used twice");
    if (depth > 256) throw LoadError("the node hierarchy is too deep");
    const auto& node = model_.nodes[static_cast<std::size_t>(index)];
    GameObject::Template result;
    result.name = node.name.empty() ? "Node " + std::to_string(index) : node.name;
    Place(node, result);
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(model_.meshes.size())) throw LoadError("a mesh index is out of range");
      auto& converted = MeshAt(node.mesh);
      if (converted.mesh) {
        auto filter = std::make_shared<MeshFilter>();
        filter->SetSharedMesh(converted.mesh);
        auto renderer = std::make_shared<MeshRenderer>();
        renderer->SetSharedMaterials(converted.materials);
        result.components.push_back(filter);
        result.components.push_back(renderer);
        if (options_.addMeshColliders && colliders_) {
          auto collider = std::make_shared<MeshCollider>();
          collider->SetSharedMesh(converted.mesh);
          result.components.push_back(collider);
        }
      }
    }
    for (int child : node.children) result.children.push_back(Node(child, depth + 1));
    return result;
  }

  static void Place(const tinygltf::Node& node, GameObject::Template& result) {
    if (node.matrix.size() == 16) {
      // Mirror X on both sides (S * M * S), then split into T, R, S.
      Matrix4x4 m;
      for (int i = 0; i < 16; ++i) m.m[static_cast<std::size_t>(i)] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
          if ((r == 0) != (c == 0)) m(r, c) = -m(r, c);
        }
      }
      Vector3 x(m(0, 0), m(1, 0), m(2, 0)), y(m(0, 1), m(1, 1), m(2, 1)), z(m(0, 2), m(1, 2), m(2, 2));
      Vector3 scale(x.Magnitude(), y.Magnitude(), z.Magnitude());
      if (Vector3::Dot(Vector3::Cross(y, z), x) < 0.0f) scale.x = -scale.x;  // a mirroring matrix
      result.localPosition = {m(0, 3), m(1, 3), m(2, 3)};
      result.localScale = scale;
      result.localRotation = Quaternion::LookRotation(z.Normalized(), y.Normalized());
      return;
    }
    if (node.translation.size() == 3) {
      result.localPosition = {-static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                              static_cast<float>(node.translation[2])};
    }
    if (node.rotation.size() == 4) {
      result.localRotation = Quaternion(static_cast<float>(node.rotation[0]), -static_cast<float>(node.rotation[1]),
                                        -static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]))
                                 .Normalized();
    }
    if (node.scale.size() == 3) {
      result.localScale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                           static_cast<float>(node.scale[2])};
    }
  }

  struct ConvertedMesh {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
  };

  ConvertedMesh& MeshAt(int index) {
    auto found = meshes_.find(index);
    if (found != meshes_.end()) return found->second;
    const auto& source = model_.meshes[static_cast<std::size_t>(index)];
    ConvertedMesh converted;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<std::vector<int>> subMeshes;
    bool missingNormals = false;
    for (const auto& primitive : source.primitives) {
      if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
        warnings_ += "mesh '" + source.name + "': a primitive that is not a triangle list was skipped\n";
        continue;
      }
      auto position = primitive.attributes.find("POSITION");
      if (position == primitive.attributes.end()) throw LoadError("mesh '" + source.name + "' has no positions");
      auto p = ReadFloats(model_, position->second, 3, "positions");
      std::size_t count = p.size() / 3, base = vertices.size();
      for (std::size_t i = 0; i < count; ++i) vertices.emplace_back(-p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
      auto normal = primitive.attributes.find("NORMAL");
      auto n = normal != primitive.attributes.end() ? ReadFloats(model_, normal->second, 3, "normals")
                                                     : std::vector<float>();
      if (n.size() != p.size()) {
        missingNormals = true;
        n.assign(p.size(), 0.0f);
      }
      for (std::size_t i = 0; i < count; ++i) normals.emplace_back(-n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
      auto texcoord = primitive.attributes.find("TEXCOORD_0");
      auto t = texcoord != primitive.attributes.end() ? ReadFloats(model_, texcoord->second, 2, "texture coordinates")
                                                       : std::vector<float>();
      if (t.size() != count * 2) t.assign(count * 2, 0.0f);
      for (std::size_t i = 0; i < count; ++i) uv.emplace_back(t[i * 2], 1.0f - t[i * 2 + 1]);

      std::vector<std::uint32_t> indices;
      if (primitive.indices >= 0) {
        indices = ReadIndices(model_, primitive.indices);
      } else {
        for (std::uint32_t i = 0; i < count; ++i) indices.push_back(i);
      }
      if (indices.size() % 3 != 0) throw LoadError("mesh '" + source.name + "': a triangle list is incomplete");
      std::vector<int> triangles;
      triangles.reserve(indices.size());
      for (std::size_t i = 0; i < indices.size(); i += 3) {
        for (std::size_t k : {0, 2, 1}) {  // reversed: the mirror turns the winding round
          if (indices[i + k] >= count) throw LoadError("mesh '" + source.name + "': an index is out of range");
          triangles.push_back(static_cast<int>(base + indices[i + k]));
        }
      }
      subMeshes.push_back(std::move(triangles));
      converted.materials.push_back(MaterialAt(primitive.material));
    }
    if (!subMeshes.empty()) {
      auto mesh = std::make_shared<Mesh>(source.name.empty() ? "Mesh " + std::to_string(index) : source.name);
      mesh->SetVertices(std::move(vertices));
      mesh->SetNormals(std::move(normals));
      mesh->SetUV(std::move(uv));
      mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
      for (std::size_t i = 0; i < subMeshes.size(); ++i) mesh->SetTriangles(std::move(subMeshes[i]), static_cast<int>(i));
      if (missingNormals) mesh->RecalculateNormals();
      converted.mesh = std::move(mesh);
    }
    return meshes_.emplace(index, std::move(converted)).first->second;
  }

  std::shared_ptr<Material> MaterialAt(int index) {
    auto found = materials_.find(index);
    if (found != materials_.end()) return found->second;
    auto material = std::make_shared<Material>(shader_, "Default-Material");
    if (index >= 0 && index < static_cast<int>(model_.materials.size())) {
      const auto& source = model_.materials[static_cast<std::size_t>(index)];
      material->SetName(source.name.empty() ? "Material " + std::to_string(index) : source.name);
      const auto& pbr = source.pbrMetallicRoughness;
      if (pbr.baseColorFactor.size() == 4) {
        material->SetMainColor({static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                                static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])});
      }
      material->SetFloat("_Metallic", static_cast<float>(pbr.metallicFactor));
      material->SetFloat("_Glossiness", 1.0f - static_cast<float>(pbr.roughnessFactor));
      if (source.emissiveFactor.size() == 3) {
        material->SetColor("_EmissionColor", {static_cast<float>(source.emissiveFactor[0]),
                                              static_cast<float>(source.emissiveFactor[1]),
                                              static_cast<float>(source.emissiveFactor[2]), 1.0f});
      }
      if (auto texture = TextureAt(pbr.baseColorTexture.index)) material->SetMainTexture(texture);
      if (source.alphaMode == "MASK") {
        material->SetRenderQueue(RenderQueue::AlphaTest);
        material->SetFloat("_Mode", 1.0f);
        material->SetFloat("_Cutoff", static_cast<float>(source.alphaCutoff));
        material->EnableKeyword("_ALPHATEST_ON");
      } else if (source.alphaMode == "BLEND") {
        material->SetRenderQueue(RenderQueue::Transparent);
        material->SetFloat("_Mode", 3.0f);
        material->SetFloat("_SrcBlend", 5.0f);
        material->SetFloat("_DstBlend", 10.0f);
        material->SetFloat("_ZWrite", 0.0f);
        material->EnableKeyword("_ALPHABLEND_ON");
      }
      if (source.doubleSided) material->SetFloat("_Cull", 0.0f);
    }
    materials_.emplace(index, material);
    return material;
  }

  std::shared_ptr<Texture2D> TextureAt(int textureIndex) {
    if (textureIndex < 0 || textureIndex >= static_cast<int>(model_.textures.size())) return nullptr;
    int imageIndex = model_.textures[static_cast<std::size_t>(textureIndex)].source;
    if (imageIndex < 0 || imageIndex >= static_cast<int>(model_.images.size())) return nullptr;
    auto found = textures_.find(imageIndex);
    if (found != textures_.end()) return found->second;
    const auto& image = model_.images[static_cast<std::size_t>(imageIndex)];
    std::shared_ptr<Texture2D> texture;
    if (auto decoded = decoded_.find(imageIndex); decoded != decoded_.end()) {
      textures_.emplace(imageIndex, decoded->second);
      return decoded->second;
    }
    std::size_t pixels = static_cast<std::size_t>(std::max(0, image.width)) * static_cast<std::size_t>(std::max(0, image.height));
    if (image.bits == 8 && image.component >= 1 && image.component <= 4 && pixels > 0 &&
        image.image.size() >= pixels * static_cast<std::size_t>(image.component)) {
      texture = std::make_shared<Texture2D>(image.width, image.height, image.name);
      std::vector<std::uint8_t> rgba(pixels * 4, 255);
      auto components = static_cast<std::size_t>(image.component);
      auto width = static_cast<std::size_t>(image.width), height = static_cast<std::size_t>(image.height);
      for (std::size_t y = 0; y < height; ++y) {
        // The file's rows run top-down, the engine's bottom-up.
        const std::uint8_t* row = image.image.data() + (height - 1 - y) * width * components;
        for (std::size_t x = 0; x < width; ++x) {
          const std::uint8_t* source = row + x * components;
          std::uint8_t* target = rgba.data() + (y * width + x) * 4;
          if (components <= 2) {
            target[0] = target[1] = target[2] = source[0];
            if (components == 2) target[3] = source[1];
          } else {
            std::memcpy(target, source, components);
          }
        }
      }
      texture->SetPixels(std::move(rgba));
    } else {
      warnings_ += "image " + std::to_string(imageIndex) + " could not be used\n";
    }
    textures_.emplace(imageIndex, texture);
    return texture;
  }

  const tinygltf::Model& model_;
  const DecodedImages& decoded_;
  const GltfLoadOptions& options_;
  std::string& warnings_;
  std::shared_ptr<Shader> shader_;
  bool colliders_ = true;
  std::set<int> visited_;
  std::map<int, ConvertedMesh> meshes_;
  std::map<int, std::shared_ptr<Material>> materials_;
  std::map<int, std::shared_ptr<Texture2D>> textures_;
};

// Reads the bytes of a .gltf or .glb; files it refers to are found beside
// `baseDir` (within the sandbox).
GltfLoadResult Load(std::span<const std::uint8_t> bytes, const std::string& baseDir, Sandbox& sandbox,
                    const std::string& name, const GltfLoadOptions& options) {
  GltfLoadResult result;
  tinygltf::Model model;
  DecodedImages decoded;
  std::string err, warn;
  bool parsed = false;
  bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  if (bytes.empty()) {
    err = "no data";
  } else if (bytes.size() > 0xFFFFFFFFu) {
    err = "the data is too large";
  } else if (std::string problem = CheckDocument(bytes, binary); !problem.empty()) {
    err = problem;
  } else {
    tinygltf::TinyGLTF reader;
    reader.SetFsCallbacks(
        {&SandboxFileExists, &SandboxExpandFilePath, &SandboxReadWholeFile, &SandboxWriteWholeFile, &sandbox});
    reader.SetImageLoader(&DecodeImage, &decoded);
    auto size = static_cast<unsigned>(bytes.size());
    parsed = binary ? reader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), size, baseDir)
                    : reader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                 size, baseDir);
  }
  result.warnings = warn;
  if (!parsed) {
    result.error = "Cannot read the model '" + name + "': " + (err.empty() ? "not a glTF model" : err);
  } else {
    try {
      Converter converter(model, decoded, options, result.warnings);
      result.prefab = std::make_shared<Prefab>(name, converter.Scene(name));
    } catch (const std::exception& e) {
      result.error = "Cannot use the model '" + name + "': " + e.what();
    }
  }
  if (!result.error.empty()) Debug::LogError(result.error);
  return result;
}

}  // namespace

GltfLoadResult GltfLoader::LoadFile(const std::filesystem::path& path, const GltfLoadOptions& options) {
  Sandbox sandbox;
  std::error_code error;
  sandbox.root = fs::weakly_canonical(path, error).parent_path();
  sandbox.any = !error;
  std::string name = path.stem().string();
  auto bytes = files::ReadAllBytes(path);
  if (!bytes) {
    GltfLoadResult result;
    result.error = "Cannot read the model '" + name + "': cannot open " + path.string();
    Debug::LogError(result.error);
    return result;
  }
  return Load(*bytes, path.parent_path().string(), sandbox, name, options);
}

GltfLoadResult GltfLoader::LoadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name,
                                          const GltfLoadOptions& options) {
  Sandbox sandbox;  // nothing may be read from files
  return Load(bytes, "", sandbox, name, options);
}

}  // namespace engine
