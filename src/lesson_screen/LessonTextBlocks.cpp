/*
 * Cuts lesson text into blocks with their places, sorts the blocks into three sections and
 * recognises the forms a block can take. SplitSections runs first: it normalises line ends, keeps
 * tagged blocks whole, splits the rest into paragraphs and lets marker headings switch the
 * section. ModeBlocks then picks or derives the blocks for a text mode, using name links collected
 * from section 0 for mode 1. The parsers for headings, quotes, lists and callouts work on one
 * block or line at a time. They keep no state between calls and share the patterns in
 * LessonTextRules; block places are byte offsets into the normalised text, not into the raw input.
 */
#include "lesson_screen/LessonTextBlocks.h"

#include <algorithm>
#include <map>

#include "lesson_screen/LessonNameLinker.h"
#include "lesson_screen/LessonRegex.h"
#include "lesson_screen/LessonTextRules.h"

namespace velmora {

namespace text = engine::text;

namespace {

const LessonTextRules& Rules() { return LessonTextRules::Get(); }

// Decodes whole code points, so letters outside ASCII count too. DecodeNext moves the offset
// forward, which is what ends the loop.
bool ContainsLetter(std::string_view s) {
  std::size_t offset = 0;
  while (offset < s.size()) {
    const char32_t c = text::DecodeNext(s, offset);
    if (text::IsLetter(c)) return true;
  }
  return false;
}

}  // namespace

std::string_view LessonTextBlocks::TextModeName(int mode) {
  // An unknown mode gets the name of mode 0, and ParseTextModeName likewise reads an unknown name
  // as 0, so stored names always lead to a usable mode.
  return mode == 1 || mode == 2 ? kModeNames[mode] : kModeNames[0];
}

int LessonTextBlocks::ParseTextModeName(std::string_view name) {
  if (text::EqualsIgnoreCase(name, kModeNames[1])) return 1;
  if (text::EqualsIgnoreCase(name, kModeNames[2])) return 2;
  return 0;
}

namespace {

// The non-blank paragraphs of text[from, to), trimmed, with their places.
void AddParagraphs(std::string_view value, std::size_t from, std::size_t to,
                   std::vector<LessonTextBlocks::Block>& out) {
  const std::string_view stretch = value.substr(from, to - from);
  std::size_t pos = 0;
  auto add = [&](std::size_t pieceEnd) {
    const auto piece = text::TrimView(stretch.substr(pos, pieceEnd - pos));
    if (piece.empty()) return;
    // The trimmed piece is still a view into the stretch, so the pointer difference is its offset
    // there. A piece 7 bytes into a stretch that starts at 100 gets the place 107; the end is
    // exclusive.
    const std::size_t start = from + static_cast<std::size_t>(piece.data() - stretch.data());
    out.push_back({std::string(piece), start, start + piece.size()});
  };
  for (const auto& match : Rules().paragraphSeparator.FindAll(stretch)) {
    add(match.start);
    pos = match.End();
  }
  // Adds what follows the last separator, or the whole stretch if there was none.
  add(stretch.size());
}

std::vector<std::string> Texts(std::vector<LessonTextBlocks::Block>&& blocks) {
  std::vector<std::string> out;
  out.reserve(blocks.size());
  for (auto& block : blocks) out.push_back(std::move(block.text));
  return out;
}

// The section a marker heading switches to, or -1 for any other block.
int SectionMarker(std::string_view block) {
  int level = 0;
  std::string title;
  if (!LessonTextBlocks::TryParseHeading(block, level, title)) return -1;
  // The whole title has to equal a marker after lower-casing, while the heading level plays no
  // part. The marker strings must therefore be lower case themselves.
  const std::string key = text::ToLower(text::Trim(title));
  for (int i = 0; i < 3; ++i) {
    if (key == LessonTextRules::kSectionMarkers[i]) return i;
  }
  return -1;
}

}  // namespace

// Unlike SplitTextBlockSpans, this neither normalises line ends nor keeps tagged blocks together.
std::vector<std::string> LessonTextBlocks::SplitParagraphs(std::string_view value) {
  std::vector<Block> blocks;
  AddParagraphs(value, 0, value.size(), blocks);
  return Texts(std::move(blocks));
}

std::string LessonTextBlocks::NormalizeLineEnds(std::string_view value) {
  if (value.find('\r') == std::string_view::npos) return std::string(value);
  // Pairs have to go first. "a\r\nb" becomes "a\nb"; replacing single carriage returns first would
  // give two line feeds and thus an extra empty line. The text gets shorter, so offsets into the
  // raw text no longer fit.
  std::string normalised = text::Replace(value, LessonTextRules::kCrLf, LessonTextRules::kLineFeed);
  std::replace(normalised.begin(), normalised.end(), '\r', '\n');
  return normalised;
}

std::vector<LessonTextBlocks::Block> LessonTextBlocks::SplitTextBlockSpans(std::string_view value) {
  std::vector<Block> out;
  if (text::IsBlank(value)) return out;
  const std::string normalised = NormalizeLineEnds(value);
  const std::string_view all(normalised);
  std::size_t pos = 0;
  // Tagged blocks are taken out before paragraphs are split, so a blank line inside one does not
  // break it apart. Only the text between the matches goes through AddParagraphs.
  for (const auto& match : Rules().taggedBlock.FindAll(all)) {
    if (match.start > pos) AddParagraphs(all, pos, match.start, out);
    const auto whole = text::TrimView(all.substr(match.start, match.length));
    const std::size_t start = static_cast<std::size_t>(whole.data() - all.data());
    out.push_back({std::string(whole), start, start + whole.size()});
    pos = match.End();
  }
  if (pos < all.size()) AddParagraphs(all, pos, all.size(), out);
  return out;
}

std::vector<std::string> LessonTextBlocks::SplitTextBlocks(std::string_view value) {
  return Texts(SplitTextBlockSpans(value));
}

LessonTextBlocks::Sections LessonTextBlocks::SplitSections(std::string_view value) {
  Sections sections;
  // Blocks before the first marker belong to section 0. The marker heading itself is dropped, but
  // hasMarker records it, so an empty section can be told from an absent one. A repeated marker
  // adds to its section instead of replacing it.
  int current = 0;
  for (auto& block : SplitTextBlockSpans(value)) {
    const int marker = SectionMarker(block.text);
    if (marker >= 0) {
      current = marker;
      sections.hasMarker[marker] = true;
      continue;
    }
    sections.blocks[current].push_back(std::move(block));
  }
  return sections;
}

std::vector<std::string> LessonTextBlocks::SelectSectionBlocks(std::string_view value, int section) {
  // Returns the section as written, without the name linking or the fallback to definitions that
  // ModeBlocks applies.
  if (section < 0 || section > 2) return {};
  return Texts(std::move(SplitSections(value).blocks[section]));
}

std::vector<std::string> LessonTextBlocks::GetDefinitionBlocks(std::string_view value) {
  return Texts(GetTextModeBlockSpans(SplitSections(value), 2));
}

std::vector<std::string> LessonTextBlocks::GetTextModeBlocks(std::string_view value, int mode) {
  return Texts(GetTextModeBlockSpans(SplitSections(value), mode));
}

std::vector<LessonTextBlocks::Block> LessonTextBlocks::GetTextModeBlockSpans(std::string_view value, int mode) {
  return GetTextModeBlockSpans(SplitSections(value), mode);
}

std::vector<LessonTextBlocks::Block> LessonTextBlocks::GetTextModeBlockSpans(const Sections& sections, int mode) {
  std::vector<Block> made;
  // The result refers either into sections or to made, and comparing addresses tells which.
  // Returning by value frees the caller from keeping sections alive.
  const auto& blocks = ModeBlocks(sections, mode, made);
  return &blocks == &made ? std::move(made) : blocks;
}

// Returns a reference, which holds only as long as both sections and made live and stay unchanged.
// made is scratch space, cleared on entry, so it must not be one of the lists inside sections.
const std::vector<LessonTextBlocks::Block>& LessonTextBlocks::ModeBlocks(const Sections& sections, int mode,
                                                                          std::vector<Block>& made) {
  made.clear();
  if (mode == 2) {
    // An explicit section 2 wins; only when it is empty are the definition blocks picked out of
    // section 0.
    if (!sections.blocks[2].empty()) return sections.blocks[2];
    for (const auto& block : sections.blocks[0]) {
      if (IsDefinitionBlock(block.text)) made.push_back(block);
    }
    return made;
  }
  if (mode != 1) return sections.blocks[0];
  auto& blocks = made;
  blocks = sections.blocks[1];
  // The targets already linked in all blocks are gathered before the first Link call, so that a
  // link in the last block is already known while the first one is processed. The same set is then
  // passed along from block to block.
  TargetSet targets;
  for (const auto& block : blocks) {
    for (const auto& match : Rules().structureLink.FindAll(block.text)) {
      auto target = text::Trim(match.Group(2));
      if (!text::IsBlank(target)) targets.insert(std::move(target));
    }
  }
  const LessonNameLinker linker(CollectNameLinks(sections));
  // Only the text is replaced. The places still describe the source, so the length of the text
  // need not equal end minus start.
  for (auto& block : blocks) block.text = linker.Link(block.text, targets);
  return made;
}

std::vector<LessonTextBlocks::NameLink> LessonTextBlocks::CollectNameLinks(std::string_view value) {
  return CollectNameLinks(SplitSections(value));
}

// Collects the names linked in section 0 that point to exactly one target. Names are grouped
// without regard to case, and the first spelling is kept. If "Cell" leads to "cell-1" and "cell"
// to "plant-2", the name is ambiguous and left out.
std::vector<LessonTextBlocks::NameLink> LessonTextBlocks::CollectNameLinks(const Sections& sections) {
  struct Group {
    NameLink first;
    TargetSet targets;
    std::size_t order = 0;
  };
  std::map<std::string, Group, text::IgnoreCaseLess> groups;
  std::size_t order = 0;
  for (const auto& block : sections.blocks[0]) {
    for (const auto& match : Rules().structureLink.FindAll(block.text)) {
      NameLink pair{text::Trim(match.Group(1)), text::Trim(match.Group(2))};
      // Names of one or two UTF-16 units, and names without a letter, are dropped because they
      // would match in too many unrelated places.
      if (text::Utf16Length(pair.name) <= 2 || !ContainsLetter(pair.name) || text::IsBlank(pair.target)) continue;
      auto [it, added] = groups.try_emplace(pair.name);
      if (added) {
        it->second.first = pair;
        // The map is ordered by name, so the order of first appearance has to be recorded
        // separately.
        it->second.order = order++;
      }
      it->second.targets.insert(pair.target);
    }
  }
  // Longest name first; equal lengths keep text order.
  std::vector<std::pair<std::size_t, NameLink>> kept;
  for (auto& [name, group] : groups) {
    if (group.targets.size() == 1) kept.emplace_back(group.order, group.first);
  }
  // std::sort does not keep equal elements in order; the recorded number breaks ties and makes the
  // result repeatable.
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    const auto la = text::Utf16Length(a.second.name), lb = text::Utf16Length(b.second.name);
    return la != lb ? la > lb : a.first < b.first;
  });
  std::vector<NameLink> out;
  for (auto& [o, pair] : kept) out.push_back(std::move(pair));
  return out;
}

