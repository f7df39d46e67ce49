#pragma once

#include <string>
#include <vector>

#include "sections/IRemoteImageCache.h"

namespace velmora::sections {

// One row of the catalogue lists: a section or an entry with its numbered
// label, title, progress and picture. Immutable; WithImage makes a copy.
class EntryRow {
 public:
  EntryRow(std::string id, std::string title, std::string subtitle, std::string detail, bool isCompleted,
           std::vector<std::string> imageSources = {}, TexturePtr image = nullptr, float progress = 0.0f,
           bool showProgress = true);

  const std::string& Id() const { return id_; }
  const std::string& Title() const { return title_; }
  const std::string& Subtitle() const { return subtitle_; }
  // Carried with the row; not shown.
  const std::string& Detail() const { return detail_; }
  bool IsCompleted() const { return isCompleted_; }
  // 1 for a completed row, else the given progress clamped to 0..1.
  float Progress() const { return progress_; }
  bool ShowProgress() const { return showProgress_; }
  // Candidate picture addresses, best first.
  const std::vector<std::string>& ImageSources() const { return imageSources_; }
  const TexturePtr& Image() const { return image_; }
  // 100 when completed; otherwise the progress in percent, rounded half to
  // even and kept within 0..99 (an unreadable progress counts as 0).
  int ProgressPercent() const;

  EntryRow WithImage(TexturePtr image) const;

 private:
  std::string id_;
  std::string title_;
  std::string subtitle_;
  std::string detail_;
  bool isCompleted_ = false;
  float progress_ = 0.0f;
  bool showProgress_ = true;
  std::vector<std::string> imageSources_;
  TexturePtr image_;
};

}  // namespace velmora::sections
