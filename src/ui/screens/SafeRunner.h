#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/logging/ILogService.h"
#include "engine/core/Task.h"

namespace velmora {

// Runs an asynchronous operation so that no failure escapes: a cancellation
// ends it quietly, any other failure is logged once at error level as
// "<owner>.<operation> failed: <exception type>: <message>". The returned
// task always completes successfully; callers may leave it unawaited.
namespace SafeRunner {

engine::Task<void> RunSafeAsync(std::function<engine::Task<void>()> operation, std::string ownerName,
                                std::string operationName, std::shared_ptr<ILogService> log);

}  // namespace SafeRunner

}  // namespace velmora
