/*
 * Turns style-sheet text into typed property assignments and writes them into computed or inline
 * styles. ParseDeclarations cuts a block at semicolons and hands plain declarations to ParseValue,
 * which tokenizes the value and expands a shorthand or parses a single property. Declarations that
 * use var() stay as text, because their value is known only once SubstituteVariables has a
 * ComputedStyle to look the variables up in. The Apply overloads and ApplyInline then store the
 * results. The VELMORA_UI_STYLE_PROPERTIES list drives the name table, the parser and the appliers
 * alike, so a property's type, name and inheritance come from that one place.
 */
#include "engine/ui/Uss.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/Text.h"

namespace engine::ui::uss {

namespace {

// ---- Enumeration spellings ---------------------------------------------------

template <class E>
struct EnumNames;

// The pairs contain commas outside parentheses, so the preprocessor splits them into separate
// macro arguments; __VA_ARGS__ joins them again into one initializer list.
#define VELMORA_UI_ENUM_NAMES(E, ...)                                                    \
  template <>                                                                           \
  struct EnumNames<E> {                                                                 \
    static constexpr std::pair<std::string_view, E> values[] = {__VA_ARGS__};           \
  };

// ReadEnum searches these tables. An enum used by a style property needs an entry here, since the
// primary template is only declared and reading values from it would not compile.
VELMORA_UI_ENUM_NAMES(DisplayStyle, {"flex", DisplayStyle::Flex}, {"none", DisplayStyle::None})
VELMORA_UI_ENUM_NAMES(Visibility, {"visible", Visibility::Visible}, {"hidden", Visibility::Hidden})
VELMORA_UI_ENUM_NAMES(Overflow, {"visible", Overflow::Visible}, {"hidden", Overflow::Hidden})
VELMORA_UI_ENUM_NAMES(Position, {"relative", Position::Relative}, {"absolute", Position::Absolute})
VELMORA_UI_ENUM_NAMES(FlexDirection, {"column", FlexDirection::Column}, {"column-reverse", FlexDirection::ColumnReverse},
                      {"row", FlexDirection::Row}, {"row-reverse", FlexDirection::RowReverse})
VELMORA_UI_ENUM_NAMES(Wrap, {"nowrap", Wrap::NoWrap}, {"wrap", Wrap::Wrap}, {"wrap-reverse", Wrap::WrapReverse})
VELMORA_UI_ENUM_NAMES(Justify, {"flex-start", Justify::FlexStart}, {"center", Justify::Center},
                      {"flex-end", Justify::FlexEnd}, {"space-between", Justify::SpaceBetween},
                      {"space-around", Justify::SpaceAround}, {"space-evenly", Justify::SpaceEvenly})
VELMORA_UI_ENUM_NAMES(Align, {"auto", Align::Auto}, {"flex-start", Align::FlexStart}, {"center", Align::Center},
                      {"flex-end", Align::FlexEnd}, {"stretch", Align::Stretch},
                      {"space-between", Align::SpaceBetween}, {"space-around", Align::SpaceAround})
VELMORA_UI_ENUM_NAMES(WhiteSpace, {"normal", WhiteSpace::Normal}, {"nowrap", WhiteSpace::NoWrap})
VELMORA_UI_ENUM_NAMES(FontStyle, {"normal", FontStyle::Normal}, {"bold", FontStyle::Bold},
                      {"italic", FontStyle::Italic}, {"bold-and-italic", FontStyle::BoldAndItalic})
VELMORA_UI_ENUM_NAMES(TextAnchor, {"upper-left", TextAnchor::UpperLeft}, {"upper-center", TextAnchor::UpperCenter},
                      {"upper-right", TextAnchor::UpperRight}, {"middle-left", TextAnchor::MiddleLeft},
                      {"middle-center", TextAnchor::MiddleCenter}, {"middle-right", TextAnchor::MiddleRight},
                      {"lower-left", TextAnchor::LowerLeft}, {"lower-center", TextAnchor::LowerCenter},
                      {"lower-right", TextAnchor::LowerRight})
#undef VELMORA_UI_ENUM_NAMES

// ---- Tokens --------------------------------------------------------------------

struct Token {
  // Function tokens hold their arguments in `args`, whereas Comma tokens remain only at the top
  // level of a value, where the Parse overloads shown have no use for them and reject the value.
  enum class Kind { Number, Ident, Hash, String, Function, Comma };
  explicit Token(Kind k = Kind::Ident) : kind(k) {}
  Kind kind;
  // Identifiers and quoted strings keep their written case, so identifiers must be compared
  // through IsIdent or another case-insensitive match. Hash digits and function names are already
  // lower case and may be compared with ==.
  std::string text;  // identifier, hash digits, string content or function name (lower case)
  float number = 0.0f;
  // Empty for a plain number, which is how "2" is told from "2px".
  std::string unit;  // lower case; "%" for percentages
  // One inner list per argument: "rgb(255, 0, 0)" gives three lists of one Number. A call with
  // nothing between its parentheses still has one list, which is empty.
  std::vector<std::vector<Token>> args;  // function arguments, split at commas
};

using Tokens = std::vector<Token>;

// The cast to unsigned char matters here and in the tests below: the <cctype> functions have
// undefined behaviour for negative values, which bytes of non-ASCII text have where char is
// signed.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A leading '-' is allowed so that names such as "--accent" read as identifiers. Tokenize tests
// for numbers first, so "-5" never gets here as a name.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// Functions nest at most this deep in a value (calc(), rgb(), ...); a
// deeper value is malformed, so that reading it never exhausts the stack.
constexpr int kMaxFunctionDepth = 32;

// Reads tokens until the end or an unmatched ')' (which is consumed when
// inFunction). False on malformed input.
bool Tokenize(std::string_view text, std::size_t& pos, Tokens& out, bool inFunction, int depth = 0) {
  // Each branch either moves `pos` past what it read or returns, which is what ends the loop. The
  // position is shared with the recursive calls, so the outer call resumes right behind the
  // function's ')'.
  while (pos < text.size()) {
    char c = text[pos];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++pos;
      continue;
    }
    if (c == ')') {
      if (!inFunction) return false;
      ++pos;
      return true;
    }
    if (c == ',') {
      out.push_back(Token(Token::Kind::Comma));
      ++pos;
      continue;
    }
    if (c == '"' || c == '\'') {
      char quote = c;
      // Strings have no escapes: the text runs to the next quote of the same kind, so a
      // double-quoted string may contain single quotes and the reverse.
      std::size_t end = text.find(quote, pos + 1);
      if (end == std::string_view::npos) return false;
      Token token(Token::Kind::String);
      token.text = std::string(text.substr(pos + 1, end - pos - 1));
      out.push_back(std::move(token));
      pos = end + 1;
      continue;
    }
    if (c == '#') {
      std::size_t start = ++pos;
      while (pos < text.size() && std::isalnum(static_cast<unsigned char>(text[pos]))) ++pos;
      Token token(Token::Kind::Hash);
      token.text = Lower(text.substr(start, pos - start));
      out.push_back(std::move(token));
      continue;
    }
    // A sign starts a number only when a digit or a dot follows; otherwise '-' falls through to
    // the identifier branch and '+' ends up as malformed input.
    bool numberStart = std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
                       ((c == '-' || c == '+') && pos + 1 < text.size() &&
                        (std::isdigit(static_cast<unsigned char>(text[pos + 1])) || text[pos + 1] == '.'));
    if (numberStart) {
      std::size_t start = pos;
      if (c == '-' || c == '+') ++pos;
      while (pos < text.size() && (std::isdigit(static_cast<unsigned char>(text[pos])) || text[pos] == '.')) ++pos;
      // An 'e' counts as an exponent only before a digit or a sign. In "2em" the 'm' follows, so
      // the number is 2 and "em" is left to be read as the unit.
      if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E') && pos + 1 < text.size() &&
          (std::isdigit(static_cast<unsigned char>(text[pos + 1])) || text[pos + 1] == '-' || text[pos + 1] == '+')) {
        pos += 2;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
      }
      std::string numberText(text.substr(start, pos - start));
      // std::from_chars accepts a leading minus but not a plus, so the plus has to go first.
      if (numberText.front() == '+') numberText.erase(0, 1);
      float value = 0.0f;
      auto [ptr, ec] = std::from_chars(numberText.data(), numberText.data() + numberText.size(), value);
      // The scan above accepts any mix of digits and dots. Requiring from_chars to consume the
      // whole text rejects "1.2.3", which it would otherwise read as 1.2, and the error code
      // rejects a lone "." and values out of float range.
      if (ec != std::errc() || ptr != numberText.data() + numberText.size()) return false;
      Token token(Token::Kind::Number);
      token.number = value;
      if (pos < text.size() && text[pos] == '%') {
        token.unit = "%";
        ++pos;
      } else {
        std::size_t unitStart = pos;
        while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos]))) ++pos;
        token.unit = Lower(text.substr(unitStart, pos - unitStart));
      }
      out.push_back(std::move(token));
      continue;
    }
    if (IsIdentStart(c)) {
      std::size_t start = pos;
      while (pos < text.size() && IsIdentChar(text[pos])) ++pos;
      std::string name(text.substr(start, pos - start));
      if (pos < text.size() && text[pos] == '(') {
        ++pos;
        Token token(Token::Kind::Function);
        token.text = Lower(name);
        std::string lowerName = token.text;
        // These two functions bypass the recursive call because an unquoted path contains
        // characters such as '/' that Tokenize refuses. The text up to the next ')' becomes one
        // String token, with a matching pair of outer quotes removed, so quoted and unquoted paths
        // look the same to Parse for Background.
        if (lowerName == "url" || lowerName == "resource") {
          // The argument may be an unquoted path.
          std::size_t end = text.find(')', pos);
          if (end == std::string_view::npos) return false;
          std::string inner = text::Trim(text.substr(pos, end - pos));
          if (inner.size() >= 2 && (inner.front() == '"' || inner.front() == '\'') && inner.back() == inner.front()) {
            inner = inner.substr(1, inner.size() - 2);
          }
          Token arg(Token::Kind::String);
          arg.text = inner;
          token.args.push_back({arg});
          pos = end + 1;
          out.push_back(std::move(token));
          continue;
        }
        Tokens inner;
        // The recursive call consumes the closing ')'. Argument lists are read at depths 1 to 31;
        // one level more fails the whole value instead of recursing on.
        if (depth + 1 >= kMaxFunctionDepth || !Tokenize(text, pos, inner, true, depth + 1)) return false;
        // The first list is opened before the loop so that back() is valid even when the function
        // starts with a comma; each comma then opens the next list. "f(1 2, 3)" becomes {1 2} and
        // {3}.
        token.args.emplace_back();
        for (auto& t : inner) {
          if (t.kind == Token::Kind::Comma) {
            token.args.emplace_back();
          } else {
            token.args.back().push_back(std::move(t));
          }
        }
        out.push_back(std::move(token));
        continue;
      }
      Token token(Token::Kind::Ident);
      token.text = name;
      out.push_back(std::move(token));
      continue;
    }
    return false;
  }
  // Running out of text is a normal end at the top level, but inside a function it means the ')'
  // is missing.
  return !inFunction;
}

