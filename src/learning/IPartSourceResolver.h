#pragma once

#include <optional>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "learning/PartSource.h"

namespace velmora::learning {

// Finds a model part by name: in the scene, in the template cache, or by
// loading its template (one load per name at a time). A failed load faults.
class IPartSourceResolver {
 public:
  virtual ~IPartSourceResolver() = default;
  virtual engine::Task<std::optional<PartSource>> ResolveAsync(std::string name, engine::CancellationToken token) = 0;
};

}  // namespace velmora::learning
