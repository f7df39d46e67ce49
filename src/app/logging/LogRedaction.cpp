#include "app/logging/LogRedaction.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/core/ScanSteps.h"

namespace velmora {

namespace {

constexpr std::string_view kQueryMark = "?<query>";
constexpr std::string_view kEmailMark = "<e-mail>";
constexpr std::string_view kTokenMark = "<token>";
constexpr std::string_view kWithheld = "<withheld>";
constexpr std::string_view kBodyWithheld = " [answer withheld]";

// Words that make a field name secret wherever they stand in it:
// "refreshToken", "client_secret", "X-Api-Key", "session_id", "otp".
constexpr std::array<std::string_view, 18> kSecretWords = {
    "token", "tokens", "secret", "secrets", "password", "passwords", "passwd", "pwd", "key",
    "keys", "code", "codes", "session", "sessions", "otp", "cookie", "credential", "credentials"};
// Whole names (lower case, without '_' and '-') and name endings that are
// secret although they are written as one word: "apikey", "accesstoken".
constexpr std::array<std::string_view, 3> kSecretNames = {"apikey", "sessionid", "otpcode"};
constexpr std::array<std::string_view, 5> kSecretEndings = {"token", "secret", "password", "passwd", "authorization"};
// The words of a name that only name something ordinary before "code":
// "status_code", "language-code".
constexpr std::array<std::string_view, 9> kPlainCodeOwners = {
    "status", "error", "http", "response", "exit", "result", "country", "language", "locale"};
// A path segment after one of these is a secret when it holds a digit:
// "/reset/7f3c…", "/verify/482193".
constexpr std::array<std::string_view, 12> kTokenParents = {
    "reset", "verify", "verification", "confirm", "activate", "invite",
    "magic", "token", "tokens", "code", "session", "secret"};
// Path segments at least this long, of letters and digits (and '-', '_')
// with both in them, read as tokens or keys.
constexpr std::size_t kOpaqueSegmentLength = 16;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
int HexValue(char c) { return IsDigit(c) ? c - '0' : Lower(c) - 'a' + 10; }
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}
template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  for (auto candidate : words) {
    if (EqualsIgnoreCase(word, candidate)) return true;
  }
  return false;
}

