/*
 * Keeps a weak reference to the registered log service behind a mutex and hands out a strong one.
 */
#include "app/logging/AppLog.h"

#include <mutex>

#include "app/logging/ConsoleLogService.h"

namespace velmora {

namespace {

struct Shared {
  std::mutex mutex;
  std::weak_ptr<ILogService> log;
};

Shared& TheShared() {
  static Shared shared;
  return shared;
}

}  // namespace

void AppLog::Use(const std::shared_ptr<ILogService>& log) {
  auto& shared = TheShared();
  std::lock_guard lock(shared.mutex);
  shared.log = log;
}

std::shared_ptr<ILogService> AppLog::Current() {
  auto& shared = TheShared();
  {
    std::lock_guard lock(shared.mutex);
    if (auto log = shared.log.lock()) return log;
  }
  // The fallback is not stored, so a service registered later is found by the next call.
  return std::make_shared<ConsoleLogService>();
}

}  // namespace velmora
