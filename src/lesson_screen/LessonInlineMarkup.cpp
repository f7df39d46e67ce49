/*
 * Converts lesson lines to rich text and then rewrites that rich text to add anchors and note
 * marks. FormatInlineText and FormatDefinitionText build the tags and record link names in
 * longNames_; AnchorStructureLinks reads these names back and adds its anchor ids to the same
 * table, so ids resolve only until Reset. ApplyNoteMarks locates note fragments in the plain text
 * and lets MarkPlainRange place them in the rich text. Plain-text positions are UTF-16 units,
 * while offsets into the strings themselves are bytes, and the code converts between the two.
 */
#include "lesson_screen/LessonInlineMarkup.h"

#include <algorithm>

#include "learning/MarkdownRichTextConverter.h"
#include "lesson_screen/LessonNotes.h"
#include "lesson_screen/LessonTextBlocks.h"

namespace velmora {

namespace text = engine::text;
using R = LessonTextRules;

namespace {

const LessonTextRules& Rules() { return LessonTextRules::Get(); }

std::string LinesToSpaces(std::string_view value) {
  std::string out(value);
  std::replace(out.begin(), out.end(), '\n', ' ');
  std::replace(out.begin(), out.end(), '\r', ' ');
  return out;
}

// The number is the link's index in the caller's list, so the second link held out gets 1.
std::string Placeholder(std::size_t index) {
  return std::string(R::kPlaceholderOpen) + std::to_string(index) + std::string(R::kPlaceholderClose);
}

// Replaces each match by its first group between the two tags, so the rule must capture the inner
// text as group 1; whatever else it matched is dropped.
std::string Wrap(const LessonRegex& rule, std::string_view value, std::string_view open, std::string_view close) {
  return rule.Replace(value, [&](const LessonRegex::Match& m) {
    return std::string(open) + m.Group(1) + std::string(close);
  });
}

struct NoteStyle {
  std::string_view prefix;
  std::string_view mark;
  std::string_view text;
  std::string_view glyph;
};
constexpr NoteStyle kUserNoteStyle{R::kUserNoteLinkPrefix, "#FDE68AB3", "#1F2937", "\u270E"};
constexpr NoteStyle kReviewStyle{R::kRecordLinkPrefix, "#BFDBFEB3", "#1E3A8A", "\u25CF"};

// A code point above 0xFFFF takes a surrogate pair in UTF-16, hence 2 units.
std::size_t Utf16Units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

}  // namespace

// Empties only the two private tables; notes and markedNoteIds keep their contents.
void LessonInlineMarkup::Reset() {
  visited_.clear();
  longNames_.clear();
}

std::string LessonInlineMarkup::ApplyInlineMarkup(std::string_view value) {
  if (text::IsBlank(value)) return {};
  std::string out = LinesToSpaces(value);
  if (out.find_first_of("&<>") != std::string::npos) {
    // The ampersand must be replaced first, or the "&lt;" made for "<" would turn into "&amp;lt;".
    // Escaping comes before the rules below, so the tags they add stay live.
    out = text::Replace(out, "&", "&amp;");
    out = text::Replace(out, "<", "&lt;");
    out = text::Replace(out, ">", "&gt;");
  }
  const auto& rules = Rules();
  // Bold runs before the star italic, which then sees bold markers already turned into tags.
  out = Wrap(rules.bold, out, R::kBoldOpen, R::kBoldClose);
  out = Wrap(rules.italicStar, out, R::kItalicOpen, R::kItalicClose);
  out = Wrap(rules.italicUnderscore, out, R::kItalicOpen, R::kItalicClose);
  out = Wrap(rules.strike, out, R::kStrikeOpen, R::kStrikeClose);
  out = Wrap(rules.underline, out, R::kUnderlineOpen, R::kUnderlineClose);
  return out;
}

// Takes the structure links out before the inline rules run and puts them back afterwards.
// Otherwise the escaping would destroy their tags, and the rules could match characters inside
// link ids.
std::string LessonInlineMarkup::FormatInlineText(std::string_view value, const Colours& colours) {
  if (text::IsBlank(value)) return {};
  const std::string line = text::Trim(LinesToSpaces(value));
  std::vector<std::string> links;
  const std::string held = Rules().structureLink.Replace(line, [&](const LessonRegex::Match& m) {
    std::string markup;
    AppendNameLink(markup, m.Group(1), m.Group(2), colours);
    links.push_back(std::move(markup));
    return Placeholder(links.size() - 1);
  });
  const std::string marked = ApplyInlineMarkup(held);
  if (links.empty()) return text::Trim(marked);
  // Each placeholder back to its link markup, in one pass.
  std::string out;
  out.reserve(marked.size() + links.size() * 32);
  std::size_t pos = 0;
  while (pos < marked.size()) {
    const auto open = marked.find(R::kPlaceholderOpen, pos);
    const auto close = open == std::string::npos ? open : marked.find(R::kPlaceholderClose, open);
    if (close == std::string::npos) break;
    out.append(marked, pos, open - pos);
    const auto number = std::string_view(marked).substr(open + R::kPlaceholderOpen.size(),
                                                         close - open - R::kPlaceholderOpen.size());
    // An index equal to links.size() means "no such link". Accepting at most nine digits keeps
    // std::stoul from overflowing, and text that merely looks like a placeholder is copied
    // unchanged.
    std::size_t index = links.size();
    if (!number.empty() && number.size() < 10 &&
        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      index = std::stoul(std::string(number));
    }
    if (index < links.size()) {
      out += links[index];
    } else {
      out.append(marked, open, close + R::kPlaceholderClose.size() - open);
    }
    // Continues behind the placeholder in marked, so inserted link markup is never searched for
    // placeholders itself.
    pos = close + R::kPlaceholderClose.size();
  }
  out.append(marked, pos);
  return text::Trim(out);
}

void LessonInlineMarkup::AppendNameLink(std::string& out, std::string_view shownText, std::string_view target,
                                        const Colours& colours) {
  std::string shown = text::IsBlank(shownText) ? std::string() : text::Trim(shownText);
  // A name wrapped in single stars, such as "*arm*", loses them, since the link has its own colour
  // style. The length test leaves something between the stars, and bold markers at either end are
  // left to ApplyInlineMarkup.
  if (text::Utf16Length(shown) > 2 && shown.front() == '*' && shown.back() == '*' &&
      !text::StartsWith(shown, R::kBoldMarker) && !text::EndsWith(shown, R::kBoldMarker)) {
    shown = text::Trim(std::string_view(shown).substr(1, shown.size() - 2));
  }
  shown = ApplyInlineMarkup(shown);
  const std::string id = GetNameLinkId(target);
  // The lookup uses the unescaped id; escaping applies only to the copy written into the tag.
  const bool visited = IsVisited(id);
  out += R::kRichLinkOpen;
  out += EscapeLinkId(id);
  out += R::kRichLinkToColour;
  out += visited ? colours.visited : colours.normal;
  out += R::kTagEnd;
  out += shown;
  out += R::kRichColourClose;
}

// Gives spellings of a name that differ in line breaks or in spaces around commas one key: "a , b"
// and "a,b" both become "a,b". A blank name comes back unchanged.
std::string LessonInlineMarkup::NormalizeNameKey(std::string_view name) {
  if (text::IsBlank(name)) return std::string(name);
  std::string out = text::Trim(text::Replace(text::Replace(name, "\r", ""), "\n", ""));
  if (out.find(',') == std::string::npos) return out;
  return text::Join(text::Split(out, ',', text::SplitTrim), ",");
}

std::string LessonInlineMarkup::ShortNameHash(std::string_view value) {
  return learning::MarkdownRichTextConverter::ComputeShortHash(value);
}

std::string LessonInlineMarkup::GetNameLinkId(std::string_view target) {
  if (text::IsBlank(target)) return std::string(target);
  const std::string name = NormalizeNameKey(target);
  std::string id = text::Utf16Length(name) > R::kMaxPlainLinkId
                       ? std::string(R::kHashedLinkPrefix) + ShortNameHash(name)
                       : name;
  // Keeps the first name stored for an id. The table ignores case, so after "Upper arm" a link to
  // "upper arm" also resolves to "Upper arm".
  longNames_.try_emplace(id, name);
  return id;
}

std::string LessonInlineMarkup::ResolveNameLinkId(std::string_view id) const {
  if (text::IsBlank(id)) return std::string(id);
  auto found = longNames_.find(id);
  // An id that was never recorded stands for itself.
  return found == longNames_.end() ? std::string(id) : found->second;
}

// A quote inside the id would end the tag's attribute early, so it is swapped for a substitute
// that UnescapeLinkId turns back.
std::string LessonInlineMarkup::EscapeLinkId(std::string_view id) {
  return text::Replace(id, R::kAttributeQuote, R::kQuoteSubstitute);
}
std::string LessonInlineMarkup::UnescapeLinkId(std::string_view id) {
  return text::Replace(id, R::kQuoteSubstitute, R::kAttributeQuote);
}

std::string LessonInlineMarkup::FormatDefinitionText(std::string_view value, const Colours& colours) {
  std::string line = text::TrimStart(text::Trim(LinesToSpaces(value)), "* ");
  if (text::IsBlank(line)) return {};
  std::size_t split = std::string::npos;
  // The dashes are tried in this order, not by position: an em dash anywhere after the first byte
  // wins over an earlier en dash. A dash at position 0 leaves no term and does not split.
  for (std::string_view dash : {std::string_view("\u2014"), std::string_view("\u2013"), R::kDefinitionSeparator}) {
    const auto at = line.find(dash);
    if (at != std::string::npos && at >= 1) {
      split = at;
      break;
    }
  }
  if (split != std::string::npos) {
    const std::string term = text::Trim(text::Trim(line.substr(0, split)), "* ");
    // The rest begins with the dash itself, so "Femur — thigh bone" becomes a bold "Femur"
    // followed by "— thigh bone".
    const std::string rest = text::TrimStart(line.substr(split));
    if (!text::IsBlank(term) && !text::IsBlank(rest)) {
      return std::string(R::kBoldOpen) + FormatInlineText(term, colours) + std::string(R::kBoldClose) + " " +
             FormatInlineText(rest, colours);
    }
  }
  return FormatInlineText(text::Replace(line, R::kBoldMarker, ""), colours);
}

std::string LessonInlineMarkup::AnchorStructureLinks(std::string_view rich, int labelIndex, std::string_view modeName,
                                                     AnchorMap& anchors) {
  anchors.clear();
  if (text::IsBlank(rich)) return std::string(rich);
  const auto tags = Rules().linkTag.FindAll(rich);
  if (tags.empty()) return std::string(rich);
  // A link's text runs from its tag to the first closing tag after it.
  std::vector<std::size_t> closes;
  closes.reserve(tags.size());
  std::vector<std::size_t> places;
  for (const auto& tag : tags) {
    // An unclosed tag still gets an entry, npos, which keeps closes parallel to tags; the loop
    // below then leaves that tag as it is.
    closes.push_back(text::IndexOf(rich, R::kRichLinkClose, text::StringComparison::OrdinalIgnoreCase, tag.End()));
    if (closes.back() == std::string::npos) continue;
    places.push_back(tag.End());
    places.push_back(closes.back());
  }
  // The places counted on the plain text of the whole line, as its label
  // counts them: bytes of one character on both sides of a tag are one
  // character there, whether or not the text is well-formed UTF-8.
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  // StripMarkup turns this copy into offsets in the plain text, while places keeps the offsets in
  // rich that unitAt searches. Both lists must stay in the same order and of the same size.
  std::vector<std::size_t> plainPlaces = places;
  const std::string plain = LessonTextBlocks::StripMarkup(rich, plainPlaces);
  text::Utf16Cursor cursor(plain);
  std::vector<int> units;
  units.reserve(places.size());
  for (const auto place : plainPlaces) units.push_back(static_cast<int>(cursor.Utf16Index(place)));
  // Accepts only offsets that were put into places, for which lower_bound finds the exact entry.
  auto unitAt = [&](std::size_t place) {
    return units[static_cast<std::size_t>(std::lower_bound(places.begin(), places.end(), place) - places.begin())];
  };

  std::string out;
  out.reserve(rich.size() + 8 * tags.size());
  std::size_t pos = 0;
  int occurrence = 0;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const auto& tag = tags[i];
    const auto close = closes[i];
    if (close == std::string::npos) continue;
    const std::string name = ResolveNameLinkId(UnescapeLinkId(tag.Group(1)));
    // The occurrence number gives two links to one structure in the same label different ids.
    const std::string anchorId =
        std::string(R::kAnchorPrefix) + ShortNameHash(std::string(modeName) + "|" + std::to_string(labelIndex) + "|" +
                                                      std::to_string(occurrence) + "|" + name);
    const int start = unitAt(tag.End());
    const int length = unitAt(close) - start;
    // Counted before the empty link is skipped, so an empty link still uses up a number.
    ++occurrence;
    if (length == 0) continue;
    longNames_[anchorId] = name;
    anchors[anchorId] = {start, length};
    out.append(rich.substr(pos, tag.start - pos));
    out += R::kRichLinkOpen;
    out += EscapeLinkId(anchorId);
    out += R::kRichLinkTagClose;
    // Only the opening tag is replaced; the link's text and closing tag are copied with the next
    // piece or with the tail.
    pos = tag.End();
  }
  out.append(rich.substr(pos));
  return out;
}