// Characters that end an address or a word inside a message. The marks
// ("<token>") do not: an address keeps its marks when it is redacted again.
bool EndsWord(char c) { return IsSpace(c) || c == '"' || c == '\'' || c == '`'; }
bool IsEmailLocal(char c) { return IsAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-'; }
bool IsEmailDomain(char c) { return IsAlnum(c) || c == '.' || c == '-'; }
bool IsBase64Url(char c) { return IsAlnum(c) || c == '-' || c == '_'; }
bool IsTokenChar(char c) { return IsBase64Url(c) || c == '.' || c == '+' || c == '/' || c == '='; }
bool IsNameChar(char c) { return IsAlnum(c) || c == '_' || c == '-'; }
bool IsSchemeChar(char c) { return IsAlnum(c) || c == '+' || c == '-' || c == '.'; }
// Where a value that is not quoted ends.
bool EndsValue(char c) {
  return EndsWord(c) || c == '<' || c == '>' || c == '&' || c == ',' || c == '}' || c == ')' || c == ';';
}

// The character at `at` with a percent escape decoded: the character and
// how many characters of the text it took.
std::pair<char, std::size_t> DecodedAt(std::string_view text, std::size_t at) {
  if (text[at] == '%' && at + 2 < text.size() && IsHex(text[at + 1]) && IsHex(text[at + 2])) {
    return {static_cast<char>(HexValue(text[at + 1]) * 16 + HexValue(text[at + 2])), 3};
  }
  return {text[at], 1};
}

struct HomeFolder {
  std::mutex mutex;
  std::optional<std::string> value;
};
HomeFolder& Home() {
  static HomeFolder home;
  return home;
}
std::string HomePrefix() {
  auto& home = Home();
  std::lock_guard lock(home.mutex);
  if (!home.value) {
    const char* env = std::getenv("HOME");
    home.value = env ? std::string(env) : std::string();
  }
  std::string folder = *home.value;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // "/" or nothing is no folder worth hiding.
  return folder.size() > 1 ? folder + "/" : std::string();
}

// Adds up the characters a pass steps over and reports them when it ends.
class StepCount {
 public:
  StepCount() = default;
  StepCount(const StepCount&) = delete;
  StepCount& operator=(const StepCount&) = delete;
  ~StepCount() { engine::ScanSteps::Add(steps_); }
  void Add(std::size_t steps) { steps_ += steps; }

 private:
  std::size_t steps_ = 0;
};

// ---- Answer bodies ----------------------------------------------------------

// Whether the line starts a log entry: "[" letters "]", as "[Warning]" or
// "[engine]" do.
bool StartsLogEntry(std::string_view line) {
  if (line.size() < 3 || line[0] != '[') return false;
  std::size_t i = 1;
  while (i < line.size() && IsLetter(line[i])) ++i;
  return i > 1 && i < line.size() && line[i] == ']';
}

// An answer body runs from the marker to the end of the text, or to the next
// line that starts a log entry when the text is a log's tail.
std::string DropBodies(std::string_view text, StepCount& steps) {
  if (text.find(LogRedaction::kBodyMarker) == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  bool inBody = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    steps.Add(line.size() + 1);
    if (inBody && StartsLogEntry(line)) {
      inBody = false;
      out += '\n';
    }
    if (!inBody) {
      if (const std::size_t marker = line.find(LogRedaction::kBodyMarker); marker != std::string_view::npos) {
        out += line.substr(0, marker);
        out += kBodyWithheld;
        inBody = true;
      } else {
        out += line;
        if (end < text.size()) out += '\n';
      }
    }
    start = end + 1;
  }
  return out;
}

// ---- Words: addresses, tokens, e-mail addresses -----------------------------

class WordRedactor {
 public:
  // `home`: the home folder's path with its last '/' ("" for none).
  WordRedactor(std::string& out, StepCount& steps, std::string_view home)
      : out_(out), steps_(steps), home_(home) {}

  // Every word of the text: addresses and paths lose user information,
  // query, fragment and tokens in their path; tokens and e-mail addresses
  // become marks wherever they stand.
  void Text(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
      // What stands before is read from what was written: a path after a
      // mark ("<e-mail>/reset/…") is read as it is when the text is
      // redacted again.
      const char before = out_.empty() ? ' ' : out_.back();
      bool address = false;
      if (text[i] == '/' || text.substr(i, 2) == "~/") {
        // A path ("~/" is one from the home folder, as written below).
        address = EndsWord(before) || std::string_view("([=:").find(before) != std::string_view::npos ||
                  out_.ends_with(kEmailMark) || out_.ends_with(kTokenMark);
      } else if (IsSchemeChar(text[i]) && !IsSchemeChar(before)) {
        // Each run of scheme characters is read once: is it followed by "://"?
        std::size_t run = i;
        while (run < n && IsSchemeChar(text[run])) ++run;
        steps_.Add(run - i);
        address = text.substr(run, 3) == "://";
      }
      if (address) {
        std::size_t end = i;
        while (end < n && !EndsWord(text[end])) ++end;
        Address(text.substr(i, end - i), true);
        i = end;
        continue;
      }
      Plain(text, i);
    }
  }

  // One address or path: scheme, host and port (without user information),
  // the path with its tokens and e-mail addresses marked and the home
  // folder at its start written "~/" when there is no host, and the mark of
  // a query or fragment. `inText`: punctuation closing a sentence after the
  // query stays.
  void Address(std::string_view address, bool inText) {
    std::size_t pos = 0;
    bool hostless = true;
    // A scheme is a run of scheme characters before "://" at the start.
    std::size_t scheme = 0;
    while (scheme < address.size() && IsSchemeChar(address[scheme])) ++scheme;
    if (scheme == 0 || address.substr(scheme, 3) != "://") scheme = std::string_view::npos;
    if (scheme != std::string_view::npos || address.starts_with("//")) {
      pos = scheme != std::string_view::npos ? scheme + 3 : 2;
      out_ += address.substr(0, pos);
      const std::size_t authorityEnd = std::min(address.find_first_of("/?#", pos), address.size());
      std::string_view authority = address.substr(pos, authorityEnd - pos);
      if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
      out_ += authority;
      hostless = authority.empty();
      pos = authorityEnd;
    }
    if (hostless && !home_.empty() && address.substr(pos).starts_with(home_)) {
      out_ += "~/";
      pos += home_.size();
    }
    const std::size_t cut = std::min(address.find_first_of("?#", pos), address.size());
    steps_.Add(address.size());
    Path(address.substr(pos, cut - pos));
    if (cut + 1 < address.size()) {
      std::size_t tail = address.size();
      while (inText && tail > cut + 1 && std::string_view(":,;.)]").find(address[tail - 1]) != std::string_view::npos) {
        --tail;
      }
      out_ += kQueryMark;
      out_ += address.substr(tail);
    } else if (inText) {
      // A question ending a sentence.
      out_ += address.substr(cut);
    }
  }

 private:
  void Path(std::string_view path) {
    std::string_view previous;
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = std::min(path.find('/', start), path.size());
      std::string_view segment = path.substr(start, end - start);
      steps_.Add(segment.size() + 1);
      if (IsTokenSegment(segment, previous)) {
        out_ += kTokenMark;
      } else {
        for (std::size_t i = 0; i < segment.size();) Plain(segment, i);
      }
      if (end == path.size()) break;
      out_ += '/';
      previous = segment;
      start = end + 1;
    }
  }

  static bool IsTokenSegment(std::string_view segment, std::string_view previous) {
    bool digit = false;
    bool letter = false;
    bool opaque = true;
    for (char c : segment) {
      digit = digit || IsDigit(c);
      letter = letter || IsLetter(c);
      opaque = opaque && (IsAlnum(c) || c == '-' || c == '_');
    }
    if (opaque && digit && letter && segment.size() >= kOpaqueSegmentLength) return true;
    return digit && IsOneOf(previous, kTokenParents);
  }

  // One token, e-mail address or character at `i` of the text.
  void Plain(std::string_view text, std::size_t& i) {
    if (Jwt(text, i) || Bearer(text, i) || Email(text, i)) return;
    out_ += text[i];
    ++i;
  }

  // JSON web tokens: three Base64url parts, the first one "eyJ...".
  bool Jwt(std::string_view text, std::size_t& i) {
    if ((i > 0 && IsTokenChar(text[i - 1])) || text.substr(i, 3) != "eyJ") return false;
    std::size_t end = i;
    int dots = 0;
    while (end < text.size() && (IsBase64Url(text[end]) || text[end] == '.')) {
      if (text[end] == '.') ++dots;
      ++end;
    }
    steps_.Add(end - i);
    if (dots < 2) return false;
    out_ += kTokenMark;
    i = end;
    return true;
  }

  // "Bearer <anything>".
  bool Bearer(std::string_view text, std::size_t& i) {
    const std::size_t n = text.size();
    if ((i > 0 && IsAlnum(text[i - 1])) || !EqualsIgnoreCase(text.substr(i, 7), "bearer ") || i + 7 >= n ||
        !IsTokenChar(text[i + 7])) {
      return false;
    }
    out_ += text.substr(i, 7);
    out_ += kTokenMark;
    std::size_t end = i + 7;
    while (end < n && IsTokenChar(text[end])) ++end;
    steps_.Add(end - i);
    i = end;
    return true;
  }

  // E-mail addresses, '@' also written "%40" and the domain read with its
  // percent escapes decoded: the local part already written is taken back.
  bool Email(std::string_view text, std::size_t& i) {
    std::size_t at = 0;
    if (text[i] == '@') {
      at = 1;
    } else if (text[i] == '%' && text.substr(i + 1, 2) == "40") {
      at = 3;
    }
    if (at == 0 || out_.empty() || !IsEmailLocal(out_.back())) return false;
    // The domain to its last letter or digit (a '.' or '-' after it closes
    // the sentence), and the last dot before that.
    std::size_t decoded = 0;
    std::size_t kept = 0;
    std::size_t keptEnd = 0;
    std::size_t keptDot = std::string_view::npos;
    std::size_t dot = std::string_view::npos;
    std::size_t j = i + at;
    while (j < text.size()) {
      auto [c, width] = DecodedAt(text, j);
      if (!IsEmailDomain(c)) break;
      if (c == '.') dot = decoded;
      ++decoded;
      j += width;
      if (IsAlnum(c)) {
        kept = decoded;
        keptEnd = j;
        keptDot = dot;
      }
    }
    steps_.Add(j - i);
    if (keptDot == std::string_view::npos || keptDot == 0 || kept - keptDot <= 2) return false;
    std::size_t localStart = out_.size();
    while (localStart > 0 && IsEmailLocal(out_[localStart - 1])) --localStart;
    steps_.Add(out_.size() - localStart);
    out_.resize(localStart);
    out_ += kEmailMark;
    i = keptEnd;
    return true;
  }

  std::string& out_;
  StepCount& steps_;
  std::string_view home_;
};

