#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Text.h"
#include "learning/ItemRecord.h"
#include "lesson_screen/LessonTextRules.h"

namespace velmora {

// A link's place in a label's plain text (UTF-16 units).
struct AnchorRange {
  int start = 0;
  int length = 0;
};
using AnchorMap = std::map<std::string, AnchorRange, engine::text::IgnoreCaseLess>;

// One line of lesson text to the engine's rich text: inline markup becomes
// tags, structure links become coloured links whose ids name the structure
// (visited links in their own colour), each link of a label gets an anchor id
// of its own that notes can refer to, and the fragments the item's notes point
// at are marked. The visited links and the long-name table live while one item
// is shown (Reset empties them).
class LessonInlineMarkup {
 public:
  using Colours = LessonTextRules::LinkColours;

  void Reset();

  std::string FormatInlineText(std::string_view text, const Colours& colours);
  static std::string ApplyInlineMarkup(std::string_view text);
  std::string FormatDefinitionText(std::string_view text, const Colours& colours);
  // The link id of a structure: its normalised name, or a hashed id for a
  // name longer than 100 characters (remembered for ResolveNameLinkId).
  std::string GetNameLinkId(std::string_view target);
  std::string ResolveNameLinkId(std::string_view id) const;
  // Gives every link of the label an anchor id unique to (text mode, label,
  // occurrence, structure) that still resolves to the structure's name.
  std::string AnchorStructureLinks(std::string_view rich, int labelIndex, std::string_view modeName,
                                   AnchorMap& anchors);
  // Marks the fragments of the notes (of this mode) that lie in the line.
  std::string ApplyNoteMarks(std::string_view rich, std::string_view plain, std::string_view modeName,
                             bool& marked);

  // UTF-16 range of the phrase in text; white-space runs match any run.
  static bool FindPhrase(std::string_view text, std::string_view phrase, int& start, int& length);
  static std::string MarkPlainRange(std::string_view rich, int start, int length, std::string_view linkId,
                                    std::string_view markColour, std::string_view textColour, bool& insideLink,
                                    bool& done);
  static std::string ShortNameHash(std::string_view text);
  static std::string NormalizeNameKey(std::string_view name);
  static std::string EscapeLinkId(std::string_view id);
  static std::string UnescapeLinkId(std::string_view id);
  // A note link's note id (either prefix); false for anything else.
  static bool TryParseNoteLinkId(std::string_view linkId, std::string& noteId);

  bool IsVisited(std::string_view id) const { return visited_.find(id) != visited_.end(); }
  void MarkVisited(std::string_view id) { visited_.insert(std::string(id)); }

  // Notes to mark; the marked ids are forgotten at every rebuild.
  std::vector<learning::ItemRecord> notes;
  bool notesEnabled = false;
  std::set<std::string, engine::text::IgnoreCaseLess> markedNoteIds;

 private:
  void AppendNameLink(std::string& out, std::string_view shown, std::string_view target, const Colours& colours);

  std::unordered_set<std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual> visited_;
  std::unordered_map<std::string, std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual> longNames_;
};

}  // namespace velmora
