#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "gallery/GalleryCatalogResult.h"
#include "gallery/GalleryEntry.h"

namespace velmora {

// The two text forms of the gallery catalogue, their common clean-up and the
// fixed texts of the results.
//
//  - document form: {"entries": [ {record}, ... ], ...}; a missing or
//    non-array "entries" member is a catalogue without entries;
//  - lines form: one record object per line (CR, LF or both separate them,
//    blank lines are skipped); one broken line breaks the whole text.
//
// Both parsers throw engine::json::JsonParseError for malformed text.
class GalleryCatalogText {
 public:
  static constexpr std::string_view kEntriesMember = "entries";

  static constexpr std::string_view kContentSourceName = "content";
  static constexpr std::string_view kFolderSourceName = "folder";
  static constexpr std::string_view kDefaultTitle = "Anatomy gallery";
  static constexpr std::string_view kEntryCountFormat = "{0} images";
  static constexpr std::string_view kNoEntriesText = "The gallery has no images.";
  static constexpr std::string_view kDownloadFailedText = "The gallery could not be downloaded.";
  static constexpr std::string_view kCatalogMissingText = "The gallery catalogue was not found.";
  static constexpr std::string_view kParseFailedText = "The gallery catalogue could not be read.";
  static constexpr std::string_view kFolderMissingText = "No gallery folder was found.";

  static std::vector<GalleryEntry> ParseDocument(std::string_view text);
  static std::vector<GalleryEntry> ParseLines(std::string_view text);
  // The lines form read line by line from a stream.
  static std::vector<GalleryEntry> ParseLines(std::istream& lines);
  // Drops blank image paths and orders by Index, keeping text order for ties.
  static void CleanUp(std::vector<GalleryEntry>& entries);

  // A result built from a parsed catalogue (status: the entry count or the
  // no-entries text).
  static GalleryCatalogResultPtr Parsed(std::string_view source, std::string root, std::string_view title,
                                        std::vector<GalleryEntry> entries);
  // A result without a catalogue: default title, no entries, the status.
  static GalleryCatalogResultPtr Failed(std::string_view source, std::string_view status);
  // The trimmed title, or the default title when blank.
  static std::string TitleOrDefault(std::string_view text);
};

}  // namespace velmora
