/*
 * Turns the bytes of a glTF model into a prefab in two stages. The read stage checks the JSON,
 * lets the glTF library parse it through file and image callbacks, and has Reader convert the
 * result into GltfModelData, which holds no engine assets. The build stage has Builder walk that
 * data and make the meshes, materials, textures and components. The stages are tied together by
 * the list of mesh indices in pre-order, so both must visit the objects in the same order.
 * Building moves the contents out of the data, so one read can be built once.
 */
#include "engine/scene/GltfLoader.h"

#include <tiny_gltf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Debug.h"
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

// The whole of a regular file, read with one allocation; nothing when it
// cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  // O_CLOEXEC keeps the descriptor from leaking into a program that another thread may start while
  // the file is being read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Closes the descriptor on every way out, including an exception from the allocation below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asking the open descriptor rather than the path means that the file examined is the file read.
  // A folder can be opened read-only too, and is turned away here.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // The size is taken once: bytes appended later are not read. An empty file gives an empty
  // vector, which is a success and differs from nullopt.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  // One read may deliver fewer bytes than asked for, so the loop goes on from where the last one
  // stopped.
  while (done < bytes.size()) {
    ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // Zero here means that the file ended before its stated size. Failing avoids handing on a tail
    // of zeros that was never in the file.
    if (got <= 0) return std::nullopt;
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

// Decides which files a model may refer to. The reader's callbacks get it as an untyped pointer,
// so it must outlive the parse that uses it.
struct Sandbox {
  fs::path model;  // the model's file; empty: no file may be read

  bool Allows(const std::string& path) const {
    if (!Root()) return false;
    std::error_code error;
    // Resolves symbolic links and ".." in the part of the path that exists, so a link inside the
    // folder is judged by where it leads. The rest of the path need not exist.
    fs::path full = fs::weakly_canonical(fs::path(path), error);
    if (error) return false;
    // With the root /m/car, /m/car/tex/a.png becomes tex/a.png and is allowed, while /m/car2/a.png
    // becomes ../car2/a.png and is refused. Comparing text prefixes would have taken car2 for a
    // part of car.
    fs::path relative = full.lexically_relative(*root);
    return !relative.empty() && relative.is_relative() && *relative.begin() != "..";
  }

 private:
  // The model's folder, resolved when the model first refers to a file
  // (most refer to none).
  const std::optional<fs::path>& Root() const {
    if (!resolved && !model.empty()) {
      // Set before the attempt, so a folder that cannot be resolved is not tried again: root stays
      // empty and Allows refuses each path.
      resolved = true;
      std::error_code error;
      fs::path full = fs::weakly_canonical(model, error);
      if (!error) root = full.parent_path();
    }
    return root;
  }
  mutable bool resolved = false;
  mutable std::optional<fs::path> root;
};

// Existence is answered plainly, so that a refused file is reported as
// refused (by the read below) rather than as missing.
bool SandboxFileExists(const std::string& path, void*) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Returns the path unchanged. No home folder or variable is expanded, so the path that the sandbox
// judges is the one that gets opened.
std::string SandboxExpandFilePath(const std::string& path, void*) { return path; }

// The sandbox is asked before the file is opened. Messages are appended, since err may already
// hold text from earlier steps of the same parse.
bool SandboxReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  if (!static_cast<Sandbox*>(user)->Allows(path)) {
    if (err) *err += "The model refers to a file outside its folder: " + path + "\n";
    return false;
  }
  auto bytes = ReadWholeFile(path);
  if (!bytes) {
    if (err) *err += "Cannot read " + path + "\n";
    return false;
  }
  *out = std::move(*bytes);
  return true;
}

// Fills the write slot of the callback set with a refusal, so that loading has no way to change
// files through the library.
bool SandboxWriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "Writing is not allowed while loading.\n";
  return false;
}

// --- checks before the glTF reader sees the bytes ---

std::uint32_t ReadLittleEndian32(const std::uint8_t* p) {
  // Each byte is widened before it is shifted, so the result depends on neither the host's byte
  // order nor alignment. The bytes 10 01 00 00 (hex) give 0x10 + 0x100 = 272.
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// The JSON of a .gltf, or of a .glb's first chunk; the whole bytes when the
// container is malformed (the reader then reports it).
std::string_view JsonPart(std::span<const std::uint8_t> bytes, bool binary) {
  const char* text = reinterpret_cast<const char*>(bytes.data());
  if (!binary) return {text, bytes.size()};
  // A .glb has a 12-byte header, then the first chunk's length at 12, its type at 16 and its text
  // from 20. A shorter file gives an empty view, for which CheckDocument reports nothing and
  // leaves the verdict to the glTF reader.
  if (bytes.size() < 20) return {};
  std::uint32_t length = ReadLittleEndian32(&bytes[12]);
  // Subtracting from the size, known to be at least 20 here, cannot wrap, whereas adding 20 to a
  // 32-bit length could. In a file of 100 bytes the text may take up to 80.
  if (length > bytes.size() - 20) return {};
  return {text + 20, length};
}

// The JSON's nesting, as deep as the engine's JSON reader accepts: one pass
// that skips strings, without building the document. In valid JSON every
// bracket outside a string opens or closes a level; an invalid document is
// refused by the reader where it turns invalid, so the levels it could build
// before then are the ones counted here.
std::string CheckNesting(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Steps over the escaped character, so that \" does not end the string and a doubled
        // backslash is consumed as a pair. Otherwise brackets inside strings would be counted.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Tested before the level is added, so exactly kMaxDepth levels pass and the next opening
      // bracket is refused.
      if (depth >= json::kMaxDepth) {
        return "Malformed JSON: nested deeper than " + std::to_string(json::kMaxDepth) + " levels";
      }
      ++depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Reached only above level zero: stray closing brackets cannot push the count below zero and
      // so win extra levels for later ones.
      --depth;
    }
  }
  return {};
}

