#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/Text.h"
#include "sections/EntryRow.h"
#include "sections/SectionsTexts.h"

namespace engine::ui {
class Button;
class VisualElement;
}  // namespace engine::ui

namespace velmora::sections {

using IdSet = std::unordered_set<std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;

// The row element of the entry list and the section panel: a button holding
// the picture box, the body (header with the numbered label, the saved-record
// marker and the percent, then the title) and the status label.
class EntryRowElement {
 public:
  struct Classes {
    static constexpr std::string_view Row = "entry-row";
    static constexpr std::string_view Completed = "entry-row--completed";
    static constexpr std::string_view Icon = "entry-row__icon";
    static constexpr std::string_view IconWithPicture = "entry-row__icon--picture";
    static constexpr std::string_view Picture = "entry-row__picture";
    static constexpr std::string_view Body = "entry-row__body";
    static constexpr std::string_view Header = "entry-row__header";
    static constexpr std::string_view Label = "entry-row__label";
    static constexpr std::string_view Marker = "entry-row__marker";
    static constexpr std::string_view MarkerActive = "entry-row__marker--active";
    static constexpr std::string_view Percent = "entry-row__percent";
    static constexpr std::string_view PercentStarted = "entry-row__percent--started";
    static constexpr std::string_view PercentComplete = "entry-row__percent--complete";
    static constexpr std::string_view Title = "entry-row__title";
    // The section panel's status label; the entry list has its own class.
    static constexpr std::string_view Status = "entry-row__status";
  };
  struct Texts {
    static constexpr std::string_view CompletedKey = "entries.completed";
    static constexpr std::string_view CompletedFallback = "Completed";
    static constexpr std::string_view NotCompletedKey = "entries.not_completed";
    static constexpr std::string_view NotCompletedFallback = "Not completed";
    static constexpr std::string_view PercentFormat = "{0}%";
    static constexpr std::string_view FullPercent = "100%";
    static constexpr std::string_view MarkerGlyph = "●";
    static constexpr std::string_view MarkerTooltipKey = "entries.marker";
    static constexpr std::string_view MarkerTooltipFallback = "Has a saved record";
  };

  // Builds the row; a click calls onClick with the row's id.
  static std::shared_ptr<engine::ui::Button> Build(const EntryRow& row, std::string_view statusClass,
                                                   const SectionsTexts& texts,
                                                   std::function<void(const std::string&)> onClick);
  static std::string PercentText(int percent);
  // Switches the first record marker of the row element.
  static void SetMarked(engine::ui::VisualElement& row, bool marked);
  // The completion look of a shown row: class, status text, full percent.
  static void SetCompleted(engine::ui::VisualElement& row, bool completed, std::string_view statusClass,
                           const SectionsTexts& texts);
};

}  // namespace velmora::sections
