#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "sample_backend/routes/RateLimiter.h"

#include "sample_backend/routes/RouteMessages.h"
#include "sample_backend/routes/AccountService.h"

namespace velmora::sample_backend {

// What the file routes keep in the data folder: reports kept, and their
// bytes together (more are refused with 507 and the operator is told); the
// event file's size, at which it becomes events.1.jsonl (replacing the one
// before), so events take at most twice this; what one client may send.
struct FileRouteLimits {
  int maxReports = 1000;
  std::uint64_t maxReportBytes = 256ull * 1024 * 1024;
  std::uint64_t maxEventFileBytes = 64ull * 1024 * 1024;
  RateLimit reportsPerClient{20, 3600};
  RateLimit eventPostsPerClient{600, 3600};
};

// The routes backed by files: the lesson catalogue per language, the lesson
// and media files from the built-in content and the built-in cards' pictures
// (never a file outside their folder, also through a symbolic link); support
// reports and analytics events stored under the data folder, within quotas.
class FileRoutes {
 public:
  using Limits = FileRouteLimits;

  // Reports go to <data>/support, events to <data>/analytics/events.jsonl.
  FileRoutes(std::filesystem::path assetsDir, std::filesystem::path dataDir, AccountService& accounts,
             SecondsClock clock, Limits limits = {}, OperatorLog log = {});

  std::optional<RouteResponse> Route(const RouteRequest& request);

 private:
  RouteResponse Catalog(const RouteRequest& request);
  // A file below <assets>/<folder>, by its path after `prefix`.
  RouteResponse AssetFile(const RouteRequest& request, std::string_view prefix, std::string_view folder);
  RouteResponse SupportReport(const RouteRequest& request, bool requested);
  RouteResponse AnalyticsEvents(const RouteRequest& request);

  // The reports' count and bytes, counted once from the folder at the
  // first report.
  void CountReports();

  std::filesystem::path assetsDir_;
  std::filesystem::path dataDir_;
  AccountService& accounts_;
  SecondsClock clock_;
  Limits limits_;
  OperatorLog log_;
  RateLimiter reportsByClient_;
  RateLimiter eventPostsByClient_;
  std::mutex reportsMutex_;
  bool reportsCounted_ = false;
  int reportCount_ = 0;
  std::uint64_t reportBytes_ = 0;
  std::mutex eventsMutex_;
};

}  // namespace velmora::sample_backend
