#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Task.h"

namespace velmora {

// Reports what the user did with a banner.
class IBannerEventApi {
 public:
  virtual ~IBannerEventApi() = default;
  // Sends the event with the signed-in user's token (nothing without one);
  // completes once sent or given up, and never fails.
  virtual engine::Task<void> ReportEventAsync(std::int32_t bannerId, std::string eventName) = 0;
};

}  // namespace velmora
