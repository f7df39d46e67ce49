/*
 * Turns lesson markdown into rich text with tags, and reads the links of the same text as cues
 * with relative positions. Conversion runs in passes over the whole string: line rules, then span
 * rules, then links, each pass working on the output of the one before. FindLinks serves the
 * conversion, the cue extraction and the protection of link targets, so they agree on what a link
 * is. Both outputs take their ids from NormalizeLinkTarget, which records each id's key for
 * ResolveAlias to look up.
 */
#include "learning/MarkdownRichTextConverter.h"

#include "engine/core/Crypto.h"
#include "learning/StructureGroupResolver.h"

namespace velmora::learning {

namespace text = engine::text;

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
// Letters, digits and '_' (every non-ASCII byte counts as a letter), so that
// "_" inside snake_case words never opens or closes an italic span.
bool IsWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_';
}
bool IsSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// ---- Line rules -----------------------------------------------------------

// Applies one line rule to every line; the rule appends its replacement and
// returns true, or returns false to keep the line.
template <typename Rule>
std::string ForEachLine(std::string_view input, Rule rule) {
  std::string out;
  out.reserve(input.size() + input.size() / 8);
  std::size_t pos = 0;
  while (true) {
    const auto newline = input.find('\n', pos);
    const auto line = input.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
    // A rule has to decide before it appends anything, because a false result adds the untouched
    // line after whatever is already in the output. A text ending in a newline passes one last
    // empty line through here and keeps its ending.
    if (!rule(line, out)) out += line;
    if (newline == std::string_view::npos) break;
    out.push_back('\n');
    pos = newline + 1;
  }
  return out;
}

std::string_view TrimEndBlanks(std::string_view s) {
  while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
  return s;
}

std::size_t SkipBlanks(std::string_view s, std::size_t i) {
  while (i < s.size() && IsBlankChar(s[i])) ++i;
  return i;
}

bool HeadingRule(std::string_view line, std::string& out) {
  std::size_t hashes = 0;
  while (hashes < line.size() && line[hashes] == '#') ++hashes;
  // The hashes must start the line and be followed by a blank, so "#tag" stays text. "## Heart "
  // becomes the level 2 tag, "Heart" and the closing tag; one hash, or four and more, use the
  // general heading tag.
  if (hashes == 0 || hashes == line.size() || !IsBlankChar(line[hashes])) return false;
  const auto heading = TrimEndBlanks(line.substr(SkipBlanks(line, hashes)));
  if (heading.empty()) return false;
  out += hashes == 2   ? MarkdownRichTextConverter::kHeading2Tag
         : hashes == 3 ? MarkdownRichTextConverter::kHeading3Tag
                       : MarkdownRichTextConverter::kHeadingTag;
  out += heading;
  out += MarkdownRichTextConverter::kHeadingCloseTag;
  return true;
}

bool BulletRule(std::string_view line, std::string& out) {
  const auto marker = SkipBlanks(line, 0);
  if (marker + 1 >= line.size()) return false;
  const char c = line[marker];
  // The blank after the marker tells a bullet from a line that begins with "**bold**". "  - item"
  // keeps its two blanks and gets the bullet in place of "- ".
  if ((c != '-' && c != '*' && c != '+') || !IsBlankChar(line[marker + 1])) return false;
  const auto item = line.substr(SkipBlanks(line, marker + 1));
  if (item.empty()) return false;
  out += line.substr(0, marker);  // nesting indentation stays
  out += MarkdownRichTextConverter::kBullet;
  out += item;
  return true;
}

bool NumberedRule(std::string_view line, std::string& out) {
  const auto start = SkipBlanks(line, 0);
  auto i = start;
  while (i < line.size() && IsDigitChar(line[i])) ++i;
  // The length is tested before the two characters are read, so a line that ends in its number is
  // left alone. "12) Rest" and "12. Rest" both become "12", the separator and "Rest".
  if (i == start || i + 1 >= line.size() || (line[i] != '.' && line[i] != ')') || !IsBlankChar(line[i + 1])) {
    return false;
  }
  const auto item = line.substr(SkipBlanks(line, i + 1));
  if (item.empty()) return false;
  out += line.substr(0, start);
  out += line.substr(start, i - start);
  out += MarkdownRichTextConverter::kNumberSeparator;
  out += item;
  return true;
}

