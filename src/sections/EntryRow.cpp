/*
 * Normalises a row's progress on construction and turns it into a whole percentage for display.
 */
#include "sections/EntryRow.h"

#include <algorithm>
#include <cmath>

namespace velmora::sections {

// NaN is passed through unclamped so that ProgressPercent can recognise it and return 0.
EntryRow::EntryRow(std::string id, std::string title, std::string subtitle, std::string detail, bool isCompleted,
                   std::vector<std::string> imageSources, TexturePtr image, float progress, bool showProgress)
    : id_(std::move(id)),
      title_(std::move(title)),
      subtitle_(std::move(subtitle)),
      detail_(std::move(detail)),
      isCompleted_(isCompleted),
      progress_(isCompleted ? 1.0f : (std::isnan(progress) ? progress : std::clamp(progress, 0.0f, 1.0f))),
      showProgress_(showProgress),
      imageSources_(std::move(imageSources)),
      image_(std::move(image)) {}

int EntryRow::ProgressPercent() const {
  if (isCompleted_) return 100;
  if (std::isnan(progress_)) return 0;
  const double percent = std::nearbyint(static_cast<double>(progress_) * 100.0);
  // The cap reserves 100 for completed rows: a progress of 0.996 rounds to 100 but is shown as 99.
  return std::clamp(static_cast<int>(percent), 0, 99);
}

EntryRow EntryRow::WithImage(TexturePtr image) const {
  EntryRow copy = *this;
  copy.image_ = std::move(image);
  return copy;
}

}  // namespace velmora::sections
