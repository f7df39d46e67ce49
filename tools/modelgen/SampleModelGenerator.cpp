// Writes the sample anatomical model: one binary glTF file per content part
// (content package x body region [x side]) and a manifest of the parts and
// structures, into the folder given as the first argument; with a second
// argument, also a content catalogue (that file) listing every part as a
// prefab, so that the model loads through the content system.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "BodyLayout.h"
#include "app/structure/StructureNameText.h"
#include "app/structure/StructureTypeNames.h"
#include "engine/core/Bounds.h"
#include "engine/scene/GltfWriter.h"
#include "engine/scene/Material.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Prefab.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;
using velmora::modelgen::StructureShape;

using velmora::StructureNameText;
using velmora::StructureType;
using velmora::StructureTypeNames;

// The side markers that end paired structure names and sided part ids.
constexpr std::string_view kLeftMarker = StructureNameText::kLeftSuffix;
constexpr std::string_view kRightMarker = StructureNameText::kRightSuffix;

// The structure type a type text names by its type word; 0 when it names none.
StructureType TypeOf(const std::string& typeText) {
  StructureType type = StructureType::None;
  StructureTypeNames::TryParseStructureType(StructureTypeNames::GetStructureTypeToken(typeText), type);
  return type;
}

// The content package (the type token of a part id) a structure goes into:
// its type's canonical word, except that every nervous-system type shares
// the nerve-root package, glands and teeth the organ package, soft tissue
// the skin package and sections the region package.
std::string PackageOf(StructureType type) {
  if (StructureTypeNames::StructureTypeFlags(type)) return StructureTypeNames::StructureTypeToName(StructureType::NerveRoot);
  switch (type) {
    case StructureType::Gland:
    case StructureType::Tooth: return StructureTypeNames::StructureTypeToName(StructureType::Organ);
    case StructureType::Tissue: return StructureTypeNames::StructureTypeToName(StructureType::Skin);
    case StructureType::Section: return StructureTypeNames::StructureTypeToName(StructureType::Region);
    default: return StructureTypeNames::StructureTypeToName(type);
  }
}

engine::Color TypeColour(StructureType type) {
  using T = StructureType;
  if (StructureTypeNames::StructureTypeFlags(type)) {
    return type == T::Brain || type == T::SpinalCord ? engine::Color(0.92f, 0.76f, 0.76f, 1)
                                                     : engine::Color(0.96f, 0.86f, 0.3f, 1);
  }
  switch (type) {
    case T::Bone: return {0.89f, 0.85f, 0.74f, 1};
    case T::Ligament: return {0.72f, 0.84f, 0.9f, 1};
    case T::Cartilage: return {0.8f, 0.88f, 0.92f, 1};
    case T::Muscle: return {0.72f, 0.22f, 0.2f, 1};
    case T::Artery: return {0.82f, 0.08f, 0.1f, 1};
    case T::Vein: return {0.16f, 0.26f, 0.72f, 1};
    case T::Skin: return {0.93f, 0.76f, 0.65f, 1};
    case T::Tissue: return {0.98f, 0.9f, 0.55f, 1};
    case T::Fascia: return {0.86f, 0.86f, 0.92f, 1};
    case T::Group: return {0.55f, 0.8f, 0.6f, 0.4f};
    case T::Region: return {0.6f, 0.7f, 0.9f, 0.4f};
    case T::Section: return {0.95f, 0.95f, 0.9f, 1};
    case T::Organ: return {0.8f, 0.45f, 0.4f, 1};
    case T::Gland: return {0.85f, 0.7f, 0.5f, 1};
    case T::Lymph: return {0.55f, 0.75f, 0.45f, 1};
    case T::Tooth: return {0.97f, 0.96f, 0.9f, 1};
    default: return {0.8f, 0.8f, 0.8f, 1};
  }
}

std::string SideMarker(int side) {
  return std::string(side < 0 ? kLeftMarker : (side > 0 ? kRightMarker : std::string_view()));
}
std::string SideWord(int side) { return side < 0 ? "left" : (side > 0 ? "right" : ""); }

// The known region key a region belongs to: the one its name starts with
// ("upperlimbhand" is part of "upperlimb"); itself for any other region.
std::string FamilyOf(const std::string& region) {
  for (auto variant : {velmora::BaseVariant::UpperLimb, velmora::BaseVariant::Head, velmora::BaseVariant::LowerLimb,
                       velmora::BaseVariant::Neck, velmora::BaseVariant::Trunk}) {
    std::string key = StructureNameText::BaseVariantToName(variant);
    if (region.starts_with(key)) return key;
  }
  return region;
}

// Regions whose parts are split by side (their ids end in a side marker):
// those of the paired limbs.
bool SidedRegion(const std::string& region) { return StructureNameText::IsPairedVariantName(FamilyOf(region)); }

struct Structure {
  std::string name;
  StructureShape shape;
  StructureType type = StructureType::None;
  std::string partId;
  std::optional<Vector3> probe;
};

