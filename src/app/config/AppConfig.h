#pragma once

#include "engine/core/Json.h"

namespace velmora {

// The application configuration the backend serves, as the JSON object it
// sent; the host's configuration service reads its values by name.
struct AppConfig {
  engine::json::Json Document = engine::json::Json::object();
};

}  // namespace velmora
