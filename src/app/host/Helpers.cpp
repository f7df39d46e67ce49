/*
 * Compares times with the engine's clock; a time equal to now is not yet past.
 */
#include "app/host/Helpers.h"

#include "engine/core/Time.h"

namespace velmora::helpers {

bool IsInPast(std::chrono::system_clock::time_point utc) { return utc < engine::Time::UtcNow(); }

bool IsMissingOrInPast(const std::optional<std::chrono::system_clock::time_point>& utc) {
  return !utc || IsInPast(*utc);
}

}  // namespace velmora::helpers
