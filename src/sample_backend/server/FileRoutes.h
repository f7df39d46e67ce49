#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "sample_backend/routes/RouteMessages.h"
#include "sample_backend/routes/AccountService.h"

namespace velmora::sample_backend {

// The routes backed by files: the lesson catalogue per language and the
// lesson and media files from the built-in content; support reports and
// analytics events stored under the data folder.
class FileRoutes {
 public:
  // Reports go to <data>/support, events to <data>/analytics/events.jsonl.
  FileRoutes(std::filesystem::path assetsDir, std::filesystem::path dataDir, AccountService& accounts,
             SecondsClock clock);

  std::optional<RouteResponse> Route(const RouteRequest& request);

 private:
  RouteResponse Catalog(const RouteRequest& request);
  RouteResponse ContentFile(const RouteRequest& request);
  RouteResponse SupportReport(const RouteRequest& request, bool requested);
  RouteResponse AnalyticsEvents(const RouteRequest& request);

  std::filesystem::path assetsDir_;
  std::filesystem::path dataDir_;
  AccountService& accounts_;
  SecondsClock clock_;
  std::mutex eventsMutex_;
};

}  // namespace velmora::sample_backend
