#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gallery/GalleryEntry.h"

namespace velmora {

// The outcome of one gallery catalogue load; immutable.
class GalleryCatalogResult {
 public:
  GalleryCatalogResult(std::string sourceName, std::string rootFolder, std::string title,
                       std::vector<GalleryEntry> entries, std::string statusText);

  const std::string& SourceName() const { return sourceName_; }
  // The folder ImagePath values are relative to; empty for the content source.
  const std::string& RootFolder() const { return rootFolder_; }
  const std::string& Title() const { return title_; }
  // Cleaned (no blank paths) and ordered by Index.
  const std::vector<GalleryEntry>& Entries() const { return entries_; }
  // One line for the user: the entry count, or why there are none.
  const std::string& StatusText() const { return statusText_; }

  bool HasEntries() const { return !entries_.empty(); }
  // RootFolder joined with the entry's path in the platform's separators;
  // empty for a blank path.
  std::string ResolveFilePath(const GalleryEntry* entry) const;

 private:
  std::string sourceName_;
  std::string rootFolder_;
  std::string title_;
  std::vector<GalleryEntry> entries_;
  std::string statusText_;
};

using GalleryCatalogResultPtr = std::shared_ptr<const GalleryCatalogResult>;

}  // namespace velmora