// An empty or blank text succeeds with no tokens; the parsers turn that down by checking the token
// count.
std::optional<Tokens> TokenizeValue(std::string_view text) {
  Tokens tokens;
  std::size_t pos = 0;
  if (!Tokenize(text, pos, tokens, false)) return std::nullopt;
  return tokens;
}

bool IsIdent(const Token& token, std::string_view name) {
  return token.kind == Token::Kind::Ident && text::EqualsIgnoreCase(token.text, name);
}

// ---- Typed values ---------------------------------------------------------------

bool ReadLength(const Token& token, Length& out) {
  if (token.kind == Token::Kind::Number) {
    if (token.unit.empty() || token.unit == "px") {
      out = Length::Pixels(token.number);
      return true;
    }
    if (token.unit == "%") {
      out = Length::Percent(token.number);
      return true;
    }
    return false;
  }
  if (IsIdent(token, "auto")) {
    out = Length::Auto();
    return true;
  }
  if (IsIdent(token, "none")) {
    out = Length::None();
    return true;
  }
  return false;
}

// Refuses any unit, and leaves `out` alone on failure. The flex shorthand depends on both: "10px"
// is not taken for the shrink factor, and the default of 1 survives the attempt.
bool ReadNumber(const Token& token, float& out) {
  if (token.kind != Token::Kind::Number || !token.unit.empty()) return false;
  out = token.number;
  return true;
}

