#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers and masks of them (bit n for layer n). The engine
// names layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4
// "Water" and 5 "UI"; layers 8 to 31 are the application's to name with
// SetLayerName. Names compare exactly.
struct LayerMask {
  int value = 0;

  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;

  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> layerNames);
  // The layer of a name, or -1.
  static int NameToLayer(std::string_view layerName);
  // The name of a layer ("" for an unnamed or invalid one).
  static std::string LayerToName(int layer);
  // Names an application layer (8..31); answers whether it did.
  static bool SetLayerName(int layer, std::string name);

  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
};

}  // namespace engine
