#pragma once

#include <string>
#include <string_view>

namespace velmora {

class ILocalizationService;

// The name a structure is shown under wherever the user reads it (search
// results, quiz titles, the information panel): its localized name, which
// names the side of a sided structure ("Humerus (left)"), never its key
// ("Humerus.lt"). A structure the name tables do not know shows the given
// fallback name, or its key without the side ending, followed by the
// localized side.
//
//   row.text = StructureDisplayName::Of("Biceps brachii.rt", localization);  // "Biceps brachii (right)"
class StructureDisplayName {
 public:
  static constexpr std::string_view kLeftKey = "structure.side.left";
  static constexpr std::string_view kRightKey = "structure.side.right";

  // How lists of structures are joined (a quiz's title names its structures).
  static constexpr std::string_view kListSeparator = ", ";

  static std::string Of(std::string_view key, ILocalizationService* localization, std::string_view fallbackName = {});
  // The model's own name and the localized side, never a translated name
  // ("Humerus.lt" -> "Humerus (left)"): what the quiz asks in model names.
  static std::string OfModel(std::string_view key, ILocalizationService* localization);
  // The key without its side ending: the name the model gives the structure
  // ("Humerus.lt" -> "Humerus").
  static std::string ModelName(std::string_view key);
  // Each part of a list joined by kListSeparator shown by its display name;
  // parts that are no structure stay as they are.
  static std::string OfList(std::string_view joined, ILocalizationService* localization);
};

}  // namespace velmora