// Checks what the glTF reader would trust: the JSON's nesting (the reader
// recurses once per level of "extras"), and that each image stored in a
// buffer view lies inside its buffer (the reader hands the image decoder a
// pointer into the buffer without checking). An error, or empty. Only a
// document that may name images (the word, or any \\u escape that could
// spell it) is parsed here.
std::string CheckDocument(std::span<const std::uint8_t> bytes, bool binary) {
  std::string_view text = JsonPart(bytes, binary);
  if (text.empty()) return {};
  if (text.find("images") == std::string_view::npos && text.find("\\u") == std::string_view::npos) {
    return CheckNesting(text);
  }
  json::Json document;
  try {
    // CheckNesting is not needed on this path, because the engine's JSON reader applies its own
    // depth limit while parsing.
    document = json::Parse(text);
  } catch (const json::JsonParseError& e) {
    return e.what();
  }
  if (!document.is_object()) return {};
  // Gives a pointer into `document`, or null when the member is missing or is no array. The
  // pointers last as long as the document is left unchanged.
  auto array = [&](const char* name) -> const json::Json* {
    auto it = document.find(name);
    return it != document.end() && it->is_array() ? &*it : nullptr;
  };
  // A missing, negative or fractional number reads as zero. A buffer without a byteLength
  // therefore has no room for an image that has one.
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
    // An image whose references do not resolve is passed over, not reported: this loop judges only
    // the extent of images that can be followed to a buffer. The index is compared at 64 bits
    // before it is narrowed.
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

// Images decoded by the engine's image codec (its size and pixel limits
// apply), by image index, with the name the image had when it was decoded.
struct DecodedImage {
  std::string name;
  ImageCodec::DecodedImage pixels;
};
using DecodedImages = std::map<int, DecodedImage>;

// Called by the glTF reader for an image's encoded bytes; `user` is the DecodedImages map given to
// SetImageLoader.
bool DecodeImage(tinygltf::Image* image, int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user) {
  std::string error;
  DecodedImage decoded{image->name, {}};
  // A negative size becomes an empty span instead of a huge unsigned length.
  if (!ImageCodec::DecodePixels({bytes, static_cast<std::size_t>(std::max(size, 0))}, decoded.pixels, &error)) {
    if (err) *err += "image " + std::to_string(index) + " cannot be decoded: " + error + "\n";
    return false;
  }
  // Only the image's description is written back. The pixels go into the map under the image's
  // index and image->image is left alone, which is why Reader::TextureAt looks in the map first.
  image->width = decoded.pixels.width;
  image->height = decoded.pixels.height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  (*static_cast<DecodedImages*>(user))[index] = std::move(decoded);
  return true;
}

// --- accessors ---

struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The bytes of an accessor's elements, checked against its buffer.
struct ElementView {
  const unsigned char* data = nullptr;  // null: every element is zero
  // Bytes from the start of one element to the start of the next. It exceeds the element's size
  // when attributes are interleaved.
  std::size_t stride = 0;
  std::size_t count = 0;
  int componentType = 0;
  int components = 0;
  bool normalized = false;
};

// Resolves accessor, buffer view and buffer in turn, checking each index before using it, and
// throws LoadError on the first problem. The view points into the model's own buffers, so the
// model must outlive it unchanged. `what` serves only the messages.
ElementView ViewOf(const tinygltf::Model& model, int accessorIndex, const char* what) {
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
    throw LoadError(std::string("missing accessor for ") + what);
  }
  const auto& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
  if (accessor.sparse.isSparse) throw LoadError(std::string("sparse accessors are not supported (") + what + ")");
  // More elements than any model of ours could need: refused before
  // anything is allocated for them.
  constexpr std::size_t kMaxElements = std::size_t{1} << 26;
  // The limit is 2^26 = 67,108,864 elements; that many pass and one more is refused. Later code
  // reserves memory by this count.
  if (accessor.count > kMaxElements) throw LoadError(std::string("too many elements in ") + what);
  ElementView view;
  view.count = accessor.count;
  view.componentType = accessor.componentType;
  view.components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
  view.normalized = accessor.normalized;
  int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
  // Both library calls answer an unknown type with a negative number, so this must come before the
  // casts to an unsigned size.
  if (view.components <= 0 || componentSize <= 0) throw LoadError(std::string("bad accessor type for ") + what);
  std::size_t elementSize = static_cast<std::size_t>(view.components) * static_cast<std::size_t>(componentSize);
  if (accessor.bufferView < 0) {
    // Elements without a buffer view read as zeros; they may still ask for no
    // more bytes than the model's buffers hold, so that a few bytes of JSON
    // cannot ask for gigabytes.
    std::uint64_t held = 0;
    for (const auto& buffer : model.buffers) held += buffer.data.size();
    // With 1,200 bytes of buffers, 100 elements of three floats (12 bytes each) are accepted as
    // zeros, and 101 would need 1,212 and are refused.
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
  // A stride of zero means that the elements are packed, so three floats are 12 bytes apart.
  view.stride = bufferView.byteStride != 0 ? bufferView.byteStride : elementSize;
  if (view.stride < elementSize) throw LoadError(std::string("overlapping elements in ") + what);
  // Everything in 64-bit unsigned arithmetic: no overflow for any count
  // a file could hold, and the view must lie inside the buffer.
  std::uint64_t viewEnd = std::uint64_t{bufferView.byteOffset} + bufferView.byteLength;
  std::uint64_t first = std::uint64_t{bufferView.byteOffset} + accessor.byteOffset;
  // The last element needs only its own bytes, not a whole stride: three 12-byte elements at
  // stride 32 need 32 * 2 + 12 = 76 bytes, not 96. Zero elements are set apart because count - 1
  // would wrap.
  std::uint64_t needed = view.count == 0 ? 0 : std::uint64_t{view.stride} * (view.count - 1) + elementSize;
  if (viewEnd > buffer.data.size() || first + needed > viewEnd) {
    throw LoadError(std::string("data outside its buffer for ") + what);
  }
  // With no elements this may point just past the buffer's last byte, so the count has to be
  // looked at before anything is read through it.
  view.data = buffer.data.data() + first;
  return view;
}

// Converts one component. Normalized integers are divided by their largest value, so the byte 51
// reads as 0.2, or as 51 when not normalized.
float ComponentAsFloat(const unsigned char* p, int componentType, bool normalized) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float value;
      // Copied rather than read through a float pointer, because the bytes in a buffer need not be
      // aligned for one.
      std::memcpy(&value, p, sizeof value);
      return value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      std::uint16_t value;
      std::memcpy(&value, p, sizeof value);
      return normalized ? value / 65535.0f : value;
    }
    // Signed and 32-bit integer components end here. FloatReader's constructor makes a trial read
    // to bring this error out early.
    default: throw LoadError("unsupported component type");
  }
}

