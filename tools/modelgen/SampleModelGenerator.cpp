// Writes the sample anatomical model: one binary glTF file per content part
// (structure type x body region [x side]) and a manifest of the parts and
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

// The side markers that end paired structure names and sided part ids.
constexpr const char* kLeftMarker = ".lt";
constexpr const char* kRightMarker = ".rt";

// The structure type vocabulary the model is written in: each value's
// canonical word, the one word that is accepted in its place for value 25,
// and the second accepted word of values 12 and 20.
struct TypeWord {
  int value;
  const char* name;
  const char* alias;     // a second accepted word, or null
  const char* accepted;  // the accepted word when the canonical one is not, or null
};
constexpr TypeWord kTypes[] = {
    {1, "nerve", nullptr, nullptr},        {2, "digestive", nullptr, nullptr},  {3, "bone", nullptr, nullptr},
    {4, "joint", nullptr, nullptr},        {5, "vein", nullptr, nullptr},       {6, "ganglion", nullptr, nullptr},
    {7, "respiratory", nullptr, nullptr},  {8, "urinary", nullptr, nullptr},    {9, "reproductive", nullptr, nullptr},
    {10, "endocrine", nullptr, nullptr},   {11, "fat", nullptr, nullptr},       {12, "muscle", "tendon", nullptr},
    {13, "lymphatic", nullptr, nullptr},   {14, "fascia", nullptr, nullptr},    {15, "compartment", nullptr, nullptr},
    {16, "cavity", nullptr, nullptr},      {17, "landmark", nullptr, nullptr},  {18, "group", nullptr, nullptr},
    {19, "organ", nullptr, nullptr},       {20, "artery", "vessel", nullptr},   {21, "cartilage", nullptr, nullptr},
    {22, "sensory", nullptr, nullptr},     {23, "cardiac", nullptr, nullptr},   {24, "skin", nullptr, nullptr},
    {25, "label", nullptr, "annotation"},  {26, "cns", nullptr, nullptr},       {27, "gland", nullptr, nullptr},
};

// The content part a structure type belongs to: the organ types share the
// "organ" parts, ganglia the nerve parts, groups the compartment parts.
std::string PartType(const std::string& type) {
  static const std::set<std::string> organs = {"digestive", "respiratory", "urinary", "reproductive", "endocrine",
                                               "lymphatic", "organ",      "sensory", "cardiac",      "gland"};
  if (organs.count(type)) return "organ";
  if (type == "ganglion") return "nerve";
  if (type == "group") return "compartment";
  return type;
}

engine::Color TypeColour(const std::string& type) {
  static const std::map<std::string, engine::Color> colours = {
      {"bone", {0.89f, 0.85f, 0.74f, 1}},      {"joint", {0.72f, 0.84f, 0.9f, 1}},
      {"muscle", {0.72f, 0.22f, 0.2f, 1}},     {"artery", {0.82f, 0.08f, 0.1f, 1}},
      {"vein", {0.16f, 0.26f, 0.72f, 1}},      {"nerve", {0.96f, 0.86f, 0.3f, 1}},
      {"ganglion", {0.93f, 0.8f, 0.25f, 1}},   {"cns", {0.92f, 0.76f, 0.76f, 1}},
      {"skin", {0.93f, 0.76f, 0.65f, 1}},      {"fat", {0.98f, 0.9f, 0.55f, 1}},
      {"fascia", {0.86f, 0.86f, 0.92f, 1}},    {"compartment", {0.55f, 0.8f, 0.6f, 0.4f}},
      {"cavity", {0.6f, 0.7f, 0.9f, 0.4f}},    {"landmark", {0.95f, 0.95f, 0.9f, 1}},
      {"digestive", {0.8f, 0.45f, 0.4f, 1}},   {"respiratory", {0.9f, 0.6f, 0.65f, 1}},
      {"urinary", {0.7f, 0.35f, 0.3f, 1}},     {"reproductive", {0.85f, 0.55f, 0.6f, 1}},
      {"endocrine", {0.75f, 0.5f, 0.7f, 1}},   {"lymphatic", {0.55f, 0.75f, 0.45f, 1}},
      {"cardiac", {0.7f, 0.12f, 0.15f, 1}},    {"sensory", {0.95f, 0.95f, 0.97f, 1}},
      {"gland", {0.85f, 0.7f, 0.5f, 1}},
  };
  auto it = colours.find(type);
  return it != colours.end() ? it->second : engine::Color(0.8f, 0.8f, 0.8f, 1);
}

