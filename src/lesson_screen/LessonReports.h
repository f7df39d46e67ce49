#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/analytics/IAnalyticsService.h"
#include "learning/CatalogEntry.h"
#include "learning/IContentCatalog.h"

namespace velmora {

// The analytics reports of one lesson screen, from an item's opening to its
// closing: the closed report is sent once per opened one, the completed one
// at most once, and opening another item first closes the one before it.
class LessonReports {
 public:
  static constexpr std::string_view kDefaultReason = "closed";
  static constexpr std::string_view kSwitchReason = "switch_item";

  LessonReports(std::shared_ptr<IAnalyticsService> analytics, std::shared_ptr<learning::IContentCatalog> catalog)
      : analytics_(std::move(analytics)), catalog_(std::move(catalog)) {}

  void Opened(const learning::CatalogEntry& item);
  void Next(std::string_view id, std::string_view nextId);
  void Completed(std::string_view id, std::string_view source);
  void Closed(std::string_view reason);
  bool CompletionReported() const { return completionReported_; }

 private:
  std::string SectionIdOf(std::string_view id) const;
  int SecondsSinceOpened() const;

  std::shared_ptr<IAnalyticsService> analytics_;
  std::shared_ptr<learning::IContentCatalog> catalog_;
  std::string itemId_;
  std::optional<std::chrono::system_clock::time_point> openedAt_;
  bool completionReported_ = false;
  bool closingReported_ = false;
};

}  // namespace velmora