// An accessor of `components` floats per element, read one component at a
// time (zeros when it has no buffer view).
class FloatReader {
 public:
  FloatReader(const tinygltf::Model& model, int accessorIndex, int components, const char* what)
      : view_(ViewOf(model, accessorIndex, what)) {
    // The number must match exactly: four-component data is refused where three are expected,
    // rather than read with the last one ignored.
    if (view_.components != components) throw LoadError(std::string("unexpected element size for ") + what);
    componentSize_ = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(view_.componentType));
    // Checked once here rather than for every component.
    if (view_.data && view_.count > 0) ComponentAsFloat(view_.data, view_.componentType, view_.normalized);
  }

  std::size_t Count() const { return view_.count; }
  float operator()(std::size_t element, int component) const {
    if (!view_.data) return 0.0f;
    // For packed float triples, component 1 of element 2 lies at 2 * 12 + 1 * 4 = 28 bytes. No
    // range is checked here; callers keep below Count() and the component number given to the
    // constructor.
    return ComponentAsFloat(view_.data + element * view_.stride + component * componentSize_, view_.componentType,
                            view_.normalized);
  }

 private:
  ElementView view_;
  int componentSize_ = 0;
};

// An accessor of triangle corner indices.
class IndexReader {
 public:
  IndexReader(const tinygltf::Model& model, int accessorIndex) : view_(ViewOf(model, accessorIndex, "indices")) {
    if (view_.components != 1) throw LoadError("indices must be scalars");
    if (view_.data && view_.count > 0 && view_.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        view_.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        view_.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
      throw LoadError("unsupported index type");
    }
  }

  std::size_t Count() const { return view_.count; }
  std::uint32_t operator()(std::size_t i) const {
    // Without a buffer view each corner names vertex 0 of its primitive.
    if (!view_.data) return 0;
    const unsigned char* p = view_.data + i * view_.stride;
    switch (view_.componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
      }
      // The constructor lets through only three types when there is data, so what is left here is
      // the 32-bit one.
      default: {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
      }
    }
  }

 private:
  ElementView view_;
};

}  // namespace

// --- what a read gives the main thread ---

// A model read and converted to the engine's conventions, without any
// engine object: the objects' hierarchy without components, and the meshes,
// materials and textures as plain data, made into assets by Build.
struct GltfModelData {
  // One glTF mesh with its primitives joined. Vertices, normals and uv run in parallel and keep
  // equal lengths. Each triangle-list primitive adds one entry to subMeshes and one to materials,
  // and its triangles index the joined vertices.
  struct MeshData {
    std::string name;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<std::vector<int>> subMeshes;
    std::vector<int> materials;  // glTF material index of each sub-mesh
    // Set for the whole mesh as soon as one primitive lacks usable normals; the builder then
    // recalculates them.
    bool missingNormals = false;
  };
  struct MaterialData {
    bool described = false;  // false: the default material
    std::string name;
    // When empty, the material keeps the colour it was created with.
    std::optional<Color> color;
    float metallic = 0.0f;
    float glossiness = 0.0f;
    std::optional<Color> emission;
    int image = -1;  // the base colour texture's image
    // The builder acts on "MASK" and "BLEND" only; other text leaves the material as it was
    // created.
    std::string alphaMode;
    float cutoff = 0.5f;
    bool doubleSided = false;
  };
  struct TextureData {
    bool usable = false;  // false: the material gets no texture
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, bottom row first
  };

