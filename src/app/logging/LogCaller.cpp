/*
 * Turns a compiler's function signature into the bare member name shown in a log line.
 * LogCaller::From passes the call site's signature to MemberNameOf, which scans left to right and
 * stops at the first parameter list outside template arguments. A lambda's own signature part
 * comes after that list, so the enclosing function wins.
 */
#include "app/logging/LogCaller.h"

#include <cctype>

namespace velmora {

namespace {

// The cast matters: std::isalnum is undefined for negative char values.
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// `at` may equal the text's size but not exceed it, or substr throws.
bool StartsWithAt(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.substr(at, prefix.size()) == prefix;
}

// Index just past the bracket that closes the one at `open`.
std::size_t SkipGroup(std::string_view text, std::size_t open, char opening, char closing) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == opening) ++depth;
    if (text[i] == closing && --depth == 0) return i + 1;
  }
  return text.size();
}

}  // namespace

std::string MemberNameOf(std::string_view signature) {
  int angleDepth = 0;
  for (std::size_t i = 0; i < signature.size(); ++i) {
    char c = signature[i];
    // Tested before the brackets, so that the '<' of "operator<" is not counted as template depth.
    if (StartsWithAt(signature, i, "operator") && (i == 0 || !IsIdentifierChar(signature[i - 1])) &&
        (i + 8 >= signature.size() || !IsIdentifierChar(signature[i + 8]))) {
      std::size_t end = i + 8;
      if (StartsWithAt(signature, end, "()")) {
        end += 2;
      } else {
        while (end < signature.size() && signature[end] != '(') ++end;
      }
      return std::string(signature.substr(i, end - i));
    }
    if (c == '<') {
      ++angleDepth;
    } else if (c == '>' && angleDepth > 0) {
      --angleDepth;
    } else if (c == '(' && angleDepth == 0) {
      // "(anonymous namespace)", "(anonymous class)" and "(lambda at ...)" name scopes.
      if (StartsWithAt(signature, i, "(anonymous") || StartsWithAt(signature, i, "(lambda") ||
          StartsWithAt(signature, i, "(unnamed")) {
        // One less, because the loop's ++i then lands just past the group.
        i = SkipGroup(signature, i, '(', ')') - 1;
        continue;
      }
      // "void (*Name())(int)": the parenthesis of a declarator, not a parameter list.
      if (i == 0 || !(IsIdentifierChar(signature[i - 1]) || signature[i - 1] == '>')) continue;
      std::size_t end = i;
      // Steps back over template arguments: in "void Get<int>()" `end` moves from 13 to 8, leaving
      // "Get".
      if (signature[end - 1] == '>') {
        int depth = 0;
        while (end > 0) {
          char back = signature[--end];
          if (back == '>') ++depth;
          if (back == '<' && --depth == 0) break;
        }
      }
      std::size_t start = end;
      while (start > 0 && IsIdentifierChar(signature[start - 1])) --start;
      if (start == end) break;
      return std::string(signature.substr(start, end - start));
    }
  }
  return std::string(signature);
}

LogCaller LogCaller::From(const std::source_location& location) {
  return LogCaller{MemberNameOf(location.function_name()), location.file_name(), static_cast<int>(location.line())};
}

}  // namespace velmora
