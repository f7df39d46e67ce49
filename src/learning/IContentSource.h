#pragma once

#include <string>
#include <string_view>

#include "backend/ApiResult.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "learning/CatalogDocument.h"

namespace velmora::learning {

// Where the remote catalogue comes from: one language's document of a
// catalogue kind. Failures come back as an unsuccessful result; a token
// cancelled before the request is sent ends the task cancelled.
class IContentSource {
 public:
  virtual ~IContentSource() = default;

  virtual engine::Task<ApiResult<CatalogDocument>> GetCatalogAsync(std::string language, std::string kind,
                                                                   engine::CancellationToken token) = 0;
};

}  // namespace velmora::learning