  GameObject::Template root;
  // The glTF mesh of each object of `root`, in pre-order; -1 for none.
  std::vector<int> objectMeshes;
  std::map<int, MeshData> meshes;
  // Keyed by glTF index. A primitive without a material has an index outside the model's list,
  // such as -1, and that index gets an entry too, with `described` false.
  std::map<int, MaterialData> materials;
  std::map<int, TextureData> textures;
  // Cleared when the model exceeds the triangle limit. Builder adds colliders only if this and the
  // option are both true.
  bool colliders = true;
};

namespace {

// --- conversion (any thread) ---

class Reader {
 public:
  // Keeps references to its arguments, so they must outlive it. Meant for a single Read, which
  // leaves visited_ and converted_ filled and gives data_ away.
  Reader(const tinygltf::Model& model, DecodedImages& decoded, const GltfLoadOptions& options, std::string& warnings)
      : model_(model), decoded_(decoded), options_(options), warnings_(warnings) {}

  std::shared_ptr<GltfModelData> Read(const std::string& fallbackName) {
    data_ = std::make_shared<GltfModelData>();
    if (options_.addMeshColliders) {
      std::uint64_t triangles = TrianglesOfNodes();
      // Decided for the model as a whole before conversion starts: a count equal to the limit
      // still gets colliders, and one above it means none at all.
      if (triangles > options_.maxColliderTriangles) {
        data_->colliders = false;
        warnings_ += "the model has " + std::to_string(triangles) + " triangles, more than the " +
                     std::to_string(options_.maxColliderTriangles) + " that get mesh colliders; it has none\n";
      }
    }
    std::vector<int> roots;
    if (!model_.scenes.empty()) {
      // The default scene is negative when the file names none; the first scene is then used.
      // Nodes that only other scenes reach are not converted.
      int index = model_.defaultScene >= 0 && model_.defaultScene < static_cast<int>(model_.scenes.size())
                      ? model_.defaultScene
                      : 0;
      roots = model_.scenes[static_cast<std::size_t>(index)].nodes;
    } else {
      // No scene: every node that is nobody's child.
      std::set<int> children;
      for (const auto& node : model_.nodes) children.insert(node.children.begin(), node.children.end());
      for (int i = 0; i < static_cast<int>(model_.nodes.size()); ++i) {
        // If node 0 has the children 1 and 2, and node 3 stands alone, the set holds 1 and 2 and
        // the roots are 0 and 3.
        if (!children.count(i)) roots.push_back(i);
      }
    }
    // A single root node becomes the prefab's root itself. Several, or none, are put under an
    // added object named after the model.
    if (roots.size() == 1) {
      data_->root = Node(roots[0], 0);
    } else {
      data_->root.name = fallbackName;
      // The added object takes the first place in the pre-order list. Without this entry each mesh
      // would end up on the object before its own.
      data_->objectMeshes.push_back(-1);
      for (int index : roots) data_->root.children.push_back(Node(index, 1));
    }
    // A member is not moved by a plain return; the explicit move hands over ownership and leaves
    // the reader without data.
    return std::move(data_);
  }

 private:
  // The triangles that colliders would hold, counted from the accessors
  // before any mesh is read: each node with a mesh gets its own collider.
  std::uint64_t TrianglesOfNodes() const {
    // A mesh shared by two nodes counts twice: 1,500 corners are 500 triangles, hence 1,000 for
    // both. The sum takes in nodes of any scene and does not look at a primitive's mode.
    std::uint64_t total = 0;
    for (const auto& node : model_.nodes) {
      // Bad indices are passed over here, since this is only a count; Node throws for the ones it
      // meets.
      if (node.mesh < 0 || node.mesh >= static_cast<int>(model_.meshes.size())) continue;
      for (const auto& primitive : model_.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
        int accessor = primitive.indices;
        if (accessor < 0) {
          auto position = primitive.attributes.find("POSITION");
          if (position == primitive.attributes.end()) continue;
          // A primitive without indices uses its vertices in order, so its corners are its
          // positions.
          accessor = position->second;
        }
        if (accessor >= 0 && accessor < static_cast<int>(model_.accessors.size())) {
          total += model_.accessors[static_cast<std::size_t>(accessor)].count / 3;
        }
      }
    }
    return total;
  }