bool QuoteRule(std::string_view line, std::string& out) {
  const auto marker = SkipBlanks(line, 0);
  if (marker >= line.size() || line[marker] != '>') return false;
  auto rest = line.substr(marker + 1);
  // One blank goes and further ones stay as part of the quote. A lone ">" still gives an empty
  // quote, and blanks before the marker are dropped.
  if (!rest.empty() && IsBlankChar(rest.front())) rest.remove_prefix(1);
  out += MarkdownRichTextConverter::kQuoteOpen;
  out += rest;
  out += MarkdownRichTextConverter::kQuoteClose;
  return true;
}

// ---- Span rules -----------------------------------------------------------

// Byte ranges of link targets, which span delimiters never match inside.
class Protected {
 public:
  explicit Protected(std::string_view text) {
    for (const auto& link : MarkdownRichTextConverter::FindLinks(text)) {
      ranges_.emplace_back(link.targetStart, link.targetEnd);
    }
  }
  // Whether [pos, pos + length) touches a target; one scan asks in
  // increasing position order.
  bool Covers(std::size_t pos, std::size_t length) {
    while (next_ < ranges_.size() && ranges_[next_].second <= pos) ++next_;
    // In "[a](x_y)" the target covers bytes 4 to 7, end excluded. The "_" at 5 gives 4 < 6, so it
    // is covered and cannot open or close a span.
    return next_ < ranges_.size() && ranges_[next_].first < pos + length;
  }

 private:
  std::vector<std::pair<std::size_t, std::size_t>> ranges_;
  // Moves forward only, so each scan needs a fresh object; a question about an earlier position
  // would miss ranges already passed.
  std::size_t next_ = 0;
};

struct SpanRule {
  std::string_view delimiter;
  std::string_view open;
  std::string_view close;
  // Underscore italics: no word character outside the delimiters.
  bool wordBounded = false;
};

// A one-character delimiter never touches another copy of its character, so
// "*" and "_" do not match inside "**" and "__".
bool TouchesRun(std::string_view s, std::size_t i, const SpanRule& rule) {
  const char c = rule.delimiter.front();
  return rule.delimiter.size() == 1 && ((i > 0 && s[i - 1] == c) || (i + 1 < s.size() && s[i + 1] == c));
}

bool IsOpener(std::string_view s, std::size_t i, const SpanRule& rule) {
  const auto d = rule.delimiter.size();
  // The length test also guards the read of the character after the delimiter. A delimiter at the
  // end of the text, or one followed by a space, opens nothing.
  if (s.compare(i, d, rule.delimiter) != 0 || i + d >= s.size() || IsSpaceByte(s[i + d])) return false;
  if (TouchesRun(s, i, rule)) return false;
  // In "snake_case" the "_" follows a letter and is refused. Rules without the flag, such as "*",
  // may open inside a word.
  return !(rule.wordBounded && i > 0 && IsWordByte(s[i - 1]));
}

bool IsCloser(std::string_view s, std::size_t i, const SpanRule& rule) {
  const auto d = rule.delimiter.size();
  if (i == 0 || s.compare(i, d, rule.delimiter) != 0 || IsSpaceByte(s[i - 1])) return false;
  if (TouchesRun(s, i, rule)) return false;
  return !(rule.wordBounded && i + d < s.size() && IsWordByte(s[i + d]));
}