bool LessonInlineMarkup::FindPhrase(std::string_view value, std::string_view phrase, int& start, int& length) {
  start = -1;
  length = 0;
  if (text::IsBlank(value) || text::IsBlank(phrase)) return false;
  // Builds a pattern from the escaped words, so punctuation in the phrase matches literally:
  // "upper arm (left)" has three words joined by "\s+".
  std::string pattern;
  for (const auto& word : Rules().whiteSpace.Split(text::Trim(phrase))) {
    if (word.empty()) continue;
    if (!pattern.empty()) pattern += R"(\s+)";
    pattern += LessonRegex::Escape(word);
  }
  if (pattern.empty()) return false;
  const LessonRegex rule(pattern, LessonRegex::IgnoreCase);
  auto match = rule.Find(value);
  if (!match) return false;
  // The match offset is in bytes and is converted by measuring the text before it: in "é arm" the
  // word "arm" starts at byte 3 but at unit 2.
  start = static_cast<int>(text::Utf16Length(value.substr(0, match->start)));
  length = static_cast<int>(text::Utf16Length(match->Group(0)));
  return true;
}

// Wraps each visible character of the range in tags of its own, so a mark never spans a tag
// already in the line and the nesting stays valid. Tags are copied without advancing the position:
// start 2 and length 3 mark the characters at units 2, 3 and 4.
std::string LessonInlineMarkup::MarkPlainRange(std::string_view rich, int start, int length, std::string_view linkId,
                                               std::string_view markColour, std::string_view textColour,
                                               bool& insideLink, bool& done) {
  insideLink = false;
  done = false;
  std::string out;
  out.reserve(rich.size() + 48 * static_cast<std::size_t>(std::max(0, length)));
  int visible = 0;
  int depth = 0;
  std::size_t i = 0;
  while (i < rich.size()) {
    if (rich[i] == '<') {
      const auto close = rich.find('>', i + 1);
      if (close != std::string_view::npos) {
        const auto tag = rich.substr(i, close - i + 1);
        if (text::StartsWith(tag, "<link", text::StringComparison::OrdinalIgnoreCase)) {
          ++depth;
        } else if (text::StartsWith(tag, R::kRichLinkClose, text::StringComparison::OrdinalIgnoreCase)) {
          depth = std::max(0, depth - 1);
        }
        out.append(tag);
        i = close + 1;
        continue;
      }
    }
    std::size_t next = i;
    int units = 1;
    // An entity shows as one character, so "&lt;" counts as one unit although it takes four bytes.
    // A '<' without a closing '>' also arrives here and counts as visible.
    if (rich[i] == '&' && rich.find(';', i) != std::string_view::npos) {
      next = rich.find(';', i) + 1;
    } else {
      units = static_cast<int>(Utf16Units(text::DecodeNext(rich, next)));
    }
    const auto unit = rich.substr(i, next - i);
    if (visible >= start && visible < start + length) {
      // Inside a link the character only gets the mark, because a second link would nest.
      // insideLink tells the caller that the note still needs a link of its own.
      if (depth > 0) {
        out += R::kMarkOpen;
        out += markColour;
        out += R::kMarkToColour;
        out += textColour;
        out += R::kTagEnd;
        out += unit;
        out += R::kMarkClose;
        insideLink = true;
      } else {
        out += R::kRichLinkOpen;
        out += EscapeLinkId(linkId);
        out += R::kLinkToMark;
        out += markColour;
        out += R::kMarkToColour;
        out += textColour;
        out += R::kTagEnd;
        out += unit;
        out += R::kMarkLinkClose;
      }
      done = true;
    } else {
      out.append(unit);
    }
    visible += units;
    i = next;
  }
  return out;
}