// Converts to degrees, with a unitless number taken as degrees already: "0.5turn" gives 180 and
// "100grad" gives 90.
bool ReadAngle(const Token& token, float& degrees) {
  if (token.kind != Token::Kind::Number) return false;
  if (token.unit.empty() || token.unit == "deg") {
    degrees = token.number;
  } else if (token.unit == "rad") {
    degrees = token.number * 180.0f / 3.14159265358979f;
  } else if (token.unit == "grad") {
    degrees = token.number * 0.9f;
  } else if (token.unit == "turn") {
    degrees = token.number * 360.0f;
  } else {
    return false;
  }
  return true;
}

bool ReadColor(const Token& token, Color& out) {
  if (token.kind == Token::Kind::Hash) {
    // The token holds only the digits, so the '#' is put back for ParseHtml.
    auto color = Color::ParseHtml("#" + token.text);
    if (!color) return false;
    out = *color;
    return true;
  }
  if (token.kind == Token::Kind::Ident) {
    if (IsIdent(token, "transparent")) {
      out = Color::Clear();
      return true;
    }
    // Only names here: ParseHtml would also read bare hexadecimal digits.
    static const std::string_view names[] = {"white", "black", "red", "green", "blue",
                                              "yellow", "gray", "grey", "clear"};
    for (auto name : names) {
      if (IsIdent(token, name)) {
        // The result is dereferenced unchecked, so a name may be added to the list only if
        // ParseHtml knows it.
        out = *Color::ParseHtml(name);
        return true;
      }
    }
    return false;
  }
  if (token.kind == Token::Kind::Function && (token.text == "rgb" || token.text == "rgba")) {
    std::vector<float> channels;
    for (const auto& arg : token.args) {
      if (arg.size() != 1 || arg[0].kind != Token::Kind::Number) return false;
      float value = arg[0].number;
      // The number of channels read so far tells colour from alpha. Percentages of the first three
      // scale to 0..255 and that of the fourth to 0..1, so "50%" becomes 127.5 as red but 0.5 as
      // alpha.
      if (arg[0].unit == "%") value = value * (channels.size() < 3 ? 2.55f : 0.01f);
      else if (!arg[0].unit.empty()) return false;
      channels.push_back(value);
    }
    if (channels.size() != 3 && channels.size() != 4) return false;
    // Colour channels are written in 0..255 and stored in 0..1, with values outside clamped rather
    // than refused: 300 gives 1 and -20 gives 0. Alpha is already in 0..1 and is only clamped.
    auto byte = [](float v) { return std::clamp(v, 0.0f, 255.0f) / 255.0f; };
    out = Color(byte(channels[0]), byte(channels[1]), byte(channels[2]),
                channels.size() == 4 ? std::clamp(channels[3], 0.0f, 1.0f) : 1.0f);
    return true;
  }
  return false;
}

