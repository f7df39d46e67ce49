#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "learning/CatalogEntry.h"

namespace velmora::sections {

// The candidate picture addresses of a catalogue entry's row, best first,
// without blanks and without two that differ only in letter case. The entry
// list and the section panel build them differently (the panel adds built-in
// pictures named after the entry and its content), and they normalise
// picture paths differently; both are kept as they are. Both end with the
// built-in pictures of what the entry is about (a quiz, then the kinds of
// its content), so that a row without a picture of its own still has one.
class EntryPictureSources {
 public:
  static constexpr std::string_view QueryStart = "?v=";
  static constexpr std::string_view QueryContinue = "&v=";
  static constexpr std::string_view AlternativeSeparator = "\\";
  static constexpr std::string_view PathSeparator = "/";
  static constexpr std::string_view PathPrefixA = "Assets/Resources/";
  static constexpr std::string_view PathPrefixB = "Resources/";
  // Built-in pictures of the rows (assets/sections/pictures).
  static constexpr std::string_view ResourcePrefix = "sections/pictures/";
  static constexpr std::string_view NameReplace = "-";
  static constexpr std::string_view NameSubstitute = "_";
  static constexpr std::string_view SuffixA = "_preview";
  static constexpr std::string_view SuffixB = "_icon";
  static constexpr std::string_view RemovedA = "(copy)";
  static constexpr std::string_view RemovedB = "#";

  // The entry list's sources: link, query link, web address, second
  // address, picture path.
  static std::vector<std::string> ForEntryList(const learning::CatalogEntry& entry);
  // The section panel's sources: the entry list's, then built-in pictures
  // named after a first-section entry's id, its content keys and their aliases.
  static std::vector<std::string> ForSectionPanel(const learning::CatalogEntry& entry);

  // Appends a text that is not blank and not yet in the list (ignoring case).
  static void AddUnique(std::vector<std::string>& sources, std::string_view source);
  // Link prefix + trimmed path, with the escaped query value as its parameter.
  static std::string BuildLinkAddress(const std::optional<std::string>& linkPath,
                                      const std::optional<std::string>& queryValue);
  // A web address with the link prefix and no query yet, with the query value.
  static std::string BuildQueryLink(const std::optional<std::string>& webAddress,
                                    const std::optional<std::string>& queryValue);
  // The entry list's picture path: separators unified, quotes and a resource
  // prefix taken off, cut before the last full stop after the first character.
  static std::string NormalizeImagePath(std::string_view path);
  // The section panel's picture path: the same, but only a file-name
  // extension (a full stop in the last path segment) is removed.
  static std::string NormalizePath(std::string_view path);
  // The built-in source of a picture name; empty when nothing is left of it.
  static std::string ResourceSource(std::string_view name);
  // The built-in picture of a kind of content or section: "bone" for
  // "bone_trunk" (the word before the first '_') or for the section "bone".
  static std::string KindPicture(std::string_view contentOrSection);
  // The quiz picture for an entry of the quiz section, then the kind picture
  // of each content id.
  static void AddKindPictures(std::vector<std::string>& sources, const learning::CatalogEntry& entry);
  // The picture aliases of content keys (ignoring case).
  static const std::string* FindAlias(std::string_view key);
};

}  // namespace velmora::sections
