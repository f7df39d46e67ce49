#pragma once

#include <optional>

#include "backend/BackendRecords.h"
#include "engine/core/Task.h"

namespace velmora {

// The banner service's current banner, after the show-once rule.
class IBannerApi {
 public:
  virtual ~IBannerApi() = default;
  // None when there is no banner to show; never fails.
  virtual engine::Task<std::optional<BannerResponse>> FetchBannerAsync() = 0;
};

}  // namespace velmora
