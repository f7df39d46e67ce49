#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine::ui {

// The look of a run of rich text.
struct RichTextStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  std::optional<Color> color;  // none: the element's colour
  std::optional<Color> mark;   // highlight behind the text
  // Font size: an absolute size in pixels, or a scale and a delta of the
  // element's size (<size=150%>, <size=1.5em>, <size=+2>).
  std::optional<float> fontSize;
  float fontScale = 1.0f;
  float fontDelta = 0.0f;
  std::string linkId;  // empty: not in a link

  float ResolveFontSize(float baseSize) const { return fontSize ? *fontSize : baseSize * fontScale + fontDelta; }
  bool operator==(const RichTextStyle& other) const;
};

// A run of text with one style. Start and length count UTF-16 code units
// of the plain text, the way the application counts characters.
struct RichTextSpan {
  std::string text;
  std::size_t start = 0;
  std::size_t length = 0;
  RichTextStyle style;
};

// A link's place in the plain text; RichText::LinkText gives its text, which
// is kept once in the plain text however deeply links nest.
struct RichTextLink {
  std::string id;
  std::size_t start = 0;  // UTF-16 index in the plain text
  std::size_t length = 0;
  std::size_t byteStart = 0;  // the same range in bytes of the UTF-8 plain text
  std::size_t byteLength = 0;
};

// Rich text markup read into styled spans. The tags:
//   <b> <i> <u> <s>, <color=#rrggbb[aa]> (also quoted, or a colour name),
//   <size=20> (pixels), <size=150%>, <size=1.5em>, <size=+2> / <size=-2>,
//   <mark=#rrggbbaa>, <link="id"> (also <link=id>), <br> (a line break),
//   <noparse>...</noparse> (tags inside are text), each closed by </name>.
// A closing tag ends the innermost open tag of its name; closing tags
// without an opening one are dropped. Tags of the text engine that change
// nothing here (alpha, font-weight, sup, sub, nobr and the like) are read and
// ignored; anything else that looks like a tag stays as text. The entities
// &lt; &gt; &amp; &quot; &apos; and &#N; / &#xN; are decoded.
class RichText {
 public:
  RichText() = default;
  static RichText Parse(std::string_view markup);
  // The text without markup, as a plain label would show it.
  static std::string Strip(std::string_view markup);
  // Plain text only (no tags read, no entities decoded).
  static RichText Plain(std::string_view text);
  // Parse or Plain, as a text element's rich-text flag says.
  static RichText Read(std::string_view text, bool richText) { return richText ? Parse(text) : Plain(text); }

  const std::string& PlainText() const { return plain_; }
  // UTF-16 length of the plain text.
  std::size_t Length() const { return length_; }
  const std::vector<RichTextSpan>& Spans() const { return spans_; }
  // The links in the order they open (by start, an outer before an inner).
  const std::vector<RichTextLink>& Links() const { return links_; }
  std::string_view LinkText(const RichTextLink& link) const {
    return std::string_view(plain_).substr(link.byteStart, link.byteLength);
  }
  // The link that holds the character at a UTF-16 index of the plain text.
  const RichTextLink* LinkAt(std::size_t index) const;
  std::optional<std::string> LinkIdAt(std::size_t index) const;
  // The span that holds the character at a UTF-16 index.
  const RichTextSpan* SpanAt(std::size_t index) const;

 private:
  std::string plain_;
  std::size_t length_ = 0;
  std::vector<RichTextSpan> spans_;
  std::vector<RichTextLink> links_;
};

}  // namespace engine::ui