template <class E>
bool ReadEnum(const Token& token, E& out) {
  if (token.kind != Token::Kind::Ident) return false;
  // Matches without regard to case, so "Flex-Start" finds "flex-start". An unknown name leaves
  // `out` unchanged.
  for (const auto& [name, value] : EnumNames<E>::values) {
    if (text::EqualsIgnoreCase(token.text, name)) {
      out = value;
      return true;
    }
  }
  return false;
}

// Plain numbers; border widths and the like may carry "px".
bool Parse(const Tokens& tokens, float& out) {
  // More lenient than ReadNumber in that "2px" and "2" both give 2; percentages and other units
  // still fail.
  if (tokens.size() != 1 || tokens[0].kind != Token::Kind::Number) return false;
  if (!tokens[0].unit.empty() && tokens[0].unit != "px") return false;
  out = tokens[0].number;
  return true;
}
bool Parse(const Tokens& tokens, Length& out) { return tokens.size() == 1 && ReadLength(tokens[0], out); }
bool Parse(const Tokens& tokens, Color& out) { return tokens.size() == 1 && ReadColor(tokens[0], out); }
// Takes one to three lengths, and "none" for the default Translate. The result is built in `t` and
// copied at the end, so a bad later component leaves `out` untouched. Percentages can pass for x
// and y, but z must be in pixels because only its bare value is kept.
bool Parse(const Tokens& tokens, Translate& out) {
  if (tokens.size() == 1 && IsIdent(tokens[0], "none")) {
    out = Translate{};
    return true;
  }
  if (tokens.empty() || tokens.size() > 3) return false;
  Translate t;
  if (!ReadLength(tokens[0], t.x) || !t.x.IsValue()) return false;
  if (tokens.size() >= 2 && (!ReadLength(tokens[1], t.y) || !t.y.IsValue())) return false;
  if (tokens.size() == 3) {
    Length z;
    if (!ReadLength(tokens[2], z) || !z.IsPixels()) return false;
    t.z = z.value;
  }
  out = t;
  return true;
}
bool Parse(const Tokens& tokens, Rotate& out) {
  if (tokens.size() == 1 && IsIdent(tokens[0], "none")) {
    out = Rotate{};
    return true;
  }
  float degrees = 0.0f;
  if (tokens.size() != 1 || !ReadAngle(tokens[0], degrees)) return false;
  out = Rotate(degrees);
  return true;
}
bool Parse(const Tokens& tokens, Scale& out) {
  if (tokens.size() == 1 && IsIdent(tokens[0], "none")) {
    out = Scale{};
    return true;
  }
  if (tokens.empty() || tokens.size() > 3) return false;
  float x = 0.0f, y = 0.0f;
  if (!ReadNumber(tokens[0], x)) return false;
  // One factor scales both axes: "2" gives (2, 2), while "2 3" gives (2, 3).
  y = x;
  if (tokens.size() >= 2 && !ReadNumber(tokens[1], y)) return false;
  out = Scale(Vector2(x, y));
  return true;
}
bool Parse(const Tokens& tokens, Background& out) {
  if (tokens.size() != 1) return false;
  if (IsIdent(tokens[0], "none")) {
    out = Background{};
    return true;
  }
  const Token& t = tokens[0];
  if (t.kind == Token::Kind::Function && (t.text == "url" || t.text == "resource") && t.args.size() == 1 &&
      t.args[0].size() == 1) {
    // The extension is cut only when the last dot lies behind the last slash. "icons/gem.png"
    // becomes "icons/gem", but "v1.2/gem" stays whole because its dot belongs to a folder.
    std::string path = t.args[0][0].text;
    // Resource paths are written without extension; drop one given in a url().
    if (auto slash = path.find_last_of('/'), dot = path.find_last_of('.');
        dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
      path.erase(dot);
    }
    if (path.rfind("project://database/", 0) == 0) path.erase(0, 19);
    if (path.rfind("assets/", 0) == 0) path.erase(0, 7);
    out = Background::FromResource(path);
    return true;
  }
  return false;
}
// The constraint keeps this template away from float, Length, Color and the other types with their
// own overloads, so the property switch can call Parse for whatever type the list names.
template <class E>
  requires std::is_enum_v<E>
bool Parse(const Tokens& tokens, E& out) {
  return tokens.size() == 1 && ReadEnum(tokens[0], out);
}