std::string SideMarker(int side) { return side < 0 ? kLeftMarker : (side > 0 ? kRightMarker : ""); }
std::string SideWord(int side) { return side < 0 ? "left" : (side > 0 ? "right" : ""); }

// Regions whose parts are split by side (their ids end in a side marker).
bool SidedRegion(const std::string& region) {
  return region == "upperlimb" || region == "lowerlimb" || region == "upperlimbhand" || region == "lowerlimbfoot";
}

struct Structure {
  std::string name;
  StructureShape shape;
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

  std::vector<Structure> all;
  std::set<std::string> names;
  for (auto& shape : velmora::modelgen::BuildBody()) {
    Structure s;
    s.name = shape.baseName + SideMarker(shape.side);
    s.partId = PartType(shape.type) + "_" + shape.region + (SidedRegion(shape.region) ? SideMarker(shape.side) : "");
    s.shape = std::move(shape);
    if (!names.insert(s.name).second) {
      std::fprintf(stderr, "two structures are named %s\n", s.name.c_str());
      return 1;
    }
    all.push_back(std::move(s));
  }
  if (!FindProbes(all)) return 1;

  // One material per type, shared by the parts.
  std::map<std::string, std::shared_ptr<engine::Material>> materials;
  auto materialOf = [&](const std::string& type) {
    auto& material = materials[type];
    if (!material) {
      material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"), type);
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
  manifest["regionKeys"] = {{"default", "body"},
                            {"prefixes", {"upperlimb", "lowerlimb", "trunk", "head"}},
                            {"known", "neck"}};
  manifest["structureTypes"] = nlohmann::ordered_json::array();
  for (const auto& t : kTypes) {
    nlohmann::ordered_json entry = {{"value", t.value}, {"name", t.name}};
    if (t.alias) entry["alias"] = t.alias;
    if (t.accepted) entry["accepted"] = t.accepted;
    manifest["structureTypes"].push_back(entry);
  }
  manifest["parts"] = nlohmann::ordered_json::array();
  manifest["structures"] = nlohmann::ordered_json::array();
  // Content entries: a part's address is its id; labels are "model" (every
  // part), its type and its region. Files are found below the generated
  // folder, the manifest's parent.
  nlohmann::ordered_json catalog = {{"Version", "sample-model"}, {"Entries", nlohmann::ordered_json::array()}};

  for (const auto& [id, members] : parts) {
    engine::GameObject::Template root;
    root.name = id;
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const Structure* s : members) {
      Vector3 centre = s->shape.mesh->GetBounds().center;
      engine::GameObject::Template node;
      node.name = s->name;
      node.localPosition = centre;
      auto filter = std::make_shared<engine::MeshFilter>();
      filter->SetSharedMesh(Centred(*s->shape.mesh, s->name, centre));
      auto renderer = std::make_shared<engine::MeshRenderer>();
      renderer->SetSharedMaterial(materialOf(s->shape.type));
      node.components = {filter, renderer};
      root.children.push_back(std::move(node));
      names.push_back(s->name);
      manifest["structures"].push_back({{"name", s->name},
                                        {"type", s->shape.type},
                                        {"region", s->shape.region},
                                        {"side", SideWord(s->shape.side)},
                                        {"part", id},
                                        {"probe", Point(*s->probe)}});
    }
    const Structure& first = *members.front();
    std::string file = id + ".glb";
    manifest["parts"].push_back({{"id", id},
                                 {"file", "models/" + file},
                                 {"type", PartType(first.shape.type)},
                                 {"region", first.shape.region},
                                 {"side", SidedRegion(first.shape.region) ? SideWord(first.shape.side) : ""},
                                 {"structures", names}});
    catalog["Entries"].push_back({{"Address", id},
                                  {"Labels", {"model", PartType(first.shape.type), first.shape.region}},
                                  {"Type", "prefab"},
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