bool LessonTextBlocks::IsInsideInlineMarkup(std::string_view value, std::size_t position) {
  for (const auto* rule : {&Rules().structureLink, &Rules().image}) {
    for (const auto& match : rule->FindAll(value)) {
      // The end is exclusive: a match at 10 with length 5 covers 10 to 14, and position 15 is
      // outside.
      if (position >= match.start && position < match.End()) return true;
    }
  }
  return false;
}

std::string LessonTextBlocks::AutoLinkNames(std::string_view block, const std::vector<NameLink>& pairs,
                                            TargetSet& targets) {
  // Builds a linker for this one call, whereas ModeBlocks shares one among all its blocks.
  return LessonNameLinker(pairs).Link(block, targets);
}

bool LessonTextBlocks::IsDefinitionBlock(std::string_view block) {
  int kind = 0;
  std::string body;
  // A valid tagged block is decided by its kind alone. Only other blocks are tested as quotes,
  // using the label pattern of kind 2 at index 0.
  if (TryParseTaggedBlock(block, kind, body)) return kind == kDefinitionKind;
  if (!IsQuoteLine(block)) return false;
  return Rules().calloutLabels[0].IsMatch(StripQuoteMarkers(block));
}

bool LessonTextBlocks::HasTextModeContent(std::string_view value, int mode) {
  if (mode != 1 && mode != 2) return false;
  return HasTextModeContent(SplitSections(value), mode);
}