// Enums are stored as int so that the variant needs no alternative for each enum type. FromVariant
// must mirror this, or enum properties would come back as the fallback.
template <class T>
PropertyValue ToVariant(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<int>(value);
  } else {
    return value;
  }
}

// A value of another type than T gives the fallback instead of an exception, because get_if
// answers null on a mismatch.
template <class T>
T FromVariant(const PropertyValue& value, const T& fallback) {
  if constexpr (std::is_enum_v<T>) {
    if (const int* v = std::get_if<int>(&value)) return static_cast<T>(*v);
    return fallback;
  } else {
    if (const T* v = std::get_if<T>(&value)) return *v;
    return fallback;
  }
}

// ---- Property table ---------------------------------------------------------------

struct PropertyInfo {
  std::string_view name;
  bool inherited;
};

// Rows follow the order of the property list and are indexed by the numeric value of
// StyleProperty, so the enumerators must keep that same order, starting at 0.
constexpr PropertyInfo kProperties[] = {
#define VELMORA_UI_PROPERTY_INFO(type, member, name, inherited, initial) {name, inherited},
    VELMORA_UI_STYLE_PROPERTIES(VELMORA_UI_PROPERTY_INFO)
#undef VELMORA_UI_PROPERTY_INFO
};

// Parses the value of one longhand. "initial" is handled before the switch since it fits
// properties of any type and is stored as a keyword without a value. An assignment is appended
// only after Parse succeeded, so a failure adds nothing to `out`.
bool ParseSingle(StyleProperty property, const Tokens& tokens, std::vector<PropertyAssignment>& out) {
  if (tokens.size() == 1 && IsIdent(tokens[0], "initial")) {
    out.push_back({property, StyleKeyword::Initial, {}});
    return true;
  }
  switch (property) {
// Expands to one case per property, with `type` choosing the Parse overload at compile time. A new
// property type therefore needs a Parse overload, or an EnumNames table if it is an enum.
#define VELMORA_UI_PROPERTY_PARSE(type, member, name, inherited, initial) \
  case StyleProperty::member: {                                           \
    type value{};                                                         \
    if (!Parse(tokens, value)) return false;                              \
    out.push_back({property, StyleKeyword::Undefined, ToVariant(value)}); \
    return true;                                                          \
  }
    VELMORA_UI_STYLE_PROPERTIES(VELMORA_UI_PROPERTY_PARSE)
#undef VELMORA_UI_PROPERTY_PARSE
    default: return false;
  }
}