  // Converts a node and, recursively, its children. Mesh conversion happens on the way, so an
  // error in any mesh ends the whole read.
  GameObject::Template Node(int index, int depth) {
    if (index < 0 || index >= static_cast<int>(model_.nodes.size())) throw LoadError("a node index is out of range");
    // Refuses a node with two parents and also ends cycles, which would otherwise recurse until
    // the depth limit.
    if (!visited_.insert(index).second) throw LoadError("node " + std::to_string(index) + " is used twice");
    // Depth 256 is still accepted. The limit bounds this recursion and the one in Builder::Attach,
    // which follows the same tree.
    if (depth > 256) throw LoadError("the node hierarchy is too deep");
    const auto& node = model_.nodes[static_cast<std::size_t>(index)];
    GameObject::Template result;
    result.name = node.name.empty() ? "Node " + std::to_string(index) : node.name;
    Place(node, result);
    int mesh = -1;
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(model_.meshes.size())) throw LoadError("a mesh index is out of range");
      if (MeshAt(node.mesh)) mesh = node.mesh;
    }
    // Must stay ahead of the loop over the children: the builder numbers objects parent first, and
    // a later push would give this mesh to another object.
    data_->objectMeshes.push_back(mesh);
    result.children.reserve(node.children.size());
    for (int child : node.children) result.children.push_back(Node(child, depth + 1));
    return result;
  }

  // Sets the local position, rotation and scale, with X mirrored. Parts that the node does not
  // give keep the template's own values, and a full matrix takes precedence over separate parts.
  static void Place(const tinygltf::Node& node, GameObject::Template& result) {
    if (node.matrix.size() == 16) {
      // Mirror X on both sides (S * M * S), then split into T, R, S.
      Matrix4x4 m;
      // glTF stores matrices column by column; copying index for index relies on Matrix4x4 keeping
      // m in that same order.
      for (int i = 0; i < 16; ++i) m.m[static_cast<std::size_t>(i)] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
          // Only entries with exactly one index of 0 change sign: m(0, 0) is negated twice and
          // stays. A translation of 5 along X, held in m(0, 3), becomes -5.
          if ((r == 0) != (c == 0)) m(r, c) = -m(r, c);
        }
      }
      Vector3 x(m(0, 0), m(1, 0), m(2, 0)), y(m(0, 1), m(1, 1), m(2, 1)), z(m(0, 2), m(1, 2), m(2, 2));
      // Lengths are never negative, so a mirroring in the matrix is lost here and has to be
      // restored by the next step.
      Vector3 scale(x.Magnitude(), y.Magnitude(), z.Magnitude());
      // For x = (-1, 0, 0) with y and z on their own axes, Cross(y, z) is (1, 0, 0) and the dot
      // product is -1, so scale.x becomes -1.
      if (Vector3::Dot(Vector3::Cross(y, z), x) < 0.0f) scale.x = -scale.x;  // a mirroring matrix
      result.localPosition = {m(0, 3), m(1, 3), m(2, 3)};
      result.localScale = scale;
      // The rotation is built from the z and y columns alone, so the sign of x can live only in
      // the scale. That is why the mirroring is put on that axis.
      result.localRotation = Quaternion::LookRotation(z.Normalized(), y.Normalized());
      return;
    }
    if (node.translation.size() == 3) {
      result.localPosition = {-static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                              static_cast<float>(node.translation[2])};
    }
    if (node.rotation.size() == 4) {
      // Mirroring X keeps turns about X and reverses those about Y and Z: a quarter turn about Y,
      // (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
      result.localRotation = Quaternion(static_cast<float>(node.rotation[0]), -static_cast<float>(node.rotation[1]),
                                        -static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]))
                                 .Normalized();
    }
    if (node.scale.size() == 3) {
      // Copied without a sign change, because scaling along the axes is unaffected by mirroring
      // one of them.
      result.localScale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                           static_cast<float>(node.scale[2])};
    }
  }

  // Converts a mesh once; false when none of its primitives is a triangle
  // list (the node then shows nothing).
  bool MeshAt(int index) {
    // Nodes that share a mesh get the first result, whether true or false. The index is not
    // checked here; Node does that before calling.
    if (auto found = converted_.find(index); found != converted_.end()) return found->second;
    const auto& source = model_.meshes[static_cast<std::size_t>(index)];
    GltfModelData::MeshData mesh;
    mesh.name = source.name.empty() ? "Mesh " + std::to_string(index) : source.name;
    for (const auto& primitive : source.primitives) {
      // A mode of -1 means that the file gave none, and glTF's default is a triangle list.
      if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
        warnings_ += "mesh '" + source.name + "': a primitive that is not a triangle list was skipped\n";
        continue;
      }
      auto position = primitive.attributes.find("POSITION");
      if (position == primitive.attributes.end()) throw LoadError("mesh '" + source.name + "' has no positions");
      FloatReader p(model_, position->second, 3, "positions");
      // `base` is the number of vertices from earlier primitives, and shifts this primitive's
      // indices into the joined arrays.
      std::size_t count = p.Count(), base = mesh.vertices.size();
      mesh.vertices.reserve(base + count);
      for (std::size_t i = 0; i < count; ++i) mesh.vertices.emplace_back(-p(i, 0), p(i, 1), p(i, 2));
      mesh.normals.reserve(base + count);
      auto normal = primitive.attributes.find("NORMAL");
      std::optional<FloatReader> n;
      if (normal != primitive.attributes.end()) n.emplace(model_, normal->second, 3, "normals");
      // Normals whose number differs from the positions are treated as missing.
      if (n && n->Count() == count) {
        for (std::size_t i = 0; i < count; ++i) mesh.normals.emplace_back(-(*n)(i, 0), (*n)(i, 1), (*n)(i, 2));
      } else {
        mesh.missingNormals = true;
        // Zeros hold the places, so that the normals of the next primitive still line up with its
        // vertices.
        mesh.normals.resize(base + count, Vector3(0, 0, 0));
      }
      mesh.uv.reserve(base + count);
      auto texcoord = primitive.attributes.find("TEXCOORD_0");
      std::optional<FloatReader> t;
      if (texcoord != primitive.attributes.end()) t.emplace(model_, texcoord->second, 2, "texture coordinates");
      if (t && t->Count() == count) {
        // V is turned over because the engine's rows run bottom-up: 0.25 in the file becomes 0.75.
        for (std::size_t i = 0; i < count; ++i) mesh.uv.emplace_back((*t)(i, 0), 1.0f - (*t)(i, 1));
      } else {
        // (0, 1) is what the file's (0, 0) becomes under the same flip, so vertices without
        // coordinates land on that corner of the image.
        mesh.uv.resize(base + count, Vector2(0.0f, 1.0f));
      }

      std::optional<IndexReader> indices;
      if (primitive.indices >= 0) indices.emplace(model_, primitive.indices);
      std::size_t corners = indices ? indices->Count() : count;
      if (corners % 3 != 0) throw LoadError("mesh '" + source.name + "': a triangle list is incomplete");
      std::vector<int> triangles;
      triangles.reserve(corners);
      for (std::size_t i = 0; i < corners; i += 3) {
        for (std::size_t k : {0, 2, 1}) {  // reversed: the mirror turns the winding round
          std::size_t corner = indices ? (*indices)(i + k) : i + k;
          // Compared with this primitive's own count rather than the joined total, so that an
          // index cannot reach into another primitive's vertices.
          if (corner >= count) throw LoadError("mesh '" + source.name + "': an index is out of range");
          // After a first primitive of 24 vertices, corner 5 of the second is stored as 29.
          triangles.push_back(static_cast<int>(base + corner));
        }
      }
      mesh.subMeshes.push_back(std::move(triangles));
      mesh.materials.push_back(primitive.material);
      // Done for each kept primitive, whatever its index, because Builder::MaterialAt expects an
      // entry for each sub-mesh's material.
      MaterialAt(primitive.material);
    }
    bool any = !mesh.subMeshes.empty();
    if (any) data_->meshes.emplace(index, std::move(mesh));
    // Failures are remembered as well, so a mesh without triangle lists is examined, and its
    // warnings given, once.
    converted_.emplace(index, any);
    return any;
  }

  void MaterialAt(int index) {
    if (data_->materials.contains(index)) return;
    GltfModelData::MaterialData material;
    // An index outside the list is not an error: the entry is stored undescribed and becomes a
    // default material.
    if (index >= 0 && index < static_cast<int>(model_.materials.size())) {
      const auto& source = model_.materials[static_cast<std::size_t>(index)];
      material.described = true;
      material.name = source.name.empty() ? "Material " + std::to_string(index) : source.name;
      const auto& pbr = source.pbrMetallicRoughness;
      if (pbr.baseColorFactor.size() == 4) {
        material.color = Color(static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                               static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3]));
      }
      material.metallic = static_cast<float>(pbr.metallicFactor);
      // Glossiness is the opposite of roughness: a roughness of 0.3 gives 0.7.
      material.glossiness = 1.0f - static_cast<float>(pbr.roughnessFactor);
      if (source.emissiveFactor.size() == 3) {
        material.emission = Color(static_cast<float>(source.emissiveFactor[0]),
                                  static_cast<float>(source.emissiveFactor[1]),
                                  static_cast<float>(source.emissiveFactor[2]), 1.0f);
      }
      material.image = TextureAt(pbr.baseColorTexture.index);
      material.alphaMode = source.alphaMode;
      material.cutoff = static_cast<float>(source.alphaCutoff);
      material.doubleSided = source.doubleSided;
    }
    data_->materials.emplace(index, std::move(material));
  }

  // The image of a texture, its pixels ready for the engine; -1 when the
  // texture index names none.
  int TextureAt(int textureIndex) {
    if (textureIndex < 0 || textureIndex >= static_cast<int>(model_.textures.size())) return -1;
    int imageIndex = model_.textures[static_cast<std::size_t>(textureIndex)].source;
    if (imageIndex < 0 || imageIndex >= static_cast<int>(model_.images.size())) return -1;
    // The result is the image's index, not the texture's, so textures that use the same image
    // share one entry.
    if (data_->textures.contains(imageIndex)) return imageIndex;
    GltfModelData::TextureData texture;
    const auto& image = model_.images[static_cast<std::size_t>(imageIndex)];
    if (auto decoded = decoded_.find(imageIndex); decoded != decoded_.end()) {
      texture.usable = true;
      texture.name = decoded->second.name;
      texture.width = decoded->second.pixels.width;
      texture.height = decoded->second.pixels.height;
      // Moved without a flip, so the codec's rows must already be in the engine's order. The map
      // entry is empty afterwards; the check of data_->textures above keeps it from being taken
      // twice.
      texture.pixels = std::move(decoded->second.pixels.pixels);
      data_->textures.emplace(imageIndex, std::move(texture));
      return imageIndex;
    }
    // Negative sizes count as zero, and zero pixels make the image unusable below.
    std::size_t pixels = static_cast<std::size_t>(std::max(0, image.width)) * static_cast<std::size_t>(std::max(0, image.height));
    if (image.bits == 8 && image.component >= 1 && image.component <= 4 && pixels > 0 &&
        image.image.size() >= pixels * static_cast<std::size_t>(image.component)) {
      texture.usable = true;
      texture.name = image.name;
      texture.width = image.width;
      texture.height = image.height;
      // Filling with 255 makes the alpha opaque for images that have none.
      texture.pixels.assign(pixels * 4, 255);
      auto components = static_cast<std::size_t>(image.component);
      auto width = static_cast<std::size_t>(image.width), height = static_cast<std::size_t>(image.height);
      for (std::size_t y = 0; y < height; ++y) {
        // The file's rows run top-down, the engine's bottom-up.
        const std::uint8_t* row = image.image.data() + (height - 1 - y) * width * components;
        for (std::size_t x = 0; x < width; ++x) {
          const std::uint8_t* source = row + x * components;
          std::uint8_t* target = texture.pixels.data() + (y * width + x) * 4;
          // One component is grey and two are grey with alpha, so the first value is spread over
          // red, green and blue.
          if (components <= 2) {
            target[0] = target[1] = target[2] = source[0];
            if (components == 2) target[3] = source[1];
          } else {
            // Three components leave the alpha at 255; four overwrite it.
            std::memcpy(target, source, components);
          }
        }
      }
    } else {
      warnings_ += "image " + std::to_string(imageIndex) + " could not be used\n";
    }
    // An image that cannot be used is stored too, with `usable` false, so its warning is given
    // once and the builder finds the entry.
    data_->textures.emplace(imageIndex, std::move(texture));
    return imageIndex;
  }

  const tinygltf::Model& model_;
  DecodedImages& decoded_;
  const GltfLoadOptions& options_;
  std::string& warnings_;
  std::shared_ptr<GltfModelData> data_;
  std::set<int> visited_;
  std::map<int, bool> converted_;  // by mesh index: whether it has triangles
};

