/*
 * Checks the generated model files against their manifest and against the engine's own loader and
 * raycasts. The first test reads the manifest and checks names, sides, types and regions. The
 * second loads the parts into one model and casts a ray at each listed structure. The third skips
 * the manifest and the loader and walks the .glb files in the models folder byte by byte. The
 * assets must have been generated before these tests run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/GltfLoader.h"
#include "engine/scene/MeshCollider.h"
#include "engine/scene/Physics.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class SampleModelTest : public velmora::testing::EngineTest {
 protected:
  // The generated model (the build writes it next to the other generated assets).
  nlohmann::json Manifest() {
    // If the file can't be opened, the stream yields no text and parse throws, so the test that
    // asked for the manifest fails at once.
    std::ifstream in(Engine().GeneratedAssetsPath() / "models" / "manifest.json");
    return nlohmann::json::parse(in);
  }
};

TEST_F(SampleModelTest, PartsAndNamesFollowTheContentConventions) {
  auto manifest = Manifest();
  std::string left = manifest["sideMarkers"]["left"], right = manifest["sideMarkers"]["right"];
  // The part check below cuts exactly three characters off a sided id, so both markers must have
  // that length before anything else is looked at.
  ASSERT_EQ(left.size(), 3u);
  ASSERT_EQ(right.size(), 3u);
  auto endsWith = [](const std::string& text, const std::string& end) {
    // The length is tested first because the subtraction is unsigned and would wrap round for a
    // text shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  };
  std::set<std::string> typeWords;
  for (const auto& type : manifest["structureTypes"]) typeWords.insert(type["name"].get<std::string>());

  std::map<std::string, int> sides;
  std::set<std::string> names, regions;
  for (const auto& s : manifest["structures"]) {
    std::string name = s["name"];
    EXPECT_TRUE(names.insert(name).second) << name;
    // Structure names carry no '_' (that separates a structure from its sub-targets).
    EXPECT_EQ(name.find('_'), std::string::npos) << name;
    std::string side = s["side"];
    ++sides[side];
    // The comparison works both ways: a left structure must end with the left marker, and a
    // structure of any other side must not end with it by accident.
    EXPECT_EQ(endsWith(name, left), side == "left") << name;
    EXPECT_EQ(endsWith(name, right), side == "right") << name;
    EXPECT_TRUE(typeWords.count(s["type"].get<std::string>())) << name;
    regions.insert(s["region"].get<std::string>());
  }
  EXPECT_GE(names.size(), 150u);
  EXPECT_GT(sides["left"], 50);
  EXPECT_EQ(sides["left"], sides["right"]);
  EXPECT_GE(regions.size(), 6u);

  for (const auto& part : manifest["parts"]) {
    std::string id = part["id"];
    // A part id: type tokens, '_', the region key, and the side marker of a sided part.
    std::string side = part["side"];
    std::string base = id;
    if (!side.empty()) {
      ASSERT_TRUE(endsWith(id, side == "left" ? left : right)) << id;
      base = id.substr(0, id.size() - 3);
    }
    // The split is at the last '_', so a type may itself contain '_' but a region may not. For
    // example, a base of a_b_c gives the type a_b and the region c.
    auto lastSeparator = base.rfind('_');
    ASSERT_NE(lastSeparator, std::string::npos) << id;
    EXPECT_EQ(base.substr(lastSeparator + 1), part["region"].get<std::string>()) << id;
    EXPECT_TRUE(typeWords.count(base.substr(0, lastSeparator))) << id;
    EXPECT_EQ(id, [&] {
      std::string lower = id;
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which a plain char can hold.
      for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return lower;
    }()) << "part ids are lower case";
    EXPECT_TRUE(std::filesystem::exists(Engine().GeneratedAssetsPath() / part["file"].get<std::string>())) << id;
  }
}

TEST_F(SampleModelTest, TheWholeModelLoadsAndEveryStructureCanBeHitFromTheFront) {
  auto manifest = Manifest();
  auto model = GameObject::Create("Model");
  for (const auto& part : manifest["parts"]) {
    auto result = engine::GltfLoader::LoadFile(Engine().GeneratedAssetsPath() / part["file"].get<std::string>(),
                                               {.addMeshColliders = true});
    ASSERT_TRUE(result) << result.error;
    auto object = result.prefab->Instantiate(&model->transform());
    // Each structure must be a direct child of the part's object; the lookup by path further down
    // relies on this.
    EXPECT_EQ(object->transform().GetChildCount(), static_cast<int>(part["structures"].size()));
  }
  // Finding a structure's object needs the path through its part, but the structure entries are
  // looked up by name alone, so this maps each structure name to its part id.
  std::map<std::string, std::string> partOf;
  for (const auto& part : manifest["parts"]) {
    for (const auto& name : part["structures"]) partOf[name] = part["id"];
  }
  int hidden = 0;
  for (const auto& s : manifest["structures"]) {
    std::string name = s["name"];
    // Instantiated objects carry the suffix (Clone), so it belongs in the path. A structure that
    // no part lists gets an empty part id here, and the assertion below is meant to catch it.
    auto part = model->transform().Find(partOf[name] + "(Clone)/" + name);
    ASSERT_NE(part, nullptr) << name;
    ASSERT_NE(part->GetGameObject()->GetComponent<engine::MeshCollider>(), nullptr) << name;
    // A ray from in front of the body (+Z) towards it, through the probe point.
    Vector3 probe(s["probe"][0], s["probe"][1], s["probe"][2]);
    engine::RaycastHit hit;
    // The ray starts at z = 5 and runs towards -Z, and the nearest hit must be the structure
    // itself, at the probe's own depth. Surfaces in front of z = 5 are not seen.
    bool found = engine::Physics::Raycast(engine::Ray({probe.x, probe.y, 5.0f}, {0, 0, -1}), hit);
    if (!found || hit.GetGameObject()->GetName() != name) {
      ++hidden;
      // This failure does not end the test, so a single run names every hidden structure together
      // with what covers it.
      ADD_FAILURE() << name << " is hidden by " << (found ? hit.GetGameObject()->GetName() : "nothing");
      continue;
    }
    EXPECT_NEAR(hit.point.z, probe.z, 1e-3f) << name;
  }
  EXPECT_EQ(hidden, 0);
}

// Every NORMAL accessor of every generated file, read from the .glb bytes
// themselves: unit vectors (a zero or NaN normal lights as black).
TEST_F(SampleModelTest, EveryNormalOfEveryGeneratedFileHasUnitLength) {
  // Copying the bytes avoids reading an integer through a pointer that may not be aligned.
  auto read32 = [](const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
  };
  int files = 0, accessors = 0;
  for (const auto& file : std::filesystem::directory_iterator(Engine().GeneratedAssetsPath() / "models")) {
    if (file.path().extension() != ".glb") continue;
    ++files;
    std::ifstream in(file.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 28 bytes are the 12-byte file header plus two 8-byte chunk headers, so the fixed-offset
    // reads below stay inside the data.
    ASSERT_GE(bytes.size(), 28u) << file.path();
    ASSERT_EQ(bytes.compare(0, 4, "glTF"), 0) << file.path();
    const std::uint32_t jsonLength = read32(bytes, 12);
    auto json = nlohmann::json::parse(bytes.substr(20, jsonLength));
    // The JSON text starts at 12 + 8 = 20, and the binary data follows it after another 8-byte
    // chunk header. A JSON length of 1000 puts the binary data at 1028.
    const std::size_t binStart = 20 + jsonLength + 8;
    ASSERT_LE(binStart, bytes.size()) << file.path();
    for (const auto& mesh : json["meshes"]) {
      for (const auto& primitive : mesh["primitives"]) {
        if (!primitive["attributes"].contains("NORMAL")) continue;
        const int index = primitive["attributes"]["NORMAL"];
        const auto& accessor = json["accessors"][index];
        const auto& view = json["bufferViews"][accessor["bufferView"].get<int>()];
        ASSERT_EQ(accessor["componentType"], 5126) << file.path();
        ASSERT_EQ(accessor["type"], "VEC3") << file.path();
        // Without a stride the normals are tightly packed, three 4-byte floats each; missing
        // offsets count as 0.
        const std::size_t stride = view.value("byteStride", 12);
        const std::size_t offset = binStart + view.value("byteOffset", 0) + accessor.value("byteOffset", 0);
        const std::size_t count = accessor["count"];
        // The last normal starts count - 1 strides in and takes 12 bytes. Three packed normals
        // therefore need 2 * 12 + 12 = 36 bytes from the offset.
        ASSERT_LE(offset + (count - 1) * stride + 12, bytes.size()) << file.path();
        ++accessors;
        int bad = 0;
        for (std::size_t i = 0; i < count; ++i) {
          float v[3];
          std::memcpy(v, bytes.data() + offset + i * stride, sizeof v);
          const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
          // Written as a negated <= because every comparison with NaN is false: a plain > test
          // would let NaN normals pass.
          if (!(std::fabs(length - 1.0f) <= 1e-3f)) ++bad;
        }
        EXPECT_EQ(bad, 0) << file.path().filename() << " accessor " << index << " (" << mesh.value("name", "")
                          << "): " << bad << " of " << count << " normals are not unit vectors";
      }
    }
  }
  // With no files or no normals found, the loops above would pass without checking anything; these
  // minimums prevent that.
  EXPECT_GT(files, 50);
  EXPECT_GT(accessors, 300);
}

}  // namespace