std::string LessonInlineMarkup::ApplyNoteMarks(std::string_view rich, std::string_view plain,
                                               std::string_view modeName, bool& marked) {
  marked = false;
  if (!notesEnabled || notes.empty() || text::IsBlank(plain)) return std::string(rich);
  const std::string normPlain = LessonTextBlocks::NormalizeSpaces(plain);
  // Puts note text through the same formatting and stripping as a lesson line, so that markup does
  // not spoil the comparison. Formatting also records the names of links in the note in
  // longNames_.
  auto normalise = [this](std::string_view value) {
    return LessonTextBlocks::NormalizeSpaces(
        LessonTextBlocks::StripMarkup(FormatInlineText(value, LessonTextRules::kLightColours)));
  };
  struct Candidate {
    const learning::ItemRecord* note;
    int start;
    int length;
    bool overlaps;
    std::size_t order;
  };
  // User notes come first, so where one overlaps a review record the user note gets the mark. The
  // pointers refer into notes, which must not change during the call.
  std::vector<const learning::ItemRecord*> ordered;
  for (const auto& note : notes) {
    if (LessonNotes::IsUserNote(&note)) ordered.push_back(&note);
  }
  for (const auto& note : notes) {
    if (!LessonNotes::IsUserNote(&note)) ordered.push_back(&note);
  }
  std::vector<Candidate> candidates;
  for (const auto* note : ordered) {
    const auto& id = LessonNotes::Id(*note);
    if (text::IsBlank(id)) continue;
    if (!LessonNotes::IsUserNote(note) && !LessonNotes::IsReviewRecord(note)) continue;
    // A note marked by an earlier call is not marked again until its id leaves markedNoteIds.
    if (markedNoteIds.count(id)) continue;
    const auto& mode = LessonNotes::TextModeName(*note);
    // A blank mode or a blank block does not restrict the note.
    if (!text::IsBlank(mode) && !text::EqualsIgnoreCase(mode, modeName)) continue;
    const auto& block = LessonNotes::MarkedBlock(*note);
    if (!text::IsBlank(block) && normalise(block) != normPlain) continue;
    int start = 0, length = 0;
    // Searches plain rather than normPlain, because the range must fit the positions that
    // MarkPlainRange counts.
    if (!FindPhrase(plain, normalise(LessonNotes::MarkedFragment(*note)), start, length)) continue;
    bool overlaps = false;
    for (const auto& other : candidates) {
      // The ranges are half-open: start 2 with length 3 and start 5 with length 3 touch but do not
      // overlap.
      if (other.start < start + length && start < other.start + other.length) overlaps = true;
    }
    candidates.push_back({note, start, length, overlaps, candidates.size()});
  }
  // Largest start first, so earlier marks do not move later ranges.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.start != b.start ? a.start > b.start : a.order < b.order;
  });
  std::string out(rich);
  for (const auto& c : candidates) {
    const auto& style = LessonNotes::IsUserNote(c.note) ? kUserNoteStyle : kReviewStyle;
    const std::string linkId = std::string(style.prefix) + LessonNotes::Id(*c.note);
    auto appendMarker = [&] {
      out += R::kRichLinkOpen;
      out += EscapeLinkId(linkId);
      out += R::kRichLinkToColour;
      out += style.text;
      out += R::kTagEnd;
      out += style.glyph;
      out += R::kRichColourClose;
    };
    // An overlapping note gets only a glyph link at the end of the line, which leaves the
    // positions of the remaining ranges as they are.
    if (c.overlaps) {
      appendMarker();
    } else {
      bool insideLink = false, done = false;
      std::string next = MarkPlainRange(out, c.start, c.length, linkId, style.mark, style.text, insideLink, done);
      // No character was marked, so the id is not recorded and a later line can still take the
      // note.
      if (!done) continue;
      out = std::move(next);
      // The marked text keeps its structure link, so the glyph is what leads to the note.
      if (insideLink) appendMarker();
    }
    markedNoteIds.insert(LessonNotes::Id(*c.note));
    marked = true;
  }
  return out;
}

// The prefix matches in any case, but the note id is returned as written. A prefix with nothing
// but white space behind it fails and leaves noteId empty.
bool LessonInlineMarkup::TryParseNoteLinkId(std::string_view linkId, std::string& noteId) {
  noteId.clear();
  for (auto prefix : {R::kUserNoteLinkPrefix, R::kRecordLinkPrefix}) {
    if (text::StartsWith(linkId, prefix, text::StringComparison::OrdinalIgnoreCase)) {
      const auto rest = linkId.substr(prefix.size());
      if (text::IsBlank(rest)) return false;
      noteId = std::string(rest);
      return true;
    }
  }
  return false;
}

}  // namespace velmora
