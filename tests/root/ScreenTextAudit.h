#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"

namespace engine::ui {
class VisualElement;
}

namespace velmora::testing {

// What the user can read on the panels right now, and what is wrong with it:
// a raw key, inline markup left as it was written, a text of another
// language, two texts drawn over each other, a text that leaves its parent or
// does not fit its own box.
//
//   auto shown = ScreenTextAudit::VisibleTexts();
//   for (const auto& finding : ScreenTextAudit::Findings(shown, "ru")) ADD_FAILURE() << finding;
class ScreenTextAudit {
 public:
  // One text as drawn: the text (a field's value or placeholder), its box
  // in panel units and where it sits in the tree (names of its ancestors).
  struct ShownText {
    std::string text;
    engine::Rect box;
    // The part of the box inside every box that clips it (a scroll view's
    // viewport): what can meet another text.
    engine::Rect shownBox;
    engine::Rect parentBox;
    bool parentClips = false;
    bool fitsOwnBox = true;
    bool insideWindow = true;
    std::string path;
    const engine::ui::VisualElement* element = nullptr;
  };

  // The built-in texts by language: every dictionary table and the
  // localized content that exists per language (catalogue, stories,
  // structure names).
  struct Vocabulary {
    // Dictionary texts by language code (ru, en, es, tr, de).
    std::map<std::string, std::set<std::string>, std::less<>> dictionaryTexts;
    // Texts of the content that is written in Russian and English only.
    std::map<std::string, std::set<std::string>, std::less<>> contentTexts;
    // Every key of every dictionary and string table.
    std::set<std::string, std::less<>> keys;
  };
  static const Vocabulary& Texts();

  // Every text drawn on any panel: displayed, visible, not fully
  // transparent, not clipped away, not blank.
  static std::vector<ShownText> VisibleTexts();

  // Findings for the texts shown in `language`; empty when all is well.
  static std::vector<std::string> Findings(const std::vector<ShownText>& shown, std::string_view language);

  // What is wrong with the controls shown now (buttons, fields, toggles,
  // sliders and drop-downs that take the pointer): one that cannot be
  // brought wholly into the window and out of every box that clips it,
  // directly or by scrolling the scroll views that hold it; one over which
  // something else takes the pointer; two that overlap; a window button on
  // a card of the screen rather than on its page. Controls behind a
  // layer over the whole window (a dialog's scrim) are not the user's to
  // reach now and are left out. The scroll views are put back as they were.
  static std::vector<std::string> ControlFindings();

  // The single checks, for the audit's own tests.
  static bool LooksLikeKey(std::string_view text);
  static bool HasStructureKey(std::string_view text);
  static bool HasPlaceholder(std::string_view text);
  // A doubled emphasis marker ("**", "__", "~~") left in the text.
  static bool HasRawMarkup(std::string_view text);
};

}  // namespace velmora::testing