// Splits a token list at spaces into single-token values (for box shorthands).
bool ParseBox(const Tokens& tokens, std::array<StyleProperty, 4> sides, std::vector<PropertyAssignment>& out) {
  // Order of the sides: top, right, bottom, left.
  if (tokens.empty() || tokens.size() > 4) return false;
  // Row = number of tokens minus 1, column = side, entry = the token to use. For "4px 8px" the row
  // is {0, 1, 0, 1}: top and bottom get 4px, right and left 8px. With three tokens the left side
  // repeats the right one.
  std::size_t map[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
  // Collected apart from `out`, so that a bad third side does not leave the first two assigned.
  std::vector<PropertyAssignment> parsed;
  for (std::size_t side = 0; side < 4; ++side) {
    const Token& token = tokens[map[tokens.size() - 1][side]];
    if (!ParseSingle(sides[side], Tokens{token}, parsed)) return false;
  }
  out.insert(out.end(), parsed.begin(), parsed.end());
  return true;
}

// The properties a shorthand sets; empty for a name that is no shorthand.
std::vector<StyleProperty> Longhands(std::string_view name) {
  using P = StyleProperty;
  // For the five box shorthands the order is part of the contract with ParseBox: top, right,
  // bottom, left, and for border-radius the corners clockwise from the top left. ParseShorthand
  // passes the entries on by position.
  if (name == "margin") return {P::marginTop, P::marginRight, P::marginBottom, P::marginLeft};
  if (name == "padding") return {P::paddingTop, P::paddingRight, P::paddingBottom, P::paddingLeft};
  if (name == "border-width") return {P::borderTopWidth, P::borderRightWidth, P::borderBottomWidth, P::borderLeftWidth};
  if (name == "border-color") return {P::borderTopColor, P::borderRightColor, P::borderBottomColor, P::borderLeftColor};
  if (name == "border-radius")
    return {P::borderTopLeftRadius, P::borderTopRightRadius, P::borderBottomRightRadius, P::borderBottomLeftRadius};
  if (name == "flex") return {P::flexGrow, P::flexShrink, P::flexBasis};
  if (name == "border")
    return {P::borderLeftWidth, P::borderTopWidth, P::borderRightWidth, P::borderBottomWidth,
            P::borderLeftColor, P::borderTopColor, P::borderRightColor, P::borderBottomColor};
  if (name == "background") return {P::backgroundColor, P::backgroundImage};
  return {};
}

// Relies on Longhands answering an empty list for other names, so a shorthand added there is
// recognized here but also needs its branch in ParseShorthand.
bool IsShorthand(std::string_view name) { return !Longhands(name).empty(); }

bool ParseShorthand(std::string_view name, const Tokens& tokens, std::vector<PropertyAssignment>& out) {
  using P = StyleProperty;
  if (name == "margin" || name == "padding" || name == "border-width" || name == "border-color" ||
      name == "border-radius") {
    auto sides = Longhands(name);
    return ParseBox(tokens, {sides[0], sides[1], sides[2], sides[3]}, out);
  }
  if (name == "flex") {
    // Called only once the whole value has been accepted, so a refused flex value assigns nothing.
    auto assign = [&](float grow, float shrink, Length basis) {
      out.push_back({P::flexGrow, StyleKeyword::Undefined, grow});
      out.push_back({P::flexShrink, StyleKeyword::Undefined, shrink});
      out.push_back({P::flexBasis, StyleKeyword::Undefined, basis});
      return true;
    };
    if (tokens.size() == 1 && IsIdent(tokens[0], "none")) return assign(0, 0, Length::Auto());
    if (tokens.size() == 1 && IsIdent(tokens[0], "auto")) return assign(1, 1, Length::Auto());
    if (tokens.empty() || tokens.size() > 3) return false;
    // Defaults for the parts left out: "flex: 2" means grow 2, shrink 1, basis 0 pixels.
    float grow = 0.0f, shrink = 1.0f;
    Length basis = Length::Pixels(0.0f);
    std::size_t i = 0;
    if (!ReadNumber(tokens[i++], grow)) return false;
    // The second token is the shrink factor only if it has no unit; otherwise it is tried as the
    // basis. "1 10px" gives grow 1, shrink 1, basis 10px, and "1 0 auto" fills all three in order.
    if (i < tokens.size() && ReadNumber(tokens[i], shrink)) ++i;
    if (i < tokens.size()) {
      if (!ReadLength(tokens[i++], basis)) return false;
    }
    // Catches a leftover token, as in "1 10px 5", where the basis was already read from the
    // second.
    if (i != tokens.size()) return false;
    return assign(grow, shrink, basis);
  }
  if (name == "border") {
    // A negative width stands for "no width given".
    float width = -1.0f;
    std::optional<Color> color;
    // The parts may come in any order and a later one of the same kind replaces an earlier one.
    // "solid" is accepted and produces no assignment.
    for (const auto& token : tokens) {
      Length length;
      Color c;
      if (ReadLength(token, length) && length.IsPixels()) {
        width = length.value;
      } else if (ReadColor(token, c)) {
        color = c;
      } else if (!IsIdent(token, "solid")) {
        return false;
      }
    }
    if (width < 0.0f && !color) return false;
    // Only the parts that were written are assigned: "border: red" sets the four colours and
    // leaves the widths to other declarations.
    if (width >= 0.0f) {
      for (auto p : {P::borderLeftWidth, P::borderTopWidth, P::borderRightWidth, P::borderBottomWidth}) {
        out.push_back({p, StyleKeyword::Undefined, width});
      }
    }
    if (color) {
      for (auto p : {P::borderLeftColor, P::borderTopColor, P::borderRightColor, P::borderBottomColor}) {
        out.push_back({p, StyleKeyword::Undefined, *color});
      }
    }
    return true;
  }
  if (name == "background") {
    // Colour only, or an image.
    Color c;
    // Colour is tried first, and what is not a colour goes on to the image parser. One longhand is
    // assigned and the other stays as it was, whereas "background: initial" resets both through
    // ParseValue.
    if (tokens.size() == 1 && ReadColor(tokens[0], c)) {
      out.push_back({P::backgroundColor, StyleKeyword::Undefined, c});
      return true;
    }
    return ParseSingle(P::backgroundImage, tokens, out);
  }
  return false;
}



}  // namespace

// The comparison is case-sensitive and the table holds longhands only, so ParseValue lowers the
// name and deals with shorthands first. The row index is the property's numeric value.
std::optional<StyleProperty> FindProperty(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kProperties); ++i) {
    if (kProperties[i].name == name) return static_cast<StyleProperty>(i);
  }
  return std::nullopt;
}

// An out-of-range value, such as a cast from a bad number, answers an empty name instead of
// reading past the table.
std::string_view PropertyName(StyleProperty property) {
  auto index = static_cast<std::size_t>(property);
  return index < std::size(kProperties) ? kProperties[index].name : std::string_view{};
}

bool IsInherited(StyleProperty property) {
  auto index = static_cast<std::size_t>(property);
  return index < std::size(kProperties) && kProperties[index].inherited;
}

// The text must be a single colour token, with blanks around it allowed; "rgb(0, 0, 0)" counts as
// one token. Anything more or less answers nullopt.
std::optional<Color> ParseColor(std::string_view text) {
  auto tokens = TokenizeValue(text);
  Color color;
  if (!tokens || tokens->size() != 1 || !ReadColor((*tokens)[0], color)) return std::nullopt;
  return color;
}

