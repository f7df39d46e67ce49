/*
 * Maps structure types to the viewer's anatomy layers through one fixed table, which also gives
 * each layer its name and package keys. An object's layers come from its structure record: the
 * type text is split at commas, each piece is parsed, and the layers listing that type are joined
 * into a bit mask. The table is built on first use and never changes, so the references handed out
 * stay valid while the program runs.
 */
#include "main_viewer/AnatomyLayers.h"

#include <algorithm>

#include "app/structure/StructureTypeNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "scene/structures/StructureInfoComponent.h"

namespace velmora {

namespace {

using T = StructureType;

// Only the types decide which layer an object falls in. The package keys are a separate list and
// need not match them: nerves has ten types but one key.
struct LayerRow {
  std::string_view name;
  std::vector<StructureType> types;
  std::vector<std::string> packages;
};

// Rows are picked by layer index, so their order must follow that index; a swapped row would give
// a layer another's name, types and packages.
const PerLayer<LayerRow>& Table() {
  static const PerLayer<LayerRow> table = {{
      {"skin", {T::Skin}, {"skin"}},
      {"fascia", {T::Fascia}, {"fascia"}},
      {"veins", {T::Vein}, {"vein"}},
      {"arteries", {T::Artery}, {"artery"}},
      {"nerves",
       {T::Nerve, T::Plexus, T::Ganglion, T::Brain, T::SpinalCord, T::CranialNerve, T::NerveRoot, T::Nucleus, T::Tract,
        T::Meninges},
       {"nerveroot"}},
      {"cartilage", {T::Cartilage}, {"cartilage"}},
      {"organs", {T::Organ, T::Gland}, {"organ"}},
      {"groups", {T::System, T::Group, T::Region, T::Section}, {"system", "group", "region"}},
      {"lymph", {T::Lymph}, {"lymph"}},
      {"muscles", {T::Muscle}, {"muscle"}},
      {"skeleton", {T::Bone, T::Ligament}, {"bone", "ligament"}},
  }};
  return table;
}

}  // namespace

const std::array<AnatomyLayer, kAnatomyLayerCount>& AnatomyLayers::All() {
  static const std::array<AnatomyLayer, kAnatomyLayerCount> all = [] {
    std::array<AnatomyLayer, kAnatomyLayerCount> layers{};
    // The cast needs the enumerators to run from 0 without gaps.
    for (std::size_t i = 0; i < kAnatomyLayerCount; ++i) layers[i] = static_cast<AnatomyLayer>(i);
    return layers;
  }();
  return all;
}

std::string_view AnatomyLayers::NameOf(AnatomyLayer layer) { return Table()[IndexOf(layer)].name; }

const std::vector<StructureType>& AnatomyLayers::TypesOf(AnatomyLayer layer) { return Table()[IndexOf(layer)].types; }

const std::vector<std::string>& AnatomyLayers::PackageKeysFor(AnatomyLayer layer) {
  return Table()[IndexOf(layer)].packages;
}

// Parses the type text anew on each call; to test several layers of one object, call LayersOf once
// and check its bits.
bool AnatomyLayers::BelongsToLayer(const engine::GameObject* object, AnatomyLayer layer) {
  return (LayersOf(object) & BitOf(layer)) != 0;
}

std::uint32_t AnatomyLayers::LayersOf(const engine::GameObject* object) {
  auto record = StructureInfoComponent::RecordOf(object);
  if (!record || engine::text::IsBlank(record->Type)) return 0;
  std::uint32_t layers = 0;
  for (const auto& piece : engine::text::Split(record->Type, ',')) {
    StructureType type = StructureType::None;
    // An unknown piece is skipped, so the others still count. Pieces that parse as Bone and Muscle
    // set the skeleton and muscles bits; a repeated type changes nothing.
    if (!StructureTypeNames::TryParseStructureType(StructureTypeNames::TrimLower(piece), type)) continue;
    for (auto layer : All()) {
      const auto& types = TypesOf(layer);
      if (std::find(types.begin(), types.end(), type) != types.end()) layers |= BitOf(layer);
    }
  }
  return layers;
}

}  // namespace velmora
