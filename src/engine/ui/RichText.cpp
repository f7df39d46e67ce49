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
  auto semicolon = text.find(';', pos);
  if (semicolon == std::string_view::npos || semicolon - pos > 10) return std::nullopt;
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

class Builder {
 public:
  void Append(char32_t c) {
    std::string utf8;
    text::AppendUtf8(utf8, c);
    std::size_t units = c > 0xFFFF ? 2 : 1;
    const RichTextStyle& style = Current();
    if (!spans_.empty() && spans_.back().style == style) {
      spans_.back().text += utf8;
      spans_.back().length += units;
    } else {
      spans_.push_back({utf8, length_, units, style});
    }
    plain_ += utf8;
    length_ += units;
    for (auto& link : openLinks_) {
      link.text += utf8;
      link.length += units;
    }
  }

  // Applies a tag; false when it is no tag of the rich text (it stays text).
  bool Apply(const Tag& tag) {
    const std::string& n = tag.name;
    if (n == "br" && !tag.closing) {
      Append(U'\n');
      return true;
    }
    if (n == "b") return Flag(tag, &RichTextStyle::bold);
    if (n == "i") return Flag(tag, &RichTextStyle::italic);
    if (n == "u") return Flag(tag, &RichTextStyle::underline);
    if (n == "s") return Flag(tag, &RichTextStyle::strikethrough);
    if (n == "color" || n == "mark") {
      if (tag.closing) return Close(n);
      auto color = ParseTagColor(tag.value);
      if (!tag.hasValue || !color) return false;
      RichTextStyle style = Current();
      (n == "color" ? style.color : style.mark) = *color;
      Open(n, style);
      return true;
    }
    if (n == "size") {
      if (tag.closing) return Close(n);
      if (!tag.hasValue) return false;
      RichTextStyle style = Current();
      std::string_view v = tag.value;
      if (text::EndsWith(v, "%")) {
        auto number = ParseNumber(v.substr(0, v.size() - 1));
        if (!number) return false;
        style.fontSize.reset();
        style.fontScale = *number / 100.0f;
        style.fontDelta = 0;
      } else if (text::EndsWith(v, "em")) {
        auto number = ParseNumber(v.substr(0, v.size() - 2));
        if (!number) return false;
        style.fontSize.reset();
        style.fontScale = *number;
        style.fontDelta = 0;
      } else {
        if (text::EndsWith(v, "px")) v = v.substr(0, v.size() - 2);
        bool relative = !v.empty() && (v.front() == '+' || v.front() == '-');
        auto number = ParseNumber(v);
        if (!number) return false;
        if (relative) {
          style.fontSize.reset();
          style.fontScale = 1.0f;
          style.fontDelta = *number;
        } else {
          style.fontSize = *number;
        }
      }
      Open(n, style);
      return true;
    }
    if (n == "link") {
      if (tag.closing) {
        if (!Close(n)) return true;
        if (!openLinks_.empty()) {
          links_.push_back(std::move(openLinks_.back()));
          openLinks_.pop_back();
        }
        return true;
      }
      RichTextStyle style = Current();
      style.linkId = tag.value;
      Open(n, style);
      openLinks_.push_back({tag.value, {}, length_, 0});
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
    while (!openLinks_.empty()) {
      links_.push_back(std::move(openLinks_.back()));
      openLinks_.pop_back();
    }
    std::sort(links_.begin(), links_.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return {std::move(plain_), length_, std::move(spans_), std::move(links_)};
  }

 private:
  const RichTextStyle& Current() const {
    static const RichTextStyle plain;
    return stack_.empty() ? plain : stack_.back().second;
  }
  void Open(const std::string& name, RichTextStyle style) { stack_.emplace_back(name, std::move(style)); }
  // Ends the innermost open tag of the name; the tags opened inside it stay
  // open with their own changes kept.
  bool Close(const std::string& name) {
    for (std::size_t i = stack_.size(); i-- > 0;) {
      if (stack_[i].first != name) continue;
      // Rebuild the styles above it without this tag's change.
      std::vector<std::pair<std::string, RichTextStyle>> above(stack_.begin() + static_cast<long>(i) + 1, stack_.end());
      stack_.resize(i);
      for (auto& [tagName, style] : above) {
        RichTextStyle rebuilt = stack_.empty() ? RichTextStyle{} : stack_.back().second;
        ReapplyChange(tagName, style, rebuilt);
        stack_.emplace_back(tagName, rebuilt);
      }
      return true;
    }
    return false;
  }
  // Carries the change a tag made (its own attribute) onto another base.
  static void ReapplyChange(const std::string& name, const RichTextStyle& withTag, RichTextStyle& target) {
    if (name == "b") target.bold = true;
    else if (name == "i") target.italic = true;
    else if (name == "u") target.underline = true;
    else if (name == "s") target.strikethrough = true;
    else if (name == "color") target.color = withTag.color;
    else if (name == "mark") target.mark = withTag.mark;
    else if (name == "size") {
      target.fontSize = withTag.fontSize;
      target.fontScale = withTag.fontScale;
      target.fontDelta = withTag.fontDelta;
    } else if (name == "link") target.linkId = withTag.linkId;
  }
  bool Flag(const Tag& tag, bool RichTextStyle::*member) {
    if (tag.closing) {
      Close(tag.name);
      return true;
    }
    RichTextStyle style = Current();
    style.*member = true;
    Open(tag.name, style);
    return true;
  }

  std::vector<std::pair<std::string, RichTextStyle>> stack_;
  std::vector<RichTextLink> openLinks_;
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
  while (pos < markup.size()) {
    char c = markup[pos];
    if (c == '<') {
      auto close = markup.find('>', pos + 1);
      if (close != std::string_view::npos) {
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
