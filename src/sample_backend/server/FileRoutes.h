#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "sample_backend/routes/RouteMessages.h"
#include "sample_backend/routes/AccountService.h"

namespace velmora::sample_backend {

// The routes backed by files: the lesson catalogue per language, the lesson
// and media files from the built-in content and the built-in cards' pictures;
// support reports and analytics events stored under the data folder.
class FileRoutes {
 public:
  // Reports go to <data>/support, events to <data>/analytics/events.jsonl.
  FileRoutes(std::filesystem::path assetsDir, std::filesystem::path dataDir, AccountService& accounts,
             SecondsClock clock);

  std::optional<RouteResponse> Route(const RouteRequest& request);

 private:
  RouteResponse Catalog(const RouteRequest& request);
  // A file below <assets>/<folder>, by its path after `prefix`.
  RouteResponse AssetFile(const RouteRequest& request, std::string_view prefix, std::string_view folder);
  RouteResponse SupportReport(const RouteRequest& request, bool requested);
  RouteResponse AnalyticsEvents(const RouteRequest& request);

  std::filesystem::path assetsDir_;
  std::filesystem::path dataDir_;
  AccountService& accounts_;
  SecondsClock clock_;
  std::mutex eventsMutex_;
};

}  // namespace velmora::sample_backend
