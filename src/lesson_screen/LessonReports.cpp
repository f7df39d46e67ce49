/*
 * Keeps the state of one open item and sends its opened, next, completed and closed reports.
 * Opened sets the item, the start time and both flags, and the other reports measure their seconds
 * from it. The flags are kept even without an analytics service, so the sequence is the same with
 * and without one.
 */
#include "lesson_screen/LessonReports.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Time.h"

namespace velmora {

std::string LessonReports::SectionIdOf(std::string_view id) const {
  std::string section;
  // An entry without a section is reported with an empty section id.
  if (!catalog_ || !catalog_->TryGetSectionIdOfEntry(id, section)) section.clear();
  return section;
}

int LessonReports::SecondsSinceOpened() const {
  if (!openedAt_) return 0;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(engine::Time::UtcNow() - *openedAt_).count();
  // The clock can be set back while the lesson is open; the time then counts as 0.
  return static_cast<int>(std::max<long long>(0, seconds));
}

void LessonReports::Opened(const learning::CatalogEntry& item) {
  if (item.Id.empty()) return;
  if (!itemId_.empty() && !closingReported_ && !engine::text::EqualsIgnoreCase(itemId_, item.Id)) {
    // This must come before the fields below change, as the closing report reads the old item, its
    // start time and its completion flag.
    Closed(kSwitchReason);
  }
  itemId_ = item.Id;
  openedAt_ = engine::Time::UtcNow();
  completionReported_ = false;
  closingReported_ = false;
  // A positive Order is the number; a missing, zero or negative one gives way to Index, with 0 as
  // the floor.
  const int number = item.Order.value_or(0) > 0 ? *item.Order : std::max(0, item.Index);
  if (analytics_) analytics_->ReportLessonOpened(item.Id, SectionIdOf(item.Id), item.Title, number);
}

void LessonReports::Next(std::string_view id, std::string_view nextId) {
  if (nextId.empty() || !analytics_) return;
  analytics_->ReportNextLessonOpened(id, nextId, SectionIdOf(id), SecondsSinceOpened());
}

void LessonReports::Completed(std::string_view id, std::string_view source) {
  if (completionReported_) return;
  completionReported_ = true;
  if (analytics_) analytics_->ReportLessonCompleted(id, SectionIdOf(id), source, SecondsSinceOpened());
}

void LessonReports::Closed(std::string_view reason) {
  if (itemId_.empty() || closingReported_) return;
  closingReported_ = true;
  if (analytics_) {
    analytics_->ReportLessonClosed(itemId_, SectionIdOf(itemId_), SecondsSinceOpened(), completionReported_,
                                   reason.empty() ? kDefaultReason : reason);
  }
}

}  // namespace velmora