// --- assets (main thread) ---

class Builder {
 public:
  // Works on the caller's data and moves its contents out, so a Builder and its data serve for one
  // Build.
  Builder(GltfModelData& data, std::shared_ptr<Shader> shader, const GltfLoadOptions& options)
      : data_(data), shader_(std::move(shader)), options_(options) {}

  GameObject::Template Build() {
    std::size_t next = 0;
    // `next` is passed by reference through the whole recursion and counts the objects visited so
    // far, which makes it the position in objectMeshes.
    Attach(data_.root, next);
    return std::move(data_.root);
  }

 private:
  void Attach(GameObject::Template& object, std::size_t& next) {
    int meshIndex = next < data_.objectMeshes.size() ? data_.objectMeshes[next] : -1;
    ++next;
    if (meshIndex >= 0) {
      auto& mesh = MeshAt(meshIndex);
      auto filter = std::make_shared<MeshFilter>();
      filter->SetSharedMesh(mesh.mesh);
      auto renderer = std::make_shared<MeshRenderer>();
      // The materials are in sub-mesh order, which is how each finds its triangles.
      renderer->SetSharedMaterials(mesh.materials);
      object.components.push_back(filter);
      object.components.push_back(renderer);
      if (options_.addMeshColliders && data_.colliders) {
        auto collider = std::make_shared<MeshCollider>();
        // The collider shares the renderer's mesh object; no second copy is made.
        collider->SetSharedMesh(mesh.mesh);
        object.components.push_back(collider);
      }
    }
    for (auto& child : object.children) Attach(child, next);
  }

