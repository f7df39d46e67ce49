/*
 * Exercises glTF writing and loading through round trips of a sample prefab and through
 * hand-written JSON models whose results are worked out in advance. The fixture supplies a
 * temporary folder, a helper that puts text into it and the sample prefab. Tests look at the
 * loaded template tree directly, or instantiate it when world positions, components or raycasts
 * matter. A failed load is expected to come back as a result that tests false, with an error text,
 * rather than as an exception.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SceneTestSupport.h"
#include "engine/core/Crypto.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/GltfLoader.h"
#include "engine/scene/GltfWriter.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/MeshCollider.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Prefab.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

using engine::GameObject;
using engine::GltfLoader;
using engine::Material;
using engine::Mesh;
using engine::Prefab;
using engine::Quaternion;
using engine::Vector3;
using velmora::testing::ExpectNear;

// GoogleTest constructs a new fixture object for each test, so `dir` is built anew each time and
// several tests can use the same file name, such as body.glb.
class GltfTest : public velmora::testing::EngineTest {
 protected:
  velmora::testing::TempDir dir{"velmora-gltf"};

  // The stream is a temporary, so it is flushed and closed at the end of its statement, before a
  // caller hands the returned path to the loader. Binary mode keeps the bytes exactly as given.
  // Any subfolder in `name` must already exist, since ofstream creates none.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    auto path = dir.Path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // A hierarchy: "Body" with a child "Femur.lt" at (0.1, 0.5, 0) holding a
  // mesh of two triangles facing -Z, one opaque and one transparent.
  static std::shared_ptr<Prefab> SampleBody() {
    auto mesh = std::make_shared<Mesh>("femur-mesh");
    // Each triangle has its own three vertices, 0 to 2 at z = 0 and 3 to 5 at z = 1, so the
    // submeshes share none.
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}});
    mesh->SetUV({{0, 0}, {0, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 0}});
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({3, 4, 5}, 1);
    // Normals follow from the winding, so the triangles must be set first. For 0, 1, 2 the edges
    // are (0, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1); the round-trip test expects
    // that normal.
    mesh->RecalculateNormals();
    auto bone = std::make_shared<Material>(engine::Shader::Find("Standard"), "bone");
    bone->SetMainColor({0.9f, 0.85f, 0.7f, 1});
    auto glass = std::make_shared<Material>(engine::Shader::Find("Standard"), "glass");
    glass->SetMainColor({1, 1, 1, 0.3f});
    // Queue and `_Cull` are set on this material alone; the round trip must bring both back while
    // "bone" stays in the Geometry queue.
    glass->SetRenderQueue(engine::RenderQueue::Transparent);
    glass->SetFloat("_Cull", 0);

    GameObject::Template femur;
    femur.name = "Femur.lt";
    femur.localPosition = {0.1f, 0.5f, 0};
    // Mirroring X reverses the sense of a turn about Y, so this angle survives a round trip only
    // if writer and loader convert it in matching ways. The uneven scale on the next line likewise
    // exposes swapped axes.
    femur.localRotation = Quaternion::Euler(0, 30, 0);
    femur.localScale = {1, 2, 1};
    auto filter = std::make_shared<engine::MeshFilter>();
    filter->SetSharedMesh(mesh);
    auto renderer = std::make_shared<engine::MeshRenderer>();
    // Materials go by submesh index: bone for submesh 0, glass for submesh 1.
    renderer->SetSharedMaterials({bone, glass});
    femur.components = {filter, renderer};
    GameObject::Template body;
    body.name = "Body";
    // The template is copied into the child list here, so later changes to `femur` would not reach
    // the prefab.
    body.children.push_back(femur);
    return std::make_shared<Prefab>("Body", body);
  }
};

// Runs identical checks on both file forms; the two names differ only in their extension.
TEST_F(GltfTest, WrittenModelsLoadBackWithNamesPlacementMeshesAndMaterials) {
  for (const char* file : {"body.glb", "body.gltf"}) {
    SCOPED_TRACE(file);
    auto path = dir.Path() / file;
    // WriteFile reports through its returned text, and an empty text means success.
    ASSERT_EQ(engine::GltfWriter::WriteFile(*SampleBody(), path), "");
    auto result = GltfLoader::LoadFile(path, {.addMeshColliders = true});
    ASSERT_TRUE(result) << result.error;
    const auto& root = result.prefab->Root();
    EXPECT_EQ(root.name, "Body");  // the single root node is the root
    ASSERT_EQ(root.children.size(), 1u);
    const auto& femur = root.children[0];
    EXPECT_EQ(femur.name, "Femur.lt");
    ExpectNear(femur.localPosition, {0.1f, 0.5f, 0});
    EXPECT_TRUE(femur.localRotation == Quaternion::Euler(0, 30, 0));
    ExpectNear(femur.localScale, {1, 2, 1});

    auto meshes = result.prefab->Meshes();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->SubMeshCount(), 2);
    // Mirroring an axis also flips which way a triangle faces. If only one of writer and loader
    // reversed the winding, these indices would come back in another order.
    EXPECT_EQ(meshes[0]->GetTriangles(0), (std::vector<int>{0, 1, 2}));
    ExpectNear(meshes[0]->GetVertices()[2], {1, 0, 0});
    ExpectNear(meshes[0]->GetNormals()[0], {0, 0, -1});
    // A v coordinate flipped on one side only would turn this (0, 1) into (0, 0).
    EXPECT_EQ(meshes[0]->GetUV()[1], engine::Vector2(0, 1));
    auto materials = result.prefab->Materials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->GetName(), "bone");
    EXPECT_EQ(materials[0]->GetMainColor(), engine::Color(0.9f, 0.85f, 0.7f, 1));
    EXPECT_EQ(materials[0]->GetRenderQueue(), engine::RenderQueue::Geometry);
    EXPECT_EQ(materials[1]->GetRenderQueue(), engine::RenderQueue::Transparent);
    // SampleBody does not enable this keyword itself, yet a loaded transparent material must have
    // it.
    EXPECT_TRUE(materials[1]->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(materials[1]->GetFloat("_Cull"), 0.0f);
    EXPECT_EQ(result.prefab->ObjectCount(), 2);
  }
}

TEST_F(GltfTest, InstantiatedPrefabsShareAssetsAndCanBeHit) {
  auto path = dir.Path() / "body.glb";
  ASSERT_EQ(engine::GltfWriter::WriteFile(*SampleBody(), path), "");
  auto prefab = GltfLoader::LoadFile(path, {.addMeshColliders = true}).prefab;
  ASSERT_NE(prefab, nullptr);
  auto first = prefab->Instantiate();
  auto second = prefab->Instantiate();
  EXPECT_EQ(first->GetName(), "Body(Clone)");
  auto femur = first->transform().Find("Femur.lt");
  ASSERT_NE(femur, nullptr);
  auto secondFemur = second->transform().Find("Femur.lt");
  // Compares pointers: both clones must refer to one mesh object, not to equal copies.
  EXPECT_EQ(femur->GetGameObject()->GetComponent<engine::MeshFilter>()->GetSharedMesh(),
            secondFemur->GetGameObject()->GetComponent<engine::MeshFilter>()->GetSharedMesh());
  EXPECT_EQ(femur->GetGameObject()->GetComponent<engine::MeshRenderer>()->MaterialCount(), 2);
  ASSERT_NE(femur->GetGameObject()->GetComponent<engine::MeshCollider>(), nullptr);
  // Both clones stand in the same place. With the second still active the ray could hit either
  // one, and the check that the hit belongs to `first` would be unreliable.
  second->SetActive(false);
  // The triangle at z = 0 faces the front camera (-Z side): a ray from there hits it.
  Vector3 corner = femur->TransformPoint({0.2f, 0.2f, 0});
  engine::RaycastHit hit;
  // The local point (0.2, 0.2, 0) lies inside the triangle because 0.2 + 0.2 is below 1. The ray
  // starts 5 units in front of it and heads along +Z, so it must cross the surface there.
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray(corner + Vector3(0, 0, -5), {0, 0, 1}), hit));
  EXPECT_EQ(hit.GetGameObject()->GetName(), "Femur.lt");
  EXPECT_TRUE(hit.GetTransform()->IsChildOf(first->transform()));

  // Saved from the scene and instantiated in world space under a parent.
  auto saved = Prefab::FromGameObject(*first);
  auto holder = GameObject::Create("holder");
  holder->transform().SetPosition({5, 0, 0});
  first->transform().SetPosition({1, 0, 0});
  // The snapshot is taken after the move, so it holds position (1, 0, 0). Taken as local to the
  // holder at x = 5, that gives x = 6 in the world.
  auto local = Prefab::FromGameObject(*first)->Instantiate(&holder->transform());
  ExpectNear(local->transform().GetPosition(), {6, 0, 0});
  // With the flag set the stored position counts as a world position, so x stays 1 in spite of the
  // parent.
  auto world = Prefab::FromGameObject(*first)->Instantiate(&holder->transform(), true);
  ExpectNear(world->transform().GetPosition(), {1, 0, 0});
  EXPECT_EQ(saved->ObjectCount(), 2);
}

TEST_F(GltfTest, MirroringMatchesTheEngineAxes) {
  // In the file the node stands at +X (the model's left) and is turned 90
  // degrees about +Y (right-handed); in the engine it stands at -X and
  // its forward axis still points along the file's turned +Z.
  auto path = Write("turned.gltf", R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "left", "translation": [2, 1, 3], "rotation": [0, 0.70710678, 0, 0.70710678]}]})");
  auto result = GltfLoader::LoadFile(path);
  ASSERT_TRUE(result) << result.error;
  auto object = result.prefab->Instantiate();
  ExpectNear(object->transform().GetPosition(), {-2, 1, 3});
  // File: +Z turned +90 about +Y is +X; mirrored that is -X.
  ExpectNear(object->transform().Forward(), {-1, 0, 0});

  // The matrix is stored column by column. The first three columns each have length 2, which gives
  // the scale; they send +Z to +X, the same 90 degree turn as above; the last column is the
  // translation (2, 1, 3), whose x is negated on loading.
  auto matrix = Write("matrix.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 1]}],
    "nodes": [{"name": "m", "matrix": [0,0,-2,0, 0,2,0,0, 2,0,0,0, 2,1,3,1]}, {"name": "other"}]})");
  result = GltfLoader::LoadFile(matrix);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.prefab->Root().name, "matrix");  // two roots: a root named after the file
  const auto& m = result.prefab->Root().children[0];
  ExpectNear(m.localPosition, {-2, 1, 3});
  ExpectNear(m.localScale, {2, 2, 2});
  ExpectNear(m.localRotation * Vector3::Forward(), {-1, 0, 0});
}

TEST_F(GltfTest, BrokenAndUnsafeModelsFailWithAnError) {
  // `expected` is a fragment that must occur in the error text, so a case cannot pass by failing
  // for some other reason.
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  // Models go into a subfolder so that "../secret.bin" names a file that really exists. It holds
  // the 64 bytes the model declares, so only its location can be the ground for refusal.
  std::filesystem::create_directories(dir.Path() / "inner");
  std::ofstream(dir.Path() / "secret.bin", std::ios::binary) << std::string(64, 'x');
  const std::string header = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], )";
  // The header leaves its JSON object open and each text using it closes it. In "short buffer",
  // 100 VEC3 floats need 1200 bytes but the view has 12. "unbacked accessor" uses 60 million
  // elements, not a billion, so it must be stopped by the missing buffer rather than by the count
  // limit. The image cases place a view 4000000000 bytes into a 12-byte buffer, and no node uses
  // the image, so it has to be checked regardless.
  const Case cases[] = {
      {"not json", "{ this is not json", "Cannot read"},
      {"node out of range", header + R"("nodes": [{"children": [5]}]})", "out of range"},
      {"cycle", header + R"("nodes": [{"children": [1]}, {"children": [0]}]})", "used twice"},
      {"outside folder", header + R"("nodes": [{"mesh": 0}], "buffers": [{"uri": "../secret.bin", "byteLength": 64}]})",
       "outside its folder"},
      {"short buffer",
       header + R"("nodes": [{"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 100, "type": "VEC3"}],
        "bufferViews": [{"buffer": 0, "byteLength": 12}],
        "buffers": [{"uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA", "byteLength": 12}]})",
       "outside its buffer"},
      {"huge accessor",
       header + R"("nodes": [{"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "accessors": [{"componentType": 5126, "count": 1000000000, "type": "VEC3"}]})",
       "too many elements"},
      {"unbacked accessor",
       header + R"("nodes": [{"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "accessors": [{"componentType": 5126, "count": 60000000, "type": "VEC3"}]})",
       "not backed by any buffer"},
      {"deep extras", header + R"("nodes": [{"extras": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
       "nested deeper"},
      {"image outside its buffer",
       header + R"("nodes": [{}], "images": [{"bufferView": 0, "mimeType": "image/png"}],
        "bufferViews": [{"buffer": 0, "byteOffset": 4000000000, "byteLength": 8}],
        "buffers": [{"uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA", "byteLength": 12}]})",
       "outside its buffer"},
      // The images' key spelled with an escape is still checked.
      {"escaped image outside its buffer",
       header + R"("nodes": [{}], "\u0069mages": [{"bufferView": 0, "mimeType": "image/png"}],
        "bufferViews": [{"buffer": 0, "byteOffset": 4000000000, "byteLength": 8}],
        "buffers": [{"uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA", "byteLength": 12}]})",
       "outside its buffer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the count below covers this load alone: a failure must log exactly
    // one error.
    Console().Clear();
    auto path = Write("inner/model.gltf", c.text);
    auto result = GltfLoader::LoadFile(path);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    EXPECT_EQ(Console().Errors().size(), 1u);
  }
  // Brackets inside strings (an escaped quote does not end one) are no nesting.
  auto bracketed = GltfLoader::LoadFile(
      Write("inner/brackets.gltf", header + R"("nodes": [{"name": "\"[)" + std::string(2000, '[') + R"("}]})"));
  ASSERT_TRUE(bracketed) << bracketed.error;
  // One bracket comes from the literal after the escaped quote and 2000 from the repeated string,
  // hence 2001.
  EXPECT_EQ(bracketed.prefab->Root().name, "\"" + std::string(2001, '['));
  // From memory no file may be read at all; a missing file is an error too.
  std::string external = header + R"("nodes": [{}], "buffers": [{"uri": "data.bin", "byteLength": 4}]})";
  std::vector<std::uint8_t> bytes(external.begin(), external.end());
  EXPECT_FALSE(GltfLoader::LoadFromMemory(bytes, "memory"));
  EXPECT_FALSE(GltfLoader::LoadFile(dir.Path() / "missing.glb"));
  EXPECT_FALSE(GltfLoader::LoadFromMemory({}, "empty"));
}

// With no geometry there is no vertex or index data to store, and both file forms must still load.
// The child's x of 1 would return as -1 if only one side mirrored it.
TEST_F(GltfTest, AModelWithoutMeshesIsWrittenAndReadBack) {
  GameObject::Template child;
  child.name = "Marker";
  child.localPosition = {1, 2, 3};
  GameObject::Template root;
  root.name = "Empty";
  root.children.push_back(child);
  Prefab prefab("Empty", root);
  for (const char* file : {"empty.glb", "empty.gltf"}) {
    SCOPED_TRACE(file);
    auto path = dir.Path() / file;
    ASSERT_EQ(engine::GltfWriter::WriteFile(prefab, path), "");
    auto loaded = GltfLoader::LoadFile(path);
    ASSERT_TRUE(loaded) << loaded.error;
    ASSERT_EQ(loaded.prefab->Root().children.size(), 1u);
    EXPECT_EQ(loaded.prefab->Root().children[0].name, "Marker");
    ExpectNear(loaded.prefab->Root().children[0].localPosition, Vector3(1, 2, 3));
  }
}

TEST_F(GltfTest, TexturesAreDecodedWithinTheImageCodecsLimits) {
  // A 4 x 2 PNG inside the model, as a data URI.
  auto texture = std::make_shared<engine::Texture2D>(4, 2, "skin");
  // Every byte gets its own index as value, so swapped rows, columns or channels cannot go
  // unnoticed.
  for (std::size_t i = 0; i < texture->MutablePixels().size(); ++i) texture->MutablePixels()[i] = static_cast<std::uint8_t>(i);
  auto png = engine::ImageCodec::EncodeToPNG(*texture);
  // The 48 base64 characters decode to 36 bytes, exactly three positions of 12 bytes each. The
  // shape does not matter here, only the material it carries.
  const std::string model = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
    "textures": [{"source": 0}], "images": [{"uri": "data:image/png;base64,)" + engine::crypto::Base64Encode(engine::crypto::ByteView(png.data(), png.size())) + R"("}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
    "bufferViews": [{"buffer": 0, "byteLength": 36}],
    "buffers": [{"uri": "data:application/octet-stream;base64,)" + std::string(48, 'A') + R"(", "byteLength": 36}]})";
  // Both loads use the same bytes, so the pixel budget is the only thing that differs between
  // them.
  auto load = [&] { return GltfLoader::LoadFromMemory(std::vector<std::uint8_t>(model.begin(), model.end()), "skin"); };
  auto loaded = load();
  ASSERT_TRUE(loaded) << loaded.error;
  auto instance = loaded.prefab->Instantiate();
  // The model's single root node carries the mesh, so the renderer sits on the instance itself and
  // not on a child.
  auto material = instance->GetComponent<engine::MeshRenderer>()->GetSharedMaterial();
  ASSERT_NE(material->GetMainTexture(), nullptr);
  EXPECT_EQ(material->GetMainTexture()->Pixels(), texture->Pixels()) << "rows in the engine's order";
  // The budget is set through a static call and outlives this test. The destructor resets it even
  // when a fatal assertion returns early, so later tests do not inherit the small limit.
  struct RestoreBudget {
    ~RestoreBudget() { engine::ImageCodec::SetPixelBudget(0); }
  } restore;
  // The image has 4 x 2 = 8 pixels, one more than allowed. The whole load must then fail, not
  // merely drop the texture.
  engine::ImageCodec::SetPixelBudget(7);
  auto refused = load();
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error.find("exceeds the budget"), std::string::npos) << refused.error;
}

TEST_F(GltfTest, MeshCollidersAreBuiltOnlyWithinTheTriangleBudget) {
  auto path = dir.Path() / "body.glb";
  ASSERT_EQ(engine::GltfWriter::WriteFile(*SampleBody(), path), "");
  engine::GltfLoadOptions options;
  options.addMeshColliders = true;
  options.maxColliderTriangles = 2;  // the sample's two triangles: on the budget
  auto within = GltfLoader::LoadFile(path, options);
  ASSERT_TRUE(within);
  // The collider belongs to the child "Femur.lt", so the search has to go below the root.
  EXPECT_NE(within.prefab->Instantiate()->GetComponentInChildren<engine::MeshCollider>(), nullptr);
  // Each submesh has one triangle, so the limit is exceeded only because the triangles are added
  // up across submeshes: 2 against 1. Unlike the pixel budget, this leaves the load successful and
  // reports a warning.
  options.maxColliderTriangles = 1;
  auto over = GltfLoader::LoadFile(path, options);
  ASSERT_TRUE(over) << "shown, without colliders";
  EXPECT_EQ(over.prefab->Instantiate()->GetComponentInChildren<engine::MeshCollider>(), nullptr);
  EXPECT_NE(over.warnings.find("more than the 1 that get mesh colliders"), std::string::npos) << over.warnings;
}

}  // namespace