// ---- Secret fields ----------------------------------------------------------

enum class FieldKind {
  None,
  // A plain word that also stands in sentences ("token", "key", "code",
  // "session"): "name: value" counts only when the value is not a plain word.
  Word,
  Secret,
  // Authorization and Proxy-Authorization: "name: value" to the line's end.
  Header,
};

// Of a longer name, its last this many characters are read (secret words
// end field names: "..._password").
constexpr std::size_t kLongestFieldName = 64;

// The field kind of a name, its words split at '_', '-' and where lower
// case (or a digit) meets upper case, compared ignoring case.
FieldKind KindOfName(std::string_view name) {
  if (name.size() > kLongestFieldName) name.remove_prefix(name.size() - kLongestFieldName);
  std::array<char, kLongestFieldName> joinedBuffer;
  std::size_t joinedSize = 0;
  std::size_t wordCount = 0;
  bool secretWord = false;
  std::string_view previous;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    const bool separator = i == name.size() || name[i] == '_' || name[i] == '-';
    const bool camel = !separator && i > start && IsUpper(name[i]) &&
                       (!IsUpper(name[i - 1]) || (i + 1 < name.size() && IsLetter(name[i + 1]) && !IsUpper(name[i + 1])));
    if ((separator || camel) && i > start) {
      const std::string_view word = name.substr(start, i - start);
      const bool plainCode = EqualsIgnoreCase(word, "code") && IsOneOf(previous, kPlainCodeOwners);
      secretWord = secretWord || (IsOneOf(word, kSecretWords) && !plainCode);
      previous = word;
      ++wordCount;
      start = i;
    }
    if (separator) {
      start = i + 1;
    } else {
      joinedBuffer[joinedSize++] = Lower(name[i]);
    }
  }
  const std::string_view joined(joinedBuffer.data(), joinedSize);
  if (joined == "authorization" || joined == "proxyauthorization") return FieldKind::Header;
  bool secret = secretWord || IsOneOf(joined, kSecretNames);
  for (auto ending : kSecretEndings) secret = secret || joined.ends_with(ending);
  if (!secret) return FieldKind::None;
  const bool word = wordCount == 1 && (joined == "token" || joined == "key" || joined == "code" || joined == "session");
  return word ? FieldKind::Word : FieldKind::Secret;
}

