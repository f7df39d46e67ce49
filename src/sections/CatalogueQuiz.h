#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "learning/CatalogEntry.h"
#include "learning/IStructureGroupResolver.h"
#include "ui/screens/ScreenArgs.h"

namespace velmora::sections {

// A catalogue entry of the quiz section opens as a quiz, not as a lesson:
// the loading screen loads the entry's content as the scene and then opens
// the quiz screen over the structures the entry names.
class CatalogueQuiz {
 public:
  // The most structures one catalogue quiz asks.
  static constexpr std::size_t QuestionLimit = 10;

  // Whether the entry is a quiz (it belongs to the quiz section).
  static bool IsQuiz(const learning::CatalogEntry& entry);
  // The structures the entry names: its text's link targets, then its extra
  // items, groups expanded (without a resolver they stay as written), each
  // once ignoring case, at most QuestionLimit.
  static std::vector<std::string> QuestionNames(const learning::CatalogEntry& entry,
                                                learning::IStructureGroupResolver* groups);
  // The loading screen's arguments: the content ids joined as the scene's
  // selection, the quiz start (the named structures as question ids, the
  // naming language, the entry's title) riding along.
  static ScreenArgs LoadingArgs(const learning::CatalogEntry& entry, const std::vector<std::string>& names,
                                const std::string& language);
};

}  // namespace velmora::sections
