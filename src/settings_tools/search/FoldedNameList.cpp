#include "settings_tools/search/FoldedNameList.h"

#include "settings_tools/search/SearchRules.h"

namespace velmora {

void FoldedNameList::Add(std::string_view name) {
  starts_.push_back(folded_.size());
  folded_ += search_rules::FoldedText(name);
  folded_ += '\0';
}

std::string FoldedNameList::Fold(std::string_view query) { return search_rules::FoldedText(query); }

}  // namespace velmora
