#include "lesson_screen/LessonTextBlocks.h"

#include <algorithm>
#include <map>

#include "lesson_screen/LessonRegex.h"
#include "lesson_screen/LessonTextRules.h"

namespace velmora {

namespace text = engine::text;

namespace {

const LessonTextRules& Rules() { return LessonTextRules::Get(); }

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
  return mode == 1 || mode == 2 ? kModeNames[mode] : kModeNames[0];
}

int LessonTextBlocks::ParseTextModeName(std::string_view name) {
  if (text::EqualsIgnoreCase(name, kModeNames[1])) return 1;
  if (text::EqualsIgnoreCase(name, kModeNames[2])) return 2;
  return 0;
}

std::vector<std::string> LessonTextBlocks::SplitParagraphs(std::string_view value) {
  std::vector<std::string> out;
  for (auto& part : Rules().paragraphSeparator.Split(value)) {
    if (!text::IsBlank(part)) out.push_back(text::Trim(part));
  }
  return out;
}

std::vector<std::string> LessonTextBlocks::SplitTextBlocks(std::string_view value) {
  std::vector<std::string> out;
  if (text::IsBlank(value)) return out;
  std::string normalised = text::Replace(value, LessonTextRules::kCrLf, LessonTextRules::kLineFeed);
  std::replace(normalised.begin(), normalised.end(), '\r', '\n');
  std::size_t pos = 0;
  auto addParagraphs = [&](std::string_view stretch) {
    for (auto& p : SplitParagraphs(stretch)) out.push_back(std::move(p));
  };
  for (const auto& match : Rules().taggedBlock.FindAll(normalised)) {
    if (match.start > pos) addParagraphs(std::string_view(normalised).substr(pos, match.start - pos));
    out.push_back(text::Trim(match.Group(0)));
    pos = match.End();
  }
  if (pos < normalised.size()) addParagraphs(std::string_view(normalised).substr(pos));
  return out;
}

std::vector<std::string> LessonTextBlocks::SelectSectionBlocks(std::string_view value, int section) {
  std::vector<std::string> out;
  int current = 0;
  for (auto& block : SplitTextBlocks(value)) {
    int level = 0;
    std::string title;
    if (TryParseHeading(block, level, title)) {
      const std::string key = text::ToLower(text::Trim(title));
      bool marker = false;
      for (int i = 0; i < 3; ++i) {
        if (key == LessonTextRules::kSectionMarkers[i]) {
          current = i;
          marker = true;
        }
      }
      if (marker) continue;
    }
    if (current == section) out.push_back(std::move(block));
  }
  return out;
}

std::vector<std::string> LessonTextBlocks::GetDefinitionBlocks(std::string_view value) {
  auto blocks = SelectSectionBlocks(value, 2);
  if (!blocks.empty()) return blocks;
  for (auto& block : SelectSectionBlocks(value, 0)) {
    if (IsDefinitionBlock(block)) blocks.push_back(std::move(block));
  }
  return blocks;
}

std::vector<std::string> LessonTextBlocks::GetTextModeBlocks(std::string_view value, int mode) {
  if (mode == 2) return GetDefinitionBlocks(value);
  if (mode != 1) return SelectSectionBlocks(value, 0);
  auto blocks = SelectSectionBlocks(value, 1);
  TargetSet targets;
  for (const auto& block : blocks) {
    for (const auto& match : Rules().structureLink.FindAll(block)) {
      auto target = text::Trim(match.Group(2));
      if (!text::IsBlank(target)) targets.insert(std::move(target));
    }
  }
  const auto pairs = CollectNameLinks(value);
  for (auto& block : blocks) block = AutoLinkNames(block, pairs, targets);
  return blocks;
}

std::vector<LessonTextBlocks::NameLink> LessonTextBlocks::CollectNameLinks(std::string_view value) {
  struct Group {
    NameLink first;
    TargetSet targets;
    std::size_t order = 0;
  };
  std::map<std::string, Group, text::IgnoreCaseLess> groups;
  std::size_t order = 0;
  for (const auto& block : SelectSectionBlocks(value, 0)) {
    for (const auto& match : Rules().structureLink.FindAll(block)) {
      NameLink pair{text::Trim(match.Group(1)), text::Trim(match.Group(2))};
      if (text::Utf16Length(pair.name) <= 2 || !ContainsLetter(pair.name) || text::IsBlank(pair.target)) continue;
      auto [it, added] = groups.try_emplace(pair.name);
      if (added) {
        it->second.first = pair;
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
      if (position >= match.start && position < match.End()) return true;
    }
  }
  return false;
}

std::string LessonTextBlocks::AutoLinkNames(std::string_view block, const std::vector<NameLink>& pairs,
                                            TargetSet& targets) {
  std::string current(block);
  for (const auto& pair : pairs) {
    if (targets.count(pair.target)) continue;
    const LessonRegex rule(std::string(LessonTextRules::kNamePrefix) + LessonRegex::Escape(pair.name) +
                               std::string(LessonTextRules::kNameSuffix),
                           LessonRegex::IgnoreCase);
    std::optional<LessonRegex::Match> chosen;
    for (auto& match : rule.FindAll(current)) {
      if (!IsInsideInlineMarkup(current, match.start)) {
        chosen = std::move(match);
        break;
      }
    }
    if (!chosen) continue;
    std::string link;
    link += LessonTextRules::kLinkOpen;
    link += chosen->Group(0);
    link += LessonTextRules::kLinkSeparator;
    link += pair.target;
    link += LessonTextRules::kLinkClose;
    current = current.substr(0, chosen->start) + link + current.substr(chosen->End());
    targets.insert(pair.target);
  }
  return current;
}

bool LessonTextBlocks::IsDefinitionBlock(std::string_view block) {
  int kind = 0;
  std::string body;
  if (TryParseTaggedBlock(block, kind, body)) return kind == kDefinitionKind;
  if (!IsQuoteLine(block)) return false;
  return Rules().calloutLabels[0].IsMatch(StripQuoteMarkers(block));
}

bool LessonTextBlocks::HasTextModeContent(std::string_view value, int mode) {
  if (mode == 2) {
    if (!SelectSectionBlocks(value, 2).empty()) return true;
    for (const auto& block : SelectSectionBlocks(value, 0)) {
      if (IsDefinitionBlock(block)) return true;
    }
    return false;
  }
  if (mode == 1) {
    for (const auto& block : SplitTextBlocks(value)) {
      int level = 0;
      std::string title;
      if (TryParseHeading(block, level, title) &&
          text::ToLower(text::Trim(title)) == LessonTextRules::kSectionMarkers[1]) {
        return true;
      }
    }
  }
  return false;
}

bool LessonTextBlocks::TryParseTaggedBlock(std::string_view block, int& kind, std::string& body) {
  kind = 0;
  body.clear();
  const std::string trimmed = text::Trim(block);
  auto match = Rules().taggedBlock.Find(trimmed);
  if (!match || match->start != 0 || match->length != trimmed.size()) return false;
  int parsed = 0;
  if (!TryParseCalloutKind(match->Group(1), parsed)) return false;
  std::string cleaned = CleanCalloutBody(text::Trim(match->Group(2)), parsed);
  if (text::IsBlank(cleaned)) return false;
  kind = parsed;
  body = std::move(cleaned);
  return true;
}

bool LessonTextBlocks::TryParseCalloutKind(std::string_view word, int& kind) {
  const std::string key = text::ToLower(text::Trim(word));
  for (int i = 0; i < 8; ++i) {
    if (key == LessonTextRules::kKindWords[i]) {
      kind = i + 2;
      return true;
    }
  }
  kind = 0;
  return false;
}

std::string LessonTextBlocks::CleanCalloutBody(std::string_view body, int kind) {
  if (!IsCalloutKind(kind)) return text::Trim(body);
  return text::Trim(Rules().calloutLabels[kind - 2].Replace(body, "", 1));
}

bool LessonTextBlocks::TryParseHeading(std::string_view block, int& level, std::string& title) {
  level = 0;
  title.clear();
  auto match = Rules().heading.Find(text::Trim(block));
  if (!match) return false;
  std::string parsed = text::Trim(match->Group(2));
  if (text::IsBlank(parsed)) return false;
  level = static_cast<int>(match->Group(1).size());
  title = std::move(parsed);
  return true;
}

bool LessonTextBlocks::IsQuoteLine(std::string_view line) {
  const auto rest = text::TrimStartView(line);
  return !rest.empty() && rest.front() == LessonTextRules::kQuoteMarker;
}

std::string LessonTextBlocks::StripQuoteMarkers(std::string_view block) {
  std::vector<std::string> lines;
  for (const auto& line : text::Split(block, '\n')) {
    auto rest = text::TrimStartView(line);
    if (!rest.empty() && rest.front() == LessonTextRules::kQuoteMarker) rest.remove_prefix(1);
    lines.push_back(text::Trim(rest));
  }
  return text::Trim(text::Join(lines, LessonTextRules::kLineFeed));
}

int LessonTextBlocks::DetectQuoteKind(std::string& value) {
  if (text::IsBlank(value)) return kPlainQuote;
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
  return Rules().numberedItem.IsMatch(rest);
}

LessonTextBlocks::ListItem LessonTextBlocks::ParseListItem(std::string_view line) {
  ListItem item;
  const auto rest = text::TrimStartView(line);
  const std::size_t indent = text::Utf16Length(line.substr(0, line.size() - rest.size()));
  item.nested = indent >= 2 ? 1 : 0;
  if (auto match = Rules().numberedItem.Find(rest)) {
    item.marker = match->Group(1) + std::string(LessonTextRules::kNumberSuffix);
    item.text = text::Trim(match->Group(2));
  } else {
    item.marker = LessonTextRules::kBulletGlyph;
    item.text = rest.size() > 2 ? text::Trim(rest.substr(2)) : std::string();
  }
  return item;
}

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
  if (current) {
    current->text = text::Trim(current->text);
    items.push_back(std::move(*current));
  }
  return !items.empty();
}

std::string LessonTextBlocks::StripMarkup(std::string_view value) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '<') {
      const auto close = value.find('>', i + 1);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    } else if (c == '&') {
      bool decoded = false;
      for (const auto& [entity, ch] : kEntities) {
        if (value.substr(i, entity.size()) == entity) {
          out.push_back(ch);
          i += entity.size() - 1;
          decoded = true;
          break;
        }
      }
      if (decoded) continue;
    }
    out.push_back(c);
  }
  return out;
}

std::string LessonTextBlocks::NormalizeSpaces(std::string_view value) {
  return text::Trim(Rules().whiteSpace.Replace(value, " "));
}

}  // namespace velmora