bool LessonTextBlocks::HasTextModeContent(const Sections& sections, int mode) {
  // The marker alone makes mode 1 available, even if no block follows it. Mode 2 needs actual
  // blocks, following the same choice as ModeBlocks.
  if (mode == 1) return sections.hasMarker[1];
  if (mode != 2) return false;
  if (!sections.blocks[2].empty()) return true;
  return std::any_of(sections.blocks[0].begin(), sections.blocks[0].end(),
                     [](const Block& block) { return IsDefinitionBlock(block.text); });
}

bool LessonTextBlocks::TryParseTaggedBlock(std::string_view block, int& kind, std::string& body) {
  // The outputs are reset first and filled only at the end, so on failure the kind is 0 and the
  // body is empty.
  kind = 0;
  body.clear();
  const auto trimmed = text::TrimView(block);
  if (!text::StartsWith(trimmed, ":::")) return false;  // the rule's opening line
  auto match = Rules().taggedBlock.Find(trimmed);
  // The match must cover the whole block; text before or after the tagged part makes it fail.
  if (!match || match->start != 0 || match->length != trimmed.size()) return false;
  int parsed = 0;
  if (!TryParseCalloutKind(match->Group(1), parsed)) return false;
  std::string cleaned = CleanCalloutBody(text::Trim(match->Group(2)), parsed);
  // A block left with nothing after its label is removed counts as not parsed.
  if (text::IsBlank(cleaned)) return false;
  kind = parsed;
  body = std::move(cleaned);
  return true;
}

