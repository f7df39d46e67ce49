#include "app/logging/LogRedaction.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace velmora {

namespace {

constexpr std::string_view kQueryMark = "?<query>";
constexpr std::string_view kEmailMark = "<e-mail>";
constexpr std::string_view kTokenMark = "<token>";
constexpr std::string_view kWithheld = "<withheld>";
constexpr std::string_view kBodyWithheld = " [answer withheld]";

// Field names whose values are secrets wherever they appear as name=value
// or "name": "value" (compared ignoring ASCII case).
constexpr std::array<std::string_view, 11> kSecretFields = {
    "password",      "new_password", "token",        "access_token", "refresh_token", "code",
    "code_verifier", "credential",   "id_token",     "secret",       "authorization"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Characters that end an address or a word inside a message.
bool EndsWord(char c) { return IsSpace(c) || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`'; }
bool IsEmailLocal(char c) { return IsAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-'; }
bool IsEmailDomain(char c) { return IsAlnum(c) || c == '.' || c == '-'; }
bool IsBase64Url(char c) { return IsAlnum(c) || c == '-' || c == '_'; }
bool IsTokenChar(char c) { return IsBase64Url(c) || c == '.' || c == '+' || c == '/' || c == '='; }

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

// Step 1: answer bodies, line by line.
std::string DropBodies(std::string_view text) {
  if (text.find(LogRedaction::kBodyMarker) == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::size_t marker = line.find(LogRedaction::kBodyMarker);
    if (marker == std::string_view::npos) {
      out += line;
    } else {
      out += line.substr(0, marker);
      out += kBodyWithheld;
    }
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

// Whether the word starting at `start` is an address or a path: it holds
// "://" before its end, or starts with '/'.
bool IsAddressWord(std::string_view text, std::size_t start, std::size_t end) {
  std::string_view word = text.substr(start, end - start);
  return word.starts_with('/') || word.find("://") != std::string_view::npos;
}

// Steps 2 to 4 in one pass over the text.
std::string RedactWords(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto wordEnd = [&](std::size_t from) {
    std::size_t end = from;
    while (end < n && !EndsWord(text[end])) ++end;
    return end;
  };
  while (i < n) {
    const char c = text[i];
    const bool wordStart = i == 0 || EndsWord(text[i - 1]) || text[i - 1] == '(' || text[i - 1] == '[' ||
                           text[i - 1] == '=' || text[i - 1] == ':';
    // Addresses and paths: cut their query and fragment.
    if (wordStart && !EndsWord(c)) {
      std::size_t end = wordEnd(i);
      if (IsAddressWord(text, i, end)) {
        std::string_view word = text.substr(i, end - i);
        std::size_t cut = word.find_first_of("?#");
        if (cut != std::string_view::npos && cut + 1 < word.size()) {
          // Punctuation closing the sentence stays: "…?<query>):".
          std::size_t tail = word.size();
          while (tail > cut + 1 && std::string_view(":,;.)]").find(word[tail - 1]) != std::string_view::npos) --tail;
          out += word.substr(0, cut);
          out += kQueryMark;
          out += word.substr(tail);
          i = end;
          continue;
        }
      }
    }
    // JSON web tokens: three Base64url parts, the first one "eyJ...".
    if ((i == 0 || !IsTokenChar(text[i - 1])) && text.substr(i, 3) == "eyJ") {
      std::size_t end = i;
      int dots = 0;
      while (end < n && (IsBase64Url(text[end]) || text[end] == '.')) {
        if (text[end] == '.') ++dots;
        ++end;
      }
      if (dots >= 2) {
        out += kTokenMark;
        i = end;
        continue;
      }
    }
    // "Bearer <anything>".
    if ((i == 0 || !IsAlnum(text[i - 1])) && EqualsIgnoreCase(text.substr(i, 7), "bearer ") && i + 7 < n &&
        IsTokenChar(text[i + 7])) {
      out += text.substr(i, 7);
      out += kTokenMark;
      i += 7;
      while (i < n && IsTokenChar(text[i])) ++i;
      continue;
    }
    // E-mail addresses: the local part already written is taken back.
    if (c == '@' && !out.empty() && IsEmailLocal(out.back())) {
      std::size_t domainEnd = i + 1;
      while (domainEnd < n && IsEmailDomain(text[domainEnd])) ++domainEnd;
      std::string_view domain = text.substr(i + 1, domainEnd - i - 1);
      while (!domain.empty() && (domain.back() == '.' || domain.back() == '-')) domain.remove_suffix(1);
      const std::size_t dot = domain.rfind('.');
      if (dot != std::string_view::npos && dot > 0 && domain.size() - dot > 2) {
        std::size_t localStart = out.size();
        while (localStart > 0 && IsEmailLocal(out[localStart - 1])) --localStart;
        out.resize(localStart);
        out += kEmailMark;
        i = i + 1 + domain.size();
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

// Step 5: secret-named fields, "name=value" and "name": "value".
std::string RedactFields(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    bool done = false;
    if (IsAlnum(text[i]) && (i == 0 || !(IsAlnum(text[i - 1]) || text[i - 1] == '_'))) {
      std::size_t end = i;
      while (end < n && (IsAlnum(text[end]) || text[end] == '_')) ++end;
      std::string_view name = text.substr(i, end - i);
      bool secret = false;
      for (auto field : kSecretFields) secret = secret || EqualsIgnoreCase(name, field);
      if (secret) {
        std::size_t p = end;
        const bool quotedName = i > 0 && text[i - 1] == '"' && p < n && text[p] == '"';
        if (quotedName) ++p;
        while (p < n && text[p] == ' ') ++p;
        if (p < n && (text[p] == '=' || (quotedName && text[p] == ':'))) {
          ++p;
          while (p < n && text[p] == ' ') ++p;
          std::size_t valueEnd = p;
          if (p < n && text[p] == '"') {
            valueEnd = p + 1;
            while (valueEnd < n && text[valueEnd] != '"') valueEnd += text[valueEnd] == '\\' ? 2 : 1;
            valueEnd = std::min(n, valueEnd + 1);
          } else {
            while (valueEnd < n && !EndsWord(text[valueEnd]) && text[valueEnd] != '&' && text[valueEnd] != ',' &&
                   text[valueEnd] != '}' && text[valueEnd] != ')') {
              ++valueEnd;
            }
          }
          if (valueEnd > p) {
            out += text.substr(i, p - i);
            out += kWithheld;
            i = valueEnd;
            done = true;
          }
        }
      }
      if (!done) {
        out += name;
        i = end;
        continue;
      }
    }
    if (!done) {
      out += text[i];
      ++i;
    }
  }
  return out;
}

std::string ReplaceHome(std::string text) {
  const std::string home = HomePrefix();
  if (home.empty()) return text;
  std::size_t at = 0;
  while ((at = text.find(home, at)) != std::string::npos) {
    text.replace(at, home.size() - 1, "~");
    at += 2;
  }
  return text;
}

}  // namespace

std::string LogRedaction::Redact(std::string_view text) {
  return ReplaceHome(RedactFields(RedactWords(DropBodies(text))));
}

std::string LogRedaction::WithoutBody(std::string_view text) {
  return std::string(text.substr(0, text.find(kBodyMarker)));
}

std::string LogRedaction::AddressForLog(std::string_view url) {
  std::string_view rest = url;
  std::string out;
  if (auto scheme = url.find("://"); scheme != std::string_view::npos) {
    out += url.substr(0, scheme + 3);
    rest = url.substr(scheme + 3);
    std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    out += authority;
    rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
  }
  std::size_t cut = rest.find_first_of("?#");
  out += rest.substr(0, cut);
  if (cut != std::string_view::npos && cut + 1 < rest.size()) out += kQueryMark;
  return out;
}

void LogRedaction::SetHomeFolderOverride(std::string folder) {
  auto& home = Home();
  std::lock_guard lock(home.mutex);
  home.value = std::move(folder);
}

}  // namespace velmora