// Appends to `out` without clearing it, so results of several calls can be gathered in one list. A
// shorthand may add several assignments, and on failure none are added. `problem` may be null and
// is written only on failure.
bool ParseValue(std::string_view property, std::string_view value, std::vector<PropertyAssignment>& out,
                std::string* problem) {
  std::string name = Lower(text::TrimView(property));
  auto tokens = TokenizeValue(value);
  auto fail = [&](std::string reason) {
    if (problem) *problem = std::move(reason);
    return false;
  };
  if (!tokens) return fail("malformed value '" + std::string(value) + "' of '" + name + "'");
  if (IsShorthand(name)) {
    // Handled before ParseShorthand, whose flex and border branches do not know "initial". All
    // longhands are reset, including those the shorthand's ordinary value might leave alone.
    if (tokens->size() == 1 && IsIdent((*tokens)[0], "initial")) {
      for (auto longhand : Longhands(name)) out.push_back({longhand, StyleKeyword::Initial, {}});
      return true;
    }
    if (!ParseShorthand(name, *tokens, out)) return fail("invalid value '" + std::string(value) + "' of '" + name + "'");
    return true;
  }
  auto id = FindProperty(name);
  if (!id) return fail("unknown style property '" + name + "'");
  if (!ParseSingle(*id, *tokens, out)) return fail("invalid value '" + std::string(value) + "' of '" + name + "'");
  return true;
}

