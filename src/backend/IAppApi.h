#pragma once

#include <memory>

#include "app/config/AppConfig.h"
#include "app/config/ConfigRequest.h"
#include "backend/ApiResult.h"
#include "backend/BackendRecords.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"

namespace velmora {

// The backend's application-wide operations: the remote configuration,
// fetched at start-up, and the message endpoint events are reported to.
// Both wait at most 3 s; a cancelled token cancels the task.
class IAppApi {
 public:
  virtual ~IAppApi() = default;

  virtual engine::Task<ApiResult<AppConfig>> GetRemoteConfigAsync(ConfigRequest request,
                                                                  engine::CancellationToken token = {}) = 0;
  // Completes the message's blank fields in place before sending it.
  virtual engine::Task<ApiResult<ApiMessageResponse>> SendMessageAsync(std::shared_ptr<AppMessage> message,
                                                                       engine::CancellationToken token = {}) = 0;
};

}  // namespace velmora
