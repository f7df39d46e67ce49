#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Text.h"
#include "engine/ui/Uss.h"

namespace engine::ui {

namespace {

// Tags of the text engine that are read but change nothing in the spans.
constexpr std::string_view kIgnoredTags[] = {
    "alpha", "font", "font-weight", "align", "cspace", "indent", "line-height", "line-indent", "lowercase",
    "uppercase", "allcaps", "smallcaps", "margin", "mspace", "nobr", "pos", "rotate", "space", "sprite",
    "style", "sub", "sup", "voffset", "width", "gradient", "material"};

// The longest tag read, from '<' to '>' exclusive; a longer one is text.
// It bounds the work spent on each '<' and the length of a link id.
constexpr std::size_t kMaxTagLength = 256;

bool IsIgnoredTag(std::string_view name) {
  return std::find(std::begin(kIgnoredTags), std::end(kIgnoredTags), name) != std::end(kIgnoredTags);
}

std::optional<Color> ParseTagColor(std::string_view value) {
  std::string lower = text::ToLower(value);
  if (lower == "orange") return Color::FromBytes(255, 128, 0);
  if (lower == "purple") return Color::FromBytes(160, 32, 240);
  if (!lower.empty() && lower.front() == '#') {
    // Colours written as #rgb, #rgba, #rrggbb or #rrggbbaa.
    return Color::ParseHtml(lower);
  }
  return uss::ParseColor(lower);
}

std::optional<float> ParseNumber(std::string_view text) {
  float value = 0;
  auto begin = text.data();
  if (!text.empty() && text.front() == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// A tag read from "<...>": its name (lower case), whether it closes, and its
// value after '=' (quotes removed).
struct Tag {
  std::string name;
  bool closing = false;
  std::string value;
  bool hasValue = false;
};

std::optional<Tag> ReadTag(std::string_view inner) {
  Tag tag;
  std::string_view rest = inner;
  if (!rest.empty() && rest.front() == '/') {
    tag.closing = true;
    rest.remove_prefix(1);
  }
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != '=' && rest[end] != ' ') ++end;
  tag.name = text::ToLower(rest.substr(0, end));
  if (tag.name.empty()) return std::nullopt;
  for (char c : tag.name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return std::nullopt;
  }
  rest.remove_prefix(end);
  if (!rest.empty() && rest.front() == '=') {
    std::string_view value = text::TrimView(rest.substr(1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    tag.value = std::string(value);
    tag.hasValue = true;
  } else if (!text::TrimView(rest).empty()) {
    // Attributes after a space (<sprite name="x">) are ignored.
    tag.hasValue = false;
  }
  return tag;
}

// Decodes an entity starting at text[pos] == '&'; the code point and the
// length consumed, or nothing.
std::optional<std::pair<char32_t, std::size_t>> ReadEntity(std::string_view text, std::size_t pos) {
  // Entities are short: look for the ';' within the next few characters only,
  // so that a text of many '&' stays linear.
  auto semicolon = text.substr(0, std::min(text.size(), pos + 11)).find(';', pos);
  if (semicolon == std::string_view::npos) return std::nullopt;
  std::string_view name = text.substr(pos + 1, semicolon - pos - 1);
  std::size_t length = semicolon - pos + 1;
  if (name == "lt") return std::make_pair(U'<', length);
  if (name == "gt") return std::make_pair(U'>', length);
  if (name == "amp") return std::make_pair(U'&', length);
  if (name == "quot") return std::make_pair(U'"', length);
  if (name == "apos") return std::make_pair(U'\'', length);
  if (name == "nbsp") return std::make_pair(U'\u00A0', length);
  if (name.size() >= 2 && name.front() == '#') {
    unsigned value = 0;
    std::string_view digits = name.substr(1);
    int base = 10;
    if (!digits.empty() && (digits.front() == 'x' || digits.front() == 'X')) {
      digits.remove_prefix(1);
      base = 16;
    }
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || value > 0x10FFFF || digits.empty()) {
      return std::nullopt;
    }
    return std::make_pair(static_cast<char32_t>(value), length);
  }
  return std::nullopt;
}

// Builds the spans in one pass. Each tag name sets one attribute of the
// style, so the open tags are kept as one stack per name: closing the
// innermost tag of a name pops that stack alone, and the style is rebuilt
// only when a tag opens or closes, never per character.
class Builder {
 public:
  void Append(char32_t c) {
    std::size_t units = c > 0xFFFF ? 2 : 1;
    if (styleChanged_ || spans_.empty()) {
      styleChanged_ = false;
      if (spans_.empty() || !(spans_.back().style == current_)) {
        spans_.push_back({{}, length_, 0, current_});
      }
    }
    text::AppendUtf8(spans_.back().text, c);
    spans_.back().length += units;
    text::AppendUtf8(plain_, c);
    length_ += units;
  }

  // Applies a tag; false when it is no tag of the rich text (it stays text).
  bool Apply(const Tag& tag) {
    const std::string& n = tag.name;
    if (n == "br" && !tag.closing) {
      Append(U'\n');
      return true;
    }
    if (n == "b") return Flag(tag, kBold);
    if (n == "i") return Flag(tag, kItalic);
    if (n == "u") return Flag(tag, kUnderline);
    if (n == "s") return Flag(tag, kStrike);
    if (n == "color" || n == "mark") {
      Kind kind = n == "color" ? kColor : kMark;
      if (tag.closing) return Close(kind);
      auto color = ParseTagColor(tag.value);
      if (!tag.hasValue || !color) return false;
      Change change;
      change.color = *color;
      Open(kind, std::move(change));
      return true;
    }
    if (n == "size") {
      if (tag.closing) return Close(kSize);
      if (!tag.hasValue) return false;
      Change change;
      std::string_view v = tag.value;
      if (text::EndsWith(v, "%")) {
        auto number = ParseNumber(v.substr(0, v.size() - 1));
        if (!number) return false;
        change.fontScale = *number / 100.0f;
      } else if (text::EndsWith(v, "em")) {
        auto number = ParseNumber(v.substr(0, v.size() - 2));
        if (!number) return false;
        change.fontScale = *number;
      } else {
        if (text::EndsWith(v, "px")) v = v.substr(0, v.size() - 2);
        bool relative = !v.empty() && (v.front() == '+' || v.front() == '-');
        auto number = ParseNumber(v);
        if (!number) return false;
        if (relative) {
          change.fontDelta = *number;
        } else {
          change.fontSize = *number;
        }
      }
      Open(kSize, std::move(change));
      return true;
    }
    if (n == "link") {
      if (tag.closing) {
        if (!Close(kLink)) return true;
        EndLink();
        return true;
      }
      Change change;
      change.linkId = tag.value;
      Open(kLink, std::move(change));
      // Links are listed in the order they open, which is the order of their
      // starts, the outer before the inner.
      openLinks_.push_back(links_.size());
      links_.push_back({tag.value, length_, 0, plain_.size(), 0});
      return true;
    }
    if (IsIgnoredTag(n)) return true;
    return false;
  }

  struct Result {
    std::string plain;
    std::size_t length = 0;
    std::vector<RichTextSpan> spans;
    std::vector<RichTextLink> links;
  };
  Result Take() {
    // Links left open end with the text.
    while (!openLinks_.empty()) EndLink();
    return {std::move(plain_), length_, std::move(spans_), std::move(links_)};
  }

 private:
  enum Kind { kBold, kItalic, kUnderline, kStrike, kColor, kMark, kSize, kLink, kKindCount };
  // What one open tag sets.
  struct Change {
    std::optional<Color> color;
    std::optional<float> fontSize;
    float fontScale = 1.0f;
    float fontDelta = 0.0f;
    std::string linkId;
  };

  void Open(Kind kind, Change change) {
    open_[kind].push_back(std::move(change));
    Restyle(kind);
  }
  // Ends the innermost open tag of the kind; the others keep their changes.
  bool Close(Kind kind) {
    if (open_[kind].empty()) return false;
    open_[kind].pop_back();
    Restyle(kind);
    return true;
  }
  // Sets the attribute of one kind from the innermost open tag of that kind.
  void Restyle(Kind kind) {
    styleChanged_ = true;
    const auto& stack = open_[kind];
    const Change* top = stack.empty() ? nullptr : &stack.back();
    switch (kind) {
      case kBold: current_.bold = top; break;
      case kItalic: current_.italic = top; break;
      case kUnderline: current_.underline = top; break;
      case kStrike: current_.strikethrough = top; break;
      case kColor: current_.color = top ? top->color : std::nullopt; break;
      case kMark: current_.mark = top ? top->color : std::nullopt; break;
      case kSize:
        current_.fontSize = top ? top->fontSize : std::nullopt;
        current_.fontScale = top ? top->fontScale : 1.0f;
        current_.fontDelta = top ? top->fontDelta : 0.0f;
        break;
      case kLink: current_.linkId = top ? top->linkId : std::string(); break;
      case kKindCount: break;
    }
  }
  void EndLink() {
    RichTextLink& link = links_[openLinks_.back()];
    link.length = length_ - link.start;
    link.byteLength = plain_.size() - link.byteStart;
    openLinks_.pop_back();
  }
  bool Flag(const Tag& tag, Kind kind) {
    if (tag.closing) {
      Close(kind);
      return true;
    }
    Open(kind, {});
    return true;
  }

  std::vector<Change> open_[kKindCount];
  RichTextStyle current_;
  bool styleChanged_ = false;
  std::vector<std::size_t> openLinks_;  // indexes in links_
  std::vector<RichTextLink> links_;
  std::vector<RichTextSpan> spans_;
  std::string plain_;
  std::size_t length_ = 0;
};

}  // namespace

bool RichTextStyle::operator==(const RichTextStyle& o) const {
  auto sameColor = [](const std::optional<Color>& a, const std::optional<Color>& b) {
    return a.has_value() == b.has_value() && (!a || (a->r == b->r && a->g == b->g && a->b == b->b && a->a == b->a));
  };
  return bold == o.bold && italic == o.italic && underline == o.underline && strikethrough == o.strikethrough &&
         sameColor(color, o.color) && sameColor(mark, o.mark) && fontSize == o.fontSize && fontScale == o.fontScale &&
         fontDelta == o.fontDelta && linkId == o.linkId;
}

RichText RichText::Parse(std::string_view markup) {
  Builder builder;
  bool noparse = false;
  std::size_t pos = 0;
  // The next '>' at or after a position, found once and reused, so that a
  // text of many '<' is read in linear time.
  std::size_t nextClose = 0;
  while (pos < markup.size()) {
    char c = markup[pos];
    if (c == '<') {
      if (nextClose != std::string_view::npos && nextClose <= pos) nextClose = markup.find('>', pos + 1);
      std::size_t close = nextClose;
      if (close != std::string_view::npos && close - pos - 1 <= kMaxTagLength) {
        std::string_view inner = markup.substr(pos + 1, close - pos - 1);
        if (noparse) {
          if (text::EqualsIgnoreCase(inner, "/noparse")) {
            noparse = false;
            pos = close + 1;
            continue;
          }
        } else if (auto tag = ReadTag(inner)) {
          if (tag->name == "noparse") {
            noparse = !tag->closing;
            pos = close + 1;
            continue;
          }
          if (builder.Apply(*tag)) {
            pos = close + 1;
            continue;
          }
        }
      }
    }
    if (c == '&') {
      if (auto entity = ReadEntity(markup, pos)) {
        builder.Append(entity->first);
        pos += entity->second;
        continue;
      }
    }
    std::size_t next = pos;
    char32_t cp = text::DecodeNext(markup, next);
    builder.Append(cp);
    pos = next;
  }
  auto built = builder.Take();
  RichText result;
  result.plain_ = std::move(built.plain);
  result.length_ = built.length;
  result.spans_ = std::move(built.spans);
  result.links_ = std::move(built.links);
  return result;
}

RichText RichText::Plain(std::string_view plainText) {
  RichText result;
  result.plain_ = std::string(plainText);
  result.length_ = text::Utf16Length(plainText);
  if (!plainText.empty()) result.spans_.push_back({result.plain_, 0, result.length_, {}});
  return result;
}

std::string RichText::Strip(std::string_view markup) { return Parse(markup).plain_; }

const RichTextLink* RichText::LinkAt(std::size_t index) const {
  // The innermost (latest starting) link that holds the index.
  const RichTextLink* found = nullptr;
  for (const auto& link : links_) {
    if (index >= link.start && index < link.start + link.length) found = &link;
  }
  return found;
}

std::optional<std::string> RichText::LinkIdAt(std::size_t index) const {
  const RichTextLink* link = LinkAt(index);
  return link ? std::optional<std::string>(link->id) : std::nullopt;
}

const RichTextSpan* RichText::SpanAt(std::size_t index) const {
  for (const auto& span : spans_) {
    if (index >= span.start && index < span.start + span.length) return &span;
  }
  return nullptr;
}

}  // namespace engine::ui
