/*
 * Translates between layer names and numbers through one table of 32 names, shared by the whole
 * process and created on first use. Each lookup or rename holds the table's mutex, so GetMask,
 * which locks once per name, can see a rename between two names.
 */
#include "engine/scene/LayerMask.h"

#include <array>
#include <mutex>

namespace engine {

namespace {

struct LayerNames {
  std::mutex lock;
  std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

LayerNames& Names() {
  static LayerNames names;
  return names;
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  int mask = 0;
  for (auto name : layerNames) {
    int layer = NameToLayer(name);
    // "Water" and "UI" give 1 << 4 | 1 << 5 = 48.
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
  // Unnamed slots hold "", so without this an empty name would match layer 3.
  if (layerName.empty()) return -1;
  auto& names = Names();
  std::lock_guard guard(names.lock);
  // If two layers share a name, the lowest number wins.
  for (int i = 0; i < 32; ++i) {
    if (names.names[static_cast<std::size_t>(i)] == layerName) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  auto& names = Names();
  std::lock_guard guard(names.lock);
  return names.names[static_cast<std::size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 8 || layer >= 32) return false;
  auto& names = Names();
  std::lock_guard guard(names.lock);
  names.names[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

}  // namespace engine