  struct BuiltMesh {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
  };

  // Builds a mesh at its first use and returns the stored one afterwards. The reference stays
  // valid while more meshes are added, because a std::map does not move its elements.
  BuiltMesh& MeshAt(int index) {
    if (auto found = meshes_.find(index); found != meshes_.end()) return found->second;
    auto& source = data_.meshes.at(index);
    BuiltMesh built;
    for (int material : source.materials) built.materials.push_back(MaterialAt(material));
    auto mesh = std::make_shared<Mesh>(source.name);
    // The source is emptied from here on; the lookup at the top keeps this code from running again
    // for the same index.
    mesh->SetVertices(std::move(source.vertices));
    mesh->SetNormals(std::move(source.normals));
    mesh->SetUV(std::move(source.uv));
    // The sub-meshes are declared first and then filled by index, in the order in which their
    // materials were collected above.
    mesh->SetSubMeshCount(static_cast<int>(source.subMeshes.size()));
    for (std::size_t i = 0; i < source.subMeshes.size(); ++i) {
      mesh->SetTriangles(std::move(source.subMeshes[i]), static_cast<int>(i));
    }
    // Normals are derived from the triangles, so this has to follow the loop that sets them.
    if (source.missingNormals) mesh->RecalculateNormals();
    built.mesh = std::move(mesh);
    return meshes_.emplace(index, std::move(built)).first->second;
  }

  std::shared_ptr<Material> MaterialAt(int index) {
    // Sub-meshes with the same material index share one material object, also across meshes.
    if (auto found = materials_.find(index); found != materials_.end()) return found->second;
    auto material = std::make_shared<Material>(shader_, "Default-Material");
    const auto& source = data_.materials.at(index);
    if (source.described) {
      material->SetName(source.name);
      if (source.color) material->SetMainColor(*source.color);
      material->SetFloat("_Metallic", source.metallic);
      material->SetFloat("_Glossiness", source.glossiness);
      if (source.emission) material->SetColor("_EmissionColor", *source.emission);
      if (auto texture = TextureAt(source.image)) material->SetMainTexture(texture);
      // Queue, mode, keyword and the related values are set as a group for each of the two modes.
      // The cutoff is passed on for "MASK" only.
      if (source.alphaMode == "MASK") {
        material->SetRenderQueue(RenderQueue::AlphaTest);
        material->SetFloat("_Mode", 1.0f);
        material->SetFloat("_Cutoff", source.cutoff);
        material->EnableKeyword("_ALPHATEST_ON");
      } else if (source.alphaMode == "BLEND") {
        material->SetRenderQueue(RenderQueue::Transparent);
        material->SetFloat("_Mode", 3.0f);
        material->SetFloat("_SrcBlend", 5.0f);
        material->SetFloat("_DstBlend", 10.0f);
        material->SetFloat("_ZWrite", 0.0f);
        material->EnableKeyword("_ALPHABLEND_ON");
      }
      // Independent of the alpha mode, so it applies to opaque materials as well.
      if (source.doubleSided) material->SetFloat("_Cull", 0.0f);
    }
    materials_.emplace(index, material);
    return material;
  }