bool LessonTextBlocks::TryParseCalloutKind(std::string_view word, int& kind) {
  const std::string key = text::ToLower(text::Trim(word));
  for (int i = 0; i < 8; ++i) {
    if (key == LessonTextRules::kKindWords[i]) {
      // The words at index 0 to 7 stand for kinds 2 to 9. The lookups in calloutLabels undo the
      // same shift with kind - 2, so the orders of both tables must stay in step.
      kind = i + 2;
      return true;
    }
  }
  kind = 0;
  return false;
}

std::string LessonTextBlocks::CleanCalloutBody(std::string_view body, int kind) {
  if (!IsCalloutKind(kind)) return text::Trim(body);
  // Only the first match is removed, so the same label appearing again later in the body is kept.
  // The kind check above protects the index.
  return text::Trim(Rules().calloutLabels[kind - 2].Replace(body, "", 1));
}

bool LessonTextBlocks::TryParseHeading(std::string_view block, int& level, std::string& title) {
  level = 0;
  title.clear();
  const auto trimmed = text::TrimView(block);
  if (trimmed.empty() || trimmed.front() != '#') return false;  // the rule's marker run
  auto match = Rules().heading.Find(trimmed);
  if (!match) return false;
  std::string parsed = text::Trim(match->Group(2));
  if (text::IsBlank(parsed)) return false;
  // The level is the length of the matched marker run.
  level = static_cast<int>(match->Group(1).size());
  title = std::move(parsed);
  return true;
}

bool LessonTextBlocks::IsQuoteLine(std::string_view line) {
  // Looks only at the first visible character, so for a block of several lines the first visible
  // one decides.
  const auto rest = text::TrimStartView(line);
  return !rest.empty() && rest.front() == LessonTextRules::kQuoteMarker;
}

std::string LessonTextBlocks::StripQuoteMarkers(std::string_view block) {
  std::vector<std::string> lines;
  for (const auto& line : text::Split(block, '\n')) {
    auto rest = text::TrimStartView(line);
    // Takes off one marker per line, so a doubled marker leaves one behind. Lines without a marker
    // are kept as part of the quote.
    if (!rest.empty() && rest.front() == LessonTextRules::kQuoteMarker) rest.remove_prefix(1);
    lines.push_back(text::Trim(rest));
  }
  return text::Trim(text::Join(lines, LessonTextRules::kLineFeed));
}

int LessonTextBlocks::DetectQuoteKind(std::string& value) {
  if (text::IsBlank(value)) return kPlainQuote;
  // Only kinds 2 to 4 are recognised by their label in a quote, and the lowest match wins. value
  // then loses its label in place; for a plain quote it stays unchanged.
  for (int kind = 2; kind <= 4; ++kind) {
    if (Rules().calloutLabels[kind - 2].IsMatch(value)) {
      value = CleanCalloutBody(value, kind);
      return kind;
    }
  }
  return kPlainQuote;
}

bool LessonTextBlocks::IsListItemLine(std::string_view line) {
  const auto rest = text::TrimStartView(line);
  for (auto marker : LessonTextRules::kBulletMarkers) {
    if (text::StartsWith(rest, marker)) return true;
  }
  // A numbered item starts with its number.
  return !rest.empty() && rest.front() >= '0' && rest.front() <= '9' && Rules().numberedItem.IsMatch(rest);
}

