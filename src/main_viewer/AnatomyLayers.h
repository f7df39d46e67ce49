#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/structure/StructureType.h"

namespace engine {
class GameObject;
}

namespace velmora {

// The eleven anatomical layers of the main viewer's side panel. A layer is
// the set of structures whose type falls in its type set; its content
// packages are the type tokens of the content ids that hold them.
enum class AnatomyLayer : int {
  Skin = 0,
  Fascia = 1,
  Veins = 2,
  Arteries = 3,
  Nerves = 4,
  Cartilage = 5,
  Organs = 6,
  Groups = 7,
  Lymph = 8,
  Muscles = 9,
  Skeleton = 10,
};

inline constexpr std::size_t kAnatomyLayerCount = 11;

// One value per layer, indexed by the layer's number.
template <class T>
using PerLayer = std::array<T, kAnatomyLayerCount>;

// The layer table.
class AnatomyLayers {
 public:
  // Every layer in number order (every loop over layers runs in it).
  static const std::array<AnatomyLayer, kAnatomyLayerCount>& All();
  static std::size_t IndexOf(AnatomyLayer layer) { return static_cast<std::size_t>(layer); }
  // The short name used in log lines.
  static std::string_view NameOf(AnatomyLayer layer);
  static const std::vector<StructureType>& TypesOf(AnatomyLayer layer);
  static const std::vector<std::string>& PackageKeysFor(AnatomyLayer layer);
  // Whether any piece of the structure's type text (split at commas,
  // trimmed, lower-cased) names a type of the layer. False for a missing
  // object and for objects without a structure record.
  static bool BelongsToLayer(const engine::GameObject* object, AnatomyLayer layer);
  // Every layer the structure belongs to, one bit per layer (1 << IndexOf),
  // from one reading of its type text; 0 where BelongsToLayer is false for all.
  static std::uint32_t LayersOf(const engine::GameObject* object);
  static constexpr std::uint32_t BitOf(AnatomyLayer layer) { return std::uint32_t{1} << static_cast<unsigned>(layer); }
};

}  // namespace velmora