// The nearest structure a ray from the front meets at (x, y), or -1.
int FrontHit(const std::vector<Structure>& all, const std::vector<engine::Bounds>& bounds, float x, float y) {
  int best = -1;
  float bestDistance = engine::Mathf::Infinity;
  const Vector3 origin(x, y, 10.0f), direction(0, 0, -1);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& b = bounds[i];
    if (x < b.Min().x || x > b.Max().x || y < b.Min().y || y > b.Max().y) continue;
    auto hit = all[i].shape.mesh->Raycast(origin, direction, bestDistance);
    if (hit && hit->distance < bestDistance) {
      bestDistance = hit->distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// A point of each structure that a ray from the front reaches first: the
// visible sample nearest the middle of its visible samples.
bool FindProbes(std::vector<Structure>& all) {
  std::vector<engine::Bounds> bounds;
  for (const auto& s : all) bounds.push_back(s.shape.mesh->GetBounds());
  bool complete = true;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& b = bounds[i];
    std::vector<Vector3> visible;
    constexpr int kSamples = 24;
    for (int ix = 0; ix < kSamples; ++ix) {
      for (int iy = 0; iy < kSamples; ++iy) {
        float x = b.Min().x + b.Size().x * (static_cast<float>(ix) + 0.5f) / kSamples;
        float y = b.Min().y + b.Size().y * (static_cast<float>(iy) + 0.5f) / kSamples;
        if (FrontHit(all, bounds, x, y) == static_cast<int>(i)) visible.emplace_back(x, y, 0);
      }
    }
    if (visible.empty()) {
      std::fprintf(stderr, "hidden from the front: %s\n", all[i].name.c_str());
      complete = false;
      continue;
    }
    Vector3 middle;
    for (const auto& v : visible) middle += v;
    middle /= static_cast<float>(visible.size());
    auto nearest = *std::min_element(visible.begin(), visible.end(), [&](Vector3 a, Vector3 c) {
      return (a - middle).SqrMagnitude() < (c - middle).SqrMagnitude();
    });
    auto hit = all[i].shape.mesh->Raycast({nearest.x, nearest.y, 10.0f}, {0, 0, -1}, 100.0f);
    all[i].probe = Vector3(nearest.x, nearest.y, 10.0f - hit->distance);
  }
  return complete;
}

// Moves the mesh's vertices so that the structure's origin is its centre.
std::shared_ptr<engine::Mesh> Centred(const engine::Mesh& mesh, const std::string& name, Vector3 centre) {
  auto copy = std::make_shared<engine::Mesh>(mesh);
  copy->SetName(name);
  auto vertices = copy->GetVertices();
  for (auto& v : vertices) v -= centre;
  copy->SetVertices(std::move(vertices));
  copy->RecalculateBounds();
  return copy;
}

nlohmann::ordered_json Point(Vector3 p) { return {p.x, p.y, p.z}; }

bool WriteAtomically(const fs::path& target, const std::string& text) {
  fs::path temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  std::error_code error;
  fs::rename(temporary, target, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <output folder> [<content catalogue>]\n", argv[0]);
    return 2;
  }
  fs::path folder = argv[1];
  fs::create_directories(folder);
  // Parts of an earlier model must not outlive it.
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".glb") fs::remove(entry.path());
  }

  std::vector<Structure> all;
  std::set<std::string> names;
  for (auto& shape : velmora::modelgen::BuildBody()) {
    Structure s;
    s.name = shape.baseName + SideMarker(shape.side);
    s.type = TypeOf(shape.type);
    if (s.type == StructureType::None) {
      std::fprintf(stderr, "%s: '%s' names no structure type\n", s.name.c_str(), shape.type.c_str());
      return 1;
    }
    s.partId = PackageOf(s.type) + "_" + shape.region + (SidedRegion(shape.region) ? SideMarker(shape.side) : "");
    s.shape = std::move(shape);
    if (!names.insert(s.name).second || s.name.find('_') != std::string::npos) {
      std::fprintf(stderr, "two structures are named %s, or the name holds '_'\n", s.name.c_str());
      return 1;
    }
    all.push_back(std::move(s));
  }
  if (!FindProbes(all)) return 1;

  // One material per structure type, shared by the parts.
  std::map<StructureType, std::shared_ptr<engine::Material>> materials;
  auto materialOf = [&](StructureType type) {
    auto& material = materials[type];
    if (!material) {
      material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"),
                                                    StructureTypeNames::StructureTypeToName(type));
      engine::Color colour = TypeColour(type);
      material->SetMainColor(colour);
      if (colour.a < 1.0f) material->SetRenderQueue(engine::RenderQueue::Transparent);
    }
    return material;
  };

  std::map<std::string, std::vector<const Structure*>> parts;
  for (const auto& s : all) parts[s.partId].push_back(&s);

  nlohmann::ordered_json manifest;
  manifest["sideMarkers"] = {{"left", kLeftMarker}, {"right", kRightMarker}};
  nlohmann::ordered_json known = nlohmann::ordered_json::array();
  for (int value = 1; value <= 6; ++value) {
    known.push_back(StructureNameText::BaseVariantToName(static_cast<velmora::BaseVariant>(value)));
  }
  manifest["regionKeys"] = {{"default", known.front()}, {"known", known}};
  // The canonical word of every type, and the other accepted words the model uses.
  manifest["structureTypes"] = nlohmann::ordered_json::array();
  std::set<std::string> listed;
  auto listType = [&](const std::string& word) {
    StructureType type = StructureType::None;
    bool accepted = StructureTypeNames::TryParseStructureType(word, type);
    if (!listed.insert(word).second) return;
    manifest["structureTypes"].push_back({{"name", word}, {"value", static_cast<int>(type)}, {"accepted", accepted}});
  };
  for (int value = 1; value <= 27; ++value) listType(StructureTypeNames::StructureTypeToName(static_cast<StructureType>(value)));
  for (const auto& s : all) listType(StructureTypeNames::GetStructureTypeToken(s.shape.type));
  manifest["parts"] = nlohmann::ordered_json::array();
  manifest["structures"] = nlohmann::ordered_json::array();

  // The content catalogue: one scene object template per part, by its id.
  // Labels: "model" (every part), its package and its region; and the part
  // ids of the whole region family and of both sides that cover it
  // ("bone_upperlimb" finds the arms and hands of both sides, "bone_body"
  // every bone part, and "bone_system", the content a structure of the
  // package opens, too). Files are found below the generated folder, the
  // manifest's parent.
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();

  for (const auto& [id, members] : parts) {
    engine::GameObject::Template root;
    root.name = id;
    nlohmann::ordered_json memberNames = nlohmann::ordered_json::array();
    for (const Structure* s : members) {
      Vector3 centre = s->shape.mesh->GetBounds().center;
      engine::GameObject::Template node;
      node.name = s->name;
      node.localPosition = centre;
      auto filter = std::make_shared<engine::MeshFilter>();
      filter->SetSharedMesh(Centred(*s->shape.mesh, s->name, centre));
      auto renderer = std::make_shared<engine::MeshRenderer>();
      renderer->SetSharedMaterial(materialOf(s->type));
      node.components = {filter, renderer};
      root.children.push_back(std::move(node));
      memberNames.push_back(s->name);
      manifest["structures"].push_back({{"name", s->name},
                                        {"type", StructureTypeNames::GetStructureTypeToken(s->shape.type)},
                                        {"typeText", s->shape.type},
                                        {"region", s->shape.region},
                                        {"side", SideWord(s->shape.side)},
                                        {"part", id},
                                        {"probe", Point(*s->probe)}});
    }
    const Structure& first = *members.front();
    const std::string package = PackageOf(first.type), region = first.shape.region;
    const std::string side = SidedRegion(region) ? SideMarker(first.shape.side) : "";
    std::string file = id + ".glb";
    manifest["parts"].push_back({{"id", id},
                                 {"file", "models/" + file},
                                 {"type", package},
                                 {"region", region},
                                 {"side", side.empty() ? "" : SideWord(first.shape.side)},
                                 {"structures", memberNames}});
    std::vector<std::string> labels = {"model", package, region, package + "_" + known.front().get<std::string>(),
                                       package + "_system"};
    const std::string family = FamilyOf(region);
    if (family != region) labels.push_back(package + "_" + family + side);
    if (!side.empty()) labels.push_back(package + "_" + family);
    entries.push_back({{"Address", id},
                       {"Labels", labels},
                       {"Type", "prefab"},
                       {"Provider", "local"},
                       {"InternalId", "models/" + file}});

    engine::Prefab prefab(id, std::move(root));
    fs::path temporary = folder / (id + ".tmp.glb");
    std::string error = engine::GltfWriter::WriteFile(prefab, temporary);
    std::error_code moved;
    if (error.empty()) fs::rename(temporary, folder / file, moved);
    if (!error.empty() || moved) {
      std::fprintf(stderr, "%s\n", error.empty() ? moved.message().c_str() : error.c_str());
      return 1;
    }
  }
  if (argc == 3) {
    fs::path catalogFile = argv[2];
    fs::create_directories(catalogFile.parent_path());
    nlohmann::ordered_json catalog = {{"Version", "sample-model"}, {"Entries", entries}};
    if (!WriteAtomically(catalogFile, catalog.dump(2) + "\n")) {
      std::fprintf(stderr, "cannot write the content catalogue\n");
      return 1;
    }
  }
  // The manifest last: its presence says the model is complete.
  if (!WriteAtomically(folder / "manifest.json", manifest.dump(2) + "\n")) {
    std::fprintf(stderr, "cannot write the manifest\n");
    return 1;
  }
  std::printf("sample model: %zu structures in %zu parts\n", all.size(), parts.size());
  return 0;
}