// Expects a line that IsListItemLine accepts; the form is not checked again, and what is not
// numbered is treated as a bullet.
LessonTextBlocks::ListItem LessonTextBlocks::ParseListItem(std::string_view line) {
  ListItem item;
  const auto rest = text::TrimStartView(line);
  const std::size_t indent = text::Utf16Length(line.substr(0, line.size() - rest.size()));
  // There is a single level of nesting: an indent of 2 and one of 6 both give 1, and a tab counts
  // as one unit.
  item.nested = indent >= 2 ? 1 : 0;
  if (auto match = Rules().numberedItem.Find(rest)) {
    item.marker = match->Group(1) + std::string(LessonTextRules::kNumberSuffix);
    item.text = text::Trim(match->Group(2));
  } else {
    item.marker = LessonTextRules::kBulletGlyph;
    // Drops two bytes as the marker, so bullet markers must be exactly that long. A line holding
    // just the marker gives an empty item.
    item.text = rest.size() > 2 ? text::Trim(rest.substr(2)) : std::string();
  }
  return item;
}

// Parses the block as a list only if its first non-empty line is an item. Later lines that are not
// items continue the current one: the item "a" followed by a line "b" becomes "a b".
bool LessonTextBlocks::TryParseList(std::string_view block, std::vector<ListItem>& items) {
  items.clear();
  std::optional<ListItem> current;
  for (const auto& line : text::Split(block, '\n', text::SplitRemoveEmpty)) {
    if (IsListItemLine(line)) {
      if (current) {
        current->text = text::Trim(current->text);
        items.push_back(std::move(*current));
      }
      current = ParseListItem(line);
      continue;
    }
    if (!current) {
      items.clear();
      return false;
    }
    const auto trimmed = text::Trim(line);
    if (!trimmed.empty()) current->text += " " + trimmed;
  }
  // An item is stored when the next one begins, so the last one has to be stored after the loop.
  if (current) {
    current->text = text::Trim(current->text);
    items.push_back(std::move(*current));
  }
  return !items.empty();
}

// Separates introductory text from the list below it. A block that starts with an item has no lead
// and returns false.
bool LessonTextBlocks::TrySplitListLead(std::string_view block, std::string& lead, std::string& rest) {
  lead.clear();
  rest.clear();
  std::size_t pos = block.find('\n');
  if (pos == std::string_view::npos || IsListItemLine(block.substr(0, pos))) return false;
  while (pos != std::string_view::npos) {
    const std::size_t start = pos + 1;
    pos = block.find('\n', start);
    const auto line = block.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
    if (IsListItemLine(line)) {
      // start - 1 is the line break before the first item. In "Intro\n- a\n- b", with "- a" as an
      // item, start is 6, the lead is "Intro" and the rest is "- a\n- b". A blank lead returns
      // false although both outputs have been set.
      lead = text::TrimEnd(block.substr(0, start - 1));
      rest = std::string(block.substr(start));
      return !text::IsBlank(lead);
    }
  }
  return false;
}

std::string LessonTextBlocks::StripMarkup(std::string_view value) {
  std::vector<std::size_t> none;
  return StripMarkup(value, none);
}

// Removes tags, decodes four entities and translates places from offsets in value to offsets in
// the result. The places must be in ascending order, because one index walks through them. For
// "<b>A</b>&amp;B" the result is "A&B", and the places 3, 8 and 13 become 0, 1 and 2.
std::string LessonTextBlocks::StripMarkup(std::string_view value, std::vector<std::size_t>& places) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
  std::string out;
  out.reserve(value.size());
  std::size_t place = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Using <= also catches places inside a tag or entity that was skipped: they move to the next
    // position in the output.
    for (; place < places.size() && places[place] <= i; ++place) places[place] = out.size();
    const char c = value[i];
    if (c == '<') {
      const auto close = value.find('>', i + 1);
      // A '<' without a closing '>' is ordinary text and is copied.
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    } else if (c == '&') {
      bool decoded = false;
      for (const auto& [entity, ch] : kEntities) {
        if (value.substr(i, entity.size()) == entity) {
          out.push_back(ch);
          // Stops on the entity's last byte, since the loop adds one. The decoded character is not
          // read again, so "&amp;lt;" yields "&lt;" and not "<".
          i += entity.size() - 1;
          decoded = true;
          break;
        }
      }
      if (decoded) continue;
    }
    out.push_back(c);
  }
  // Places at or beyond the end of the input map to the end of the result.
  for (; place < places.size(); ++place) places[place] = out.size();
  return out;
}

std::string LessonTextBlocks::NormalizeSpaces(std::string_view value) {
  // The note code passes both the remembered and the newly found fragment through this before
  // comparing them, so differences in spacing alone do not prevent a match.
  return text::Trim(Rules().whiteSpace.Replace(value, " "));
}

}  // namespace velmora
