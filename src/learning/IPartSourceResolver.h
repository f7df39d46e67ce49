#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "learning/PartSource.h"

namespace velmora::learning {

// Finds a model part by name: in the scene, in the template cache, or by
// loading its template (one load per name at a time). A failed load faults.
// Templates are held only while a lesson needs them: ReleaseExcept lets go of
// every template (and what holds it loaded) whose name is not listed,
// ignoring case.
class IPartSourceResolver {
 public:
  virtual ~IPartSourceResolver() = default;
  virtual engine::Task<std::optional<PartSource>> ResolveAsync(std::string name, engine::CancellationToken token) = 0;
  virtual void ReleaseExcept(const std::vector<std::string>& keepNames) = 0;
};

}  // namespace velmora::learning
