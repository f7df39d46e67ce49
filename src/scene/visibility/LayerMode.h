#pragma once

#include <cstdint>

namespace velmora {

// How an isolation shows the rest of the model: the display mode with this id.
enum class LayerMode : std::int32_t {
  Hidden = 0,
  Transparent = 1,
};

}  // namespace velmora
