#pragma once

#include <span>
#include <string>
#include <string_view>

#include "learning/SectionDescriptor.h"
#include "learning/SectionEntry.h"

namespace velmora::learning {

// The built-in sections of the catalogue: six sections (the first three
// primary), each with its fixed, numbered entries, and the text keys of
// their display texts. The content catalogue falls back on it; the screens
// read it when they have no catalogue. Ids compare ordinal and case-sensitive
// unless an operation says otherwise.
class SectionTable {
 public:
  // Entry ids of the first section that the table does not list start so.
  static constexpr std::string_view kFirstSectionEntryPrefix = "basics-";

  static std::span<const SectionDescriptor> AllSections();
  static std::span<const SectionDescriptor> GetPrimarySections();
  // The first section's id, the default of every section screen.
  static const std::string& DefaultSectionId();
  // The primary section of the id, else the first section.
  static const SectionDescriptor& FindSectionEntries(std::string_view sectionId);
  // The section of the id ignoring case, if it is a built-in one.
  static const SectionDescriptor* TryGetBuiltInSection(std::string_view sectionId);
  // The section's entries; the first section's for any other id.
  static std::span<const SectionEntry> GetEntriesOfSection(std::string_view sectionId);
  // The section holding the entry id (ignoring case), else the first section
  // for ids with the first-section prefix; false and empty otherwise.
  static bool GetSectionDescriptors(std::string_view entryId, std::string& sectionId);
  // The label key of the section; the first section's for any other id.
  static std::string GetSectionEntryTitleKey(std::string_view sectionId);
  // The title key of the section; the first section's for any other id.
  static std::string GetSectionEntryIconKey(std::string_view sectionId);
  // The text key of the entry; empty for any other id.
  static std::string GetSectionEntryKey(std::string_view entryId);
};

}  // namespace velmora::learning