// Replaces every delimited span, leftmost and shortest first, as a lazy
// single-line regular expression would.
std::string ApplySpanRule(std::string_view s, const SpanRule& rule) {
  const char first = rule.delimiter.front();
  if (s.find(rule.delimiter) == std::string_view::npos) return std::string(s);
  // Built anew for each rule, because the tags added by the rule before have shifted the offsets.
  Protected targets(s);
  std::string out;
  out.reserve(s.size() + 16);
  std::size_t copied = 0;
  std::size_t pos = 0;
  const auto d = rule.delimiter.size();
  while (true) {
    auto opener = s.find(first, pos);
    while (opener != std::string_view::npos && (!IsOpener(s, opener, rule) || targets.Covers(opener, d))) {
      opener = s.find(first, opener + 1);
    }
    if (opener == std::string_view::npos) break;
    // The content holds at least one character.
    auto closer = s.find(first, opener + d + 1);
    while (closer != std::string_view::npos && (!IsCloser(s, closer, rule) || targets.Covers(closer, d))) {
      closer = s.find(first, closer + 1);
    }
    // No closer after this opener means none after any later one either.
    if (closer == std::string_view::npos) break;
    // A longer run closes at its end ("***x***" is bold around "*x*").
    while (closer + d < s.size() && s[closer + d] == first) ++closer;
    out.append(s.substr(copied, opener - copied));
    out += rule.open;
    out.append(s.substr(opener + d, closer - opener - d));
    out += rule.close;
    // Scanning goes on behind the closer, so the content just copied is not searched again by this
    // rule.
    copied = pos = closer + d;
  }
  out.append(s.substr(copied));
  return out;
}

constexpr SpanRule kBold{"**", "<b>", "</b>"};
constexpr SpanRule kItalicAsterisk{"*", "<i>", "</i>"};
constexpr SpanRule kItalicUnderscore{"_", "<i>", "</i>", true};
constexpr SpanRule kUnderline{"__", "<u>", "</u>"};
constexpr SpanRule kStrike{"~~", "<s>", "</s>"};

bool HoldsTagBreakingChar(std::string_view s) { return s.find_first_of("\"<>") != std::string_view::npos; }

}  // namespace

std::vector<MarkdownRichTextConverter::LinkMatch> MarkdownRichTextConverter::FindLinks(std::string_view s) {
  std::vector<LinkMatch> links;
  std::size_t pos = 0;
  while (true) {
    const auto open = s.find('[', pos);
    if (open == std::string_view::npos) break;
    // [^\]]+ runs to the first ']'; every '[' before it meets the same one.
    const auto close = s.find(']', open + 1);
    if (close == std::string_view::npos) break;
    // Empty brackets are no link; the search resumes right behind the '['.
    if (close == open + 1) {
      pos = open + 1;
      continue;
    }
    if (close + 1 >= s.size() || s[close + 1] != '(') {
      pos = close + 1;
      continue;
    }
    const auto end = s.find(')', close + 2);
    // Without a ')' after this point no later link can be complete either, so the search ends.
    if (end == std::string_view::npos) break;
    if (end == close + 2) {
      pos = close + 1;
      continue;
    }
    // The leftmost '[' before the ']' starts the match.
    links.push_back({open, end + 1, open + 1, close, close + 2, end});
    pos = end + 1;
  }
  return links;
}

std::size_t MarkdownRichTextConverter::FindBodyEnd(std::string_view s) {
  std::size_t pos = 0;
  while (pos <= s.size()) {
    const auto newline = s.find('\n', pos);
    auto line = s.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
    auto word = text::TrimView(line);
    const bool heading = !word.empty() && word.front() == '#';
    while (!word.empty() && word.front() == '#') word.remove_prefix(1);
    const bool spaced = !word.empty() && (word.front() == ' ' || word.front() == '\t');
    // This test needs a blank after the hashes and sees the words with any colon still on. The
    // word list below is tried with or without hashes and ignores one trailing colon. Both compare
    // without regard to case and return the start of the line.
    if (heading && spaced && (text::EqualsIgnoreCase(text::TrimView(word), kSectionMarkers[1]) ||
                    text::EqualsIgnoreCase(text::TrimView(word), kSectionMarkers[2]))) {
      return pos;
    }
    if (!word.empty() && word.back() == ':') word.remove_suffix(1);
    word = text::TrimView(word);
    for (auto marker : kBodyEndWords) {
      if (!word.empty() && text::EqualsIgnoreCase(word, marker)) return pos;
    }
    if (newline == std::string_view::npos) break;
    pos = newline + 1;
  }
  return s.size();
}