// Splits at semicolons outside quotes and parentheses, so a ';' inside a quoted path does not end
// the declaration. A bad declaration is reported, if `problems` is given, and skipped; the ones
// around it are kept.
std::vector<Declaration> ParseDeclarations(std::string_view text, std::vector<std::string>* problems) {
  std::vector<Declaration> declarations;
  std::size_t start = 0;
  int depth = 0;
  char quote = 0;
  auto flush = [&](std::string_view part) {
    std::string_view trimmed = text::TrimView(part);
    if (trimmed.empty()) return;
    auto colon = trimmed.find(':');
    if (colon == std::string_view::npos) {
      if (problems) problems->push_back("declaration without ':' ('" + std::string(trimmed) + "')");
      return;
    }
    Declaration declaration;
    declaration.property = Lower(text::TrimView(trimmed.substr(0, colon)));
    declaration.value = text::Trim(trimmed.substr(colon + 1));
    // The ending is removed and not recorded, so the declaration carries no priority. 10 is the
    // length of "!important".
    if (declaration.value.size() >= 10 &&
        text::EndsWith(declaration.value, "!important", text::StringComparison::OrdinalIgnoreCase)) {
      declaration.value = text::Trim(std::string_view(declaration.value).substr(0, declaration.value.size() - 10));
    }
    // A custom property has no type, so its value stays as text and is not checked here.
    if (declaration.property.rfind("--", 0) == 0) {
      declaration.custom = true;
      declarations.push_back(std::move(declaration));
      return;
    }
    // Such a value cannot be parsed before its variables are replaced, so `assignments` stays
    // empty and errors in the property name or value go unreported here.
    if (declaration.value.find("var(") != std::string::npos) {
      declaration.usesVariables = true;
      declarations.push_back(std::move(declaration));
      return;
    }
    std::string problem;
    if (!ParseValue(declaration.property, declaration.value, declaration.assignments, &problem)) {
      if (problems) problems->push_back(problem);
      return;
    }
    declarations.push_back(std::move(declaration));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (c == '(') ++depth;
    else if (c == ')') depth = std::max(0, depth - 1);
    else if (c == ';' && depth == 0) {
      flush(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last declaration needs no ';' behind it; if there was one, the rest is blank and flush
  // ignores it.
  flush(text.substr(start));
  return declarations;
}

namespace {

// Appends the value with every var() replaced; false when a variable has
// neither a value nor a fallback, refers to `self`, nests deeper than
// kMaxVariableDepth or the text grows past kMaxSubstitutedLength.
bool Substitute(std::string_view value, const ComputedStyle& style, std::string_view self, int depth,
                std::string& out) {
  std::size_t pos = 0;
  while (pos < value.size()) {
    std::size_t at = value.find("var(", pos);
    if (at == std::string_view::npos) {
      out.append(value.substr(pos));
      break;
    }
    out.append(value.substr(pos, at - pos));
    // Find the matching parenthesis.
    std::size_t i = at + 4;
    int parentheses = 1;
    while (i < value.size() && parentheses > 0) {
      if (value[i] == '(') ++parentheses;
      else if (value[i] == ')') --parentheses;
      if (parentheses > 0) ++i;
    }
    if (parentheses != 0) return false;
    std::string_view inner = value.substr(at + 4, i - at - 4);
    std::string_view name = inner;
    std::optional<std::string_view> fallback;
    // Only the first comma separates the name from the fallback; the others belong to it, as in
    // "--a, rgb(1, 2, 3)".
    if (auto comma = inner.find(','); comma != std::string_view::npos) {
      name = inner.substr(0, comma);
      fallback = inner.substr(comma + 1);
    }
    name = text::TrimView(name);
    if (!self.empty() && name == self) return false;  // a property that refers to itself: a cycle
    // The variable's text is inserted as it is and not searched again, so a var() inside it would
    // remain in the result. Only fallbacks are expanded recursively.
    if (const std::string* found = style.CustomProperty(name)) {
      out.append(*found);
    } else if (fallback) {
      if (depth + 1 >= kMaxVariableDepth) return false;
      if (!Substitute(text::TrimView(*fallback), style, self, depth + 1, out)) return false;
    } else {
      return false;
    }
    // Checked after each replacement so that a value with many var() calls stops early instead of
    // growing through the whole loop. The check at the end covers text appended after the last
    // one.
    if (out.size() > kMaxSubstitutedLength) return false;
    pos = i + 1;
  }
  return out.size() <= kMaxSubstitutedLength;
}

}  // namespace

bool SubstituteVariables(std::string_view value, const ComputedStyle& style, std::string& out, std::string_view self) {
  // `out` is emptied before `value` is read, so `value` must not be a view into it. When the call
  // answers false, `out` may hold a partly substituted text.
  out.clear();
  return Substitute(value, style, self, 0, out);
}

// Writes one assignment into the style. `parent` is needed only for the font size and must already
// have its own resolved to pixels, since its bare value enters the calculation.
void Apply(ComputedStyle& style, const PropertyAssignment& a, const ComputedStyle& parent) {
  const ComputedStyle& initial = ComputedStyle::Initial();
  switch (a.property) {
// Both the "initial" keyword and a value of the wrong type end in the property's initial value.
#define VELMORA_UI_APPLY_COMPUTED(type, member, name, inherited, initialValue)                      \
  case StyleProperty::member:                                                                       \
    style.member = a.keyword == StyleKeyword::Initial ? initial.member                              \
                                                      : FromVariant<type>(a.value, initial.member); \
    break;
    VELMORA_UI_STYLE_PROPERTIES(VELMORA_UI_APPLY_COMPUTED)
#undef VELMORA_UI_APPLY_COMPUTED
    default: break;
  }
  // Resolved at once so the computed font size ends up in pixels, ready to serve as the base for
  // children: 150% under a parent of 20px becomes 30px. Keyword sizes such as auto take the
  // parent's size.
  if (a.property == StyleProperty::fontSize) {
    if (style.fontSize.IsPercent()) {
      style.fontSize = Length::Pixels(parent.fontSize.value * style.fontSize.value / 100.0f);
    } else if (!style.fontSize.IsPixels()) {
      style.fontSize = parent.fontSize;
    }
  }
}

// Keeps "initial" as a keyword and percentages as written, since no parent is known here;
// ApplyInline resolves them later.
void Apply(InlineStyle& style, const PropertyAssignment& a) {
  switch (a.property) {
#define VELMORA_UI_APPLY_INLINE(type, member, name, inherited, initialValue)                     \
  case StyleProperty::member:                                                                    \
    style.member = a.keyword == StyleKeyword::Initial                                            \
                       ? StyleValue<type>(StyleKeyword::Initial)                                 \
                       : StyleValue<type>(FromVariant<type>(a.value, ComputedStyle::Initial().member)); \
    break;
    VELMORA_UI_STYLE_PROPERTIES(VELMORA_UI_APPLY_INLINE)
#undef VELMORA_UI_APPLY_INLINE
    default: break;
  }
}

// Overlays the inline values that are set and leaves the rest of `style` as it is, so it has to
// run after the sheet assignments for the inline values to win.
void ApplyInline(ComputedStyle& style, const InlineStyle& inlineStyle, const ComputedStyle& parent) {
  const ComputedStyle& initial = ComputedStyle::Initial();
#define VELMORA_UI_APPLY_INLINE_VALUE(type, member, name, inherited, initialValue) \
  if (inlineStyle.member.IsSet()) {                                                \
    switch (inlineStyle.member.keyword()) {                                        \
      case StyleKeyword::Initial: style.member = initial.member; break;            \
      default: style.member = inlineStyle.member.value(); break;                   \
    }                                                                              \
  }
  VELMORA_UI_STYLE_PROPERTIES(VELMORA_UI_APPLY_INLINE_VALUE)
#undef VELMORA_UI_APPLY_INLINE_VALUE
  if (inlineStyle.fontSize.IsSet()) {
    // The copied inline size may still be a percentage, so it is resolved against the parent as in
    // Apply: 50% under 20px gives 10px.
    if (style.fontSize.IsPercent()) {
      style.fontSize = Length::Pixels(parent.fontSize.value * style.fontSize.value / 100.0f);
    } else if (!style.fontSize.IsPixels()) {
      style.fontSize = parent.fontSize;
    }
  }
}

}  // namespace engine::ui::uss