  std::shared_ptr<Texture2D> TextureAt(int imageIndex) {
    if (imageIndex < 0) return nullptr;
    if (auto found = textures_.find(imageIndex); found != textures_.end()) return found->second;
    auto& source = data_.textures.at(imageIndex);
    std::shared_ptr<Texture2D> texture;
    if (source.usable) {
      texture = std::make_shared<Texture2D>(source.width, source.height, source.name);
      texture->SetPixels(std::move(source.pixels));
    }
    // A null texture is stored as well for an unusable image; the caller then leaves the material
    // without a main texture.
    textures_.emplace(imageIndex, texture);
    return texture;
  }

  GltfModelData& data_;
  std::shared_ptr<Shader> shader_;
  const GltfLoadOptions& options_;
  std::map<int, BuiltMesh> meshes_;
  std::map<int, std::shared_ptr<Material>> materials_;
  std::map<int, std::shared_ptr<Texture2D>> textures_;
};

// Reads the bytes of a .gltf or .glb; files it refers to are found beside
// `baseDir` (within the sandbox).
GltfReadResult Read(std::span<const std::uint8_t> bytes, const std::string& baseDir, Sandbox& sandbox,
                    const std::string& name, const GltfLoadOptions& options) {
  GltfReadResult result;
  result.name = name;
  tinygltf::Model model;
  DecodedImages decoded;
  std::string err, warn;
  bool parsed = false;
  // The first four bytes choose the format, not the file's extension, so a .glb under another name
  // is still read as binary.
  bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  if (bytes.empty()) {
    err = "no data";
  } else if (bytes.size() > 0xFFFFFFFFu) {
    err = "the data is too large";
  } else if (std::string problem = CheckDocument(bytes, binary); !problem.empty()) {
    err = problem;
  } else {
    tinygltf::TinyGLTF reader;
    // The library keeps bare pointers to the sandbox and, below, to the decoded images. Both must
    // live until the load call returns.
    reader.SetFsCallbacks(
        {&SandboxFileExists, &SandboxExpandFilePath, &SandboxReadWholeFile, &SandboxWriteWholeFile, &sandbox});
    reader.SetImageLoader(&DecodeImage, &decoded);
    // Nothing is cut off by the cast, because larger data was refused above.
    auto size = static_cast<unsigned>(bytes.size());
    parsed = binary ? reader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), size, baseDir)
                    : reader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                 size, baseDir);
  }
  // Set before the conversion, since Reader appends its own warnings to this same string.
  result.warnings = warn;
  if (!parsed) {
    result.error = "Cannot read the model '" + name + "': " + (err.empty() ? "not a glTF model" : err);
  } else {
    try {
      // If the conversion throws, `data` stays null while the warnings gathered so far are kept
      // beside the error.
      result.data = Reader(model, decoded, options, result.warnings).Read(name);
    } catch (const std::exception& e) {
      result.error = "Cannot use the model '" + name + "': " + e.what();
    }
  }
  return result;
}

}  // namespace

// Opens the model itself directly; the sandbox governs the files that the model refers to.
// Failures are returned in the result and not logged here.
GltfReadResult GltfLoader::ReadFile(const std::filesystem::path& path, const GltfLoadOptions& options) {
  Sandbox sandbox;
  sandbox.model = path;
  // The name without folder and extension, "car" for models/car.glb, serves for the messages, the
  // prefab and an added root object.
  std::string name = path.stem().string();
  auto bytes = ReadWholeFile(path.string());
  if (!bytes) {
    GltfReadResult result;
    result.name = name;
    result.error = "Cannot read the model '" + name + "': cannot open " + path.string();
    return result;
  }
  return Read(*bytes, path.parent_path().string(), sandbox, name, options);
}

// Takes the read by value because building uses it up. An error from the read stage is passed on
// and nothing is built.
GltfLoadResult GltfLoader::Build(GltfReadResult read, const GltfLoadOptions& options) {
  GltfLoadResult result;
  result.warnings = std::move(read.warnings);
  result.error = std::move(read.error);
  if (result.error.empty()) {
    try {
      if (!read.data) throw LoadError("nothing was read");
      // Looked up before any asset is made, so an unknown name fails at once.
      auto shader = Shader::Find(options.shaderName);
      if (!shader) throw LoadError("unknown shader '" + options.shaderName + "'");
      result.prefab = std::make_shared<Prefab>(read.name, Builder(*read.data, std::move(shader), options).Build());
    } catch (const std::exception& e) {
      result.error = "Cannot use the model '" + read.name + "': " + e.what();
    }
  }
  // The one place that logs, for failures of either stage. Warnings are returned to the caller
  // without being logged.
  if (!result.error.empty()) Debug::LogError(result.error);
  return result;
}

GltfLoadResult GltfLoader::LoadFile(const std::filesystem::path& path, const GltfLoadOptions& options) {
  // Both stages consult the options: reading for the collider limit, building for the shader and
  // the colliders.
  return Build(ReadFile(path, options), options);
}

GltfLoadResult GltfLoader::LoadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name,
                                          const GltfLoadOptions& options) {
  // With no model path Root() stays empty and Allows refuses each file, so the buffers and images
  // have to be contained in the bytes.
  Sandbox sandbox;  // nothing may be read from files
  return Build(Read(bytes, "", sandbox, name, options), options);
}

}  // namespace engine