std::string MarkdownRichTextConverter::ToRichText(std::string_view markdown) {
  if (markdown.empty()) return {};
  // Lines are cut at '\n' and '\r' does not count as a blank, so a leftover '\r' would end up
  // inside the heading and quote tags.
  std::string s = text::Replace(markdown, "\r\n", "\n");
  s = ForEachLine(s, HeadingRule);
  s = ForEachLine(s, BulletRule);
  s = ForEachLine(s, NumberedRule);
  s = ForEachLine(s, QuoteRule);
  // Bold must come before the asterisk italics: in "***x***" each '*' touches another until bold
  // has taken the outer pairs, and then "*x*" inside can match.
  for (const auto* rule : {&kBold, &kItalicAsterisk, &kItalicUnderscore, &kUnderline, &kStrike}) {
    s = ApplySpanRule(s, *rule);
  }

  // Links are replaced after the spans, so a delimiter in an id written into a tag is not read as
  // markup. They are searched again here because the passes above moved the offsets.
  const auto links = FindLinks(s);
  if (links.empty()) return s;
  std::string out;
  out.reserve(s.size() + links.size() * 48);
  std::size_t copied = 0;
  for (const auto& link : links) {
    out.append(s, copied, link.start - copied);
    out += "<link=\"";
    out += NormalizeLinkTarget(std::string_view(s).substr(link.targetStart, link.targetEnd - link.targetStart));
    out += "\">";
    out += kLinkStyleOpen;
    out.append(s, link.textStart, link.textEnd - link.textStart);
    out += kLinkStyleClose;
    out += "</link>";
    copied = link.end;
  }
  out.append(s, copied);
  return out;
}

std::vector<LinkCue> MarkdownRichTextConverter::ExtractLinkCues(std::string_view markdown) {
  std::vector<LinkCue> cues;
  if (markdown.empty()) return cues;
  const auto bodyEnd = text::Utf16IndexFromUtf8Offset(markdown, FindBodyEnd(markdown));
  // At least 1, so that a text whose body is empty does not divide by zero.
  const float denominator = static_cast<float>(std::max<std::size_t>(1, bodyEnd));
  // UTF-16 indexes, counted forward once over the text.
  std::size_t bytesCounted = 0;
  std::size_t utf16Index = 0;
  for (const auto& link : FindLinks(markdown)) {
    // Adds just the stretch since the previous link instead of counting from the start each time.
    utf16Index += text::Utf16Length(markdown.substr(bytesCounted, link.start - bytesCounted));
    bytesCounted = link.start;
    // With a body of 200 units, a link at 50 gets 0.25 and one behind the body, at 230, is held at
    // 1. The positions never decrease, which the player's binary search over its steps relies on.
    const float position = std::min(1.0f, static_cast<float>(utf16Index) / denominator);
    cues.emplace_back(NormalizeLinkTarget(markdown.substr(link.targetStart, link.targetEnd - link.targetStart)),
                      std::string(markdown.substr(link.textStart, link.textEnd - link.textStart)), position);
  }
  return cues;
}

std::string MarkdownRichTextConverter::NormalizeLinkTarget(std::string_view target) {
  if (text::IsBlank(target)) return std::string(target);
  std::string key = StructureGroupResolver::NormalizeNameKey(target);
  // A key that is too long in UTF-16 units, or that holds a quote or angle bracket, would not fit
  // the link tag's quoted id, so a hash stands in for it.
  std::string id = text::Utf16Length(key) > kMaxPlainIdLength || HoldsTagBreakingChar(key)
                       ? std::string(kHashedIdPrefix) + ComputeShortHash(key)
                       : key;
  // The id is finished before the key is moved into the table. An id already present keeps its
  // first key.
  links_.try_emplace(id, std::move(key));
  return id;
}

std::string MarkdownRichTextConverter::ResolveAlias(std::string_view linkId) {
  if (linkId.empty()) return {};
  auto found = links_.find(linkId);
  // An id that was not recorded comes back unchanged, so callers may pass plain names as well as
  // link ids.
  return found == links_.end() ? std::string(linkId) : found->second;
}

std::string MarkdownRichTextConverter::ComputeShortHash(std::string_view value) {
  const auto digest = engine::crypto::Sha1(value);
  // Eight bytes of the digest give sixteen hex digits, so the id has the same short length
  // whatever the key.
  return engine::crypto::ToHex(engine::crypto::ByteView(digest.data(), 8));
}

}  // namespace velmora::learning
