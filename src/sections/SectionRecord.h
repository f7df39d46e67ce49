#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sections/EntryRow.h"

namespace velmora::sections {

// What one load of the section panel shows.
struct SectionRecord {
  std::string SectionId;
  std::string Caption;
  std::string Title;
  std::string FooterText;
  // Empty when there is no continue entry.
  std::string ContinueText;
  std::optional<EntryRow> ContinueRow;
  // The section's position among the catalogue's sections, and their number.
  int Index = 0;
  int Count = 0;
  std::vector<EntryRow> Rows;
};

// Which entry the continue card points at: 0 none, 1 resume, 2 next, 3 start.
struct ContinueChoice {
  std::optional<EntryRow> Row;
  int Kind = 0;
};

}  // namespace velmora::sections