// The end of a quoted value that starts at `open`: a quote with `escapes`
// backslashes before it opens a string nested that deep in JSON text
// (0: "…", 1: \"…\", 3: \\\"…\\\"); the value ends at the first quote that
// closes that string or one around it.
std::size_t QuotedValueEnd(std::string_view text, std::size_t open, std::size_t escapes, StepCount& steps) {
  const int depth = std::countr_one(escapes);
  std::size_t run = 0;
  std::size_t j = open + 1;
  for (; j < text.size(); ++j) {
    if (text[j] == '\\') {
      ++run;
      continue;
    }
    if (text[j] == '"' && std::countr_one(run) <= depth) break;
    run = 0;
  }
  steps.Add(j - open);
  return std::min(text.size(), j + 1);
}

// The value of a secret field whose name ends at `end`: where the value
// starts and ends, or nothing when this is no field.
std::optional<std::pair<std::size_t, std::size_t>> FieldValue(std::string_view text, std::size_t nameStart,
                                                              std::size_t end, FieldKind kind, StepCount& steps) {
  const std::size_t n = text.size();
  std::size_t p = end;
  bool quotedName = false;
  if (nameStart > 0 && text[nameStart - 1] == '"') {
    std::size_t q = p;
    while (q < n && text[q] == '\\') ++q;
    if (q < n && text[q] == '"') {
      quotedName = true;
      p = q + 1;
    }
  }
  while (p < n && (text[p] == ' ' || text[p] == '\t')) ++p;
  if (p >= n || (text[p] != '=' && text[p] != ':')) return std::nullopt;
  const bool colon = text[p] == ':';
  ++p;
  while (p < n && (text[p] == ' ' || text[p] == '\t')) ++p;
  const std::size_t valueStart = p;
  std::size_t escapes = 0;
  while (p + escapes < n && text[p + escapes] == '\\') ++escapes;
  std::size_t valueEnd = p;
  if (kind == FieldKind::Header && colon && !quotedName) {
    // A header line: its value is the rest of the line, quoted or not.
    while (valueEnd < n && text[valueEnd] != '\n' && text[valueEnd] != '\r') ++valueEnd;
  } else if (p + escapes < n && text[p + escapes] == '"') {
    valueEnd = QuotedValueEnd(text, p + escapes, escapes, steps);
  } else {
    bool plainWord = true;
    while (valueEnd < n && !EndsValue(text[valueEnd])) {
      plainWord = plainWord && IsLetter(text[valueEnd]);
      ++valueEnd;
    }
    if (kind == FieldKind::Word && colon && !quotedName && plainWord) return std::nullopt;
  }
  steps.Add(valueEnd - end);
  if (valueEnd == valueStart) return std::nullopt;
  return std::pair{valueStart, valueEnd};
}

