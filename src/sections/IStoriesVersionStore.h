#pragma once

#include <cstdint>

#include "engine/core/Task.h"

namespace velmora::sections {

// Keeps the application version at which the signed-in user finished the
// stories with the user's profile on the backend (the account service does
// it). False without a session or on a failure, which it logs.
class IStoriesVersionStore {
 public:
  virtual ~IStoriesVersionStore() = default;
  virtual engine::Task<bool> SaveStoriesVersionAsync(std::int32_t version) = 0;
};

}  // namespace velmora::sections
