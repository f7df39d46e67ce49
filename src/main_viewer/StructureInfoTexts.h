#pragma once

#include <string>
#include <string_view>

namespace velmora {

class ILocalizationService;
struct StructureRecord;

// The texts the information panel and the label beside a structure show:
// the structure's name and description in the user's language (the record's
// own name when the table has none), its identifier line, the one-line form
// of the description, and the texts shown when nothing is selected.
class StructureInfoTexts {
 public:
  struct Texts {
    std::string name;
    std::string identifier;
    std::string description;
  };

  static Texts ForRecord(const StructureRecord& record, ILocalizationService* localization);
  // The part after the first underscore when one stands before the last
  // character, trimmed, without its side ending (the model's name).
  static std::string IdentifierLine(std::string_view id);
  static std::string OneLineDescription(std::string_view description);
  static std::string NoSelectionTitle(ILocalizationService* localization);
  static std::string NoSelectionHint(ILocalizationService* localization, bool handheld);
  // The viewer table's text of `key`, or `fallback` when it has none (a blank
  // text, or the key itself).
  static std::string LocalizedOr(ILocalizationService* localization, std::string_view key,
                                 std::string_view fallback);
  static bool IsBlankOrKey(const std::string& text, std::string_view key);
};

}  // namespace velmora