// The values of secret-named fields: name=value, name: value, "name": value
// and, inside JSON quoted in JSON, \"name\": \"value\".
std::string RedactFields(std::string_view text, StepCount& steps) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (!IsNameChar(text[i]) || (i > 0 && IsNameChar(text[i - 1]))) {
      out += text[i];
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < n && IsNameChar(text[end])) ++end;
    steps.Add(end - i);
    const FieldKind kind = KindOfName(text.substr(i, end - i));
    if (kind != FieldKind::None) {
      if (auto value = FieldValue(text, i, end, kind, steps)) {
        out += text.substr(i, value->first - i);
        out += kWithheld;
        i = value->second;
        continue;
      }
    }
    out += text.substr(i, end - i);
    i = end;
  }
  steps.Add(n);
  return out;
}

}  // namespace

std::string LogRedaction::Redact(std::string_view text) {
  // Fields before words: the marks the words leave ("<token>") are never
  // fields, so a second redaction finds nothing new.
  StepCount steps;
  const std::string fields = RedactFields(DropBodies(text, steps), steps);
  std::string out;
  out.reserve(fields.size());
  WordRedactor(out, steps, HomePrefix()).Text(fields);
  return out;
}

std::string LogRedaction::WithoutBody(std::string_view text) {
  return std::string(text.substr(0, text.find(kBodyMarker)));
}

std::string LogRedaction::AddressForLog(std::string_view url) {
  StepCount steps;
  std::string out;
  out.reserve(url.size());
  WordRedactor(out, steps, HomePrefix()).Address(url, false);
  return out;
}

void LogRedaction::SetHomeFolderOverride(std::string folder) {
  auto& home = Home();
  std::lock_guard lock(home.mutex);
  home.value = std::move(folder);
}

}  // namespace velmora
