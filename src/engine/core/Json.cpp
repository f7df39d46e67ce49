/*
 * Parses text into nlohmann trees under a nesting limit, writes trees back to text, and holds the
 * non-template readers and writers that the templates in Json.h call for single values. A reader
 * that meets an unfit value throws a ShapeError with an empty path; the templates add one path
 * segment per level as it passes, and Read turns it into a JsonParseError through Describe.
 * Integers of every source first become a sign and a magnitude, and only then are checked against
 * the target's range.
 */
#include "engine/core/Json.h"

#include <cmath>

#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"

namespace engine::json {
namespace {

// The library's messages start with "[json.exception.parse_error.101] ".
std::string WithoutLibraryTag(const char* what) {
  // The view points into the exception's own message, so the result is returned as a copy. A
  // message without the tag comes back whole.
  std::string_view message(what);
  if (message.starts_with("[json.exception.")) {
    std::size_t end = message.find("] ");
    if (end != std::string_view::npos) message.remove_prefix(end + 2);
  }
  return std::string(message);
}

std::string Shorten(const Json& value) {
  // The replace handler matters here: the strict default throws on ill-formed UTF-8, which would
  // hide the problem being reported.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > 40) text = std::string(text::TruncateUtf16(text, 37)) + "...";
  return text;
}

[[noreturn]] void ThrowProblem(std::string problem) { throw detail::ShapeError{std::move(problem), {}}; }

// True for text that numbers and bools treat like null. ReadString does not ask this, so a blank
// string is still stored as text.
bool IsKeepString(const Json& value) {
  return value.is_string() && text::IsBlank(value.get_ref<const std::string&>());
}

// Builds the document as the library's own DOM builder does, and counts the
// open containers: the one that would open past kMaxDepth ends the parse.
class DepthLimitedBuilder {
 public:
  // The true makes the library's builder throw on a syntax error instead of returning false. Parse
  // relies on that, as it ignores the result of sax_parse.
  explicit DepthLimitedBuilder(Json& result) : builder_(result, true) {}

  bool null() { return builder_.null(); }
  bool boolean(bool value) { return builder_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return builder_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return builder_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return builder_.number_float(value, text);
  }
  bool string(Json::string_t& value) { return builder_.string(value); }
  bool binary(Json::binary_t& value) { return builder_.binary(value); }
  bool key(Json::string_t& value) { return builder_.key(value); }
  bool start_object(std::size_t size) {
    Open();
    return builder_.start_object(size);
  }
  bool end_object() {
    // Undoes the Open of the matching start, so siblings do not add up: [[],[]] reaches depth 2,
    // not 3.
    --depth_;
    return builder_.end_object();
  }
  bool start_array(std::size_t size) {
    Open();
    return builder_.start_array(size);
  }
  bool end_array() {
    --depth_;
    return builder_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
    return builder_.parse_error(position, token, error);
  }

 private:
  void Open() {
    // depth_ counts the containers already open, so the 512th still opens and the 513th throws.
    // JsonParseError is not a Json::exception, so it passes through the catch in Parse unchanged.
    if (depth_ >= kMaxDepth) {
      throw JsonParseError("Malformed JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    ++depth_;
  }

  nlohmann::detail::json_sax_dom_parser<Json> builder_;
  int depth_ = 0;
};

}  // namespace

Json Parse(std::string_view text) {
  // The parser itself counts the nesting and refuses a document deeper than
  // kMaxDepth as it opens the container past it, so that copying or writing a
  // parsed value never recurses without bound; the count sees exactly what
  // the parser sees (strings and comments included).
  Json result;
  DepthLimitedBuilder builder(result);
  try {
    // The last two arguments refuse anything but comments and whitespace after the document, and
    // skip comments.
    Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true, true);
  } catch (const Json::exception& e) {
    throw JsonParseError("Malformed JSON: " + WithoutLibraryTag(e.what()));
  }
  return result;
}

std::optional<Json> TryParse(std::string_view text, std::string* error) {
  try {
    return Parse(text);
  } catch (const JsonParseError& e) {
    if (error != nullptr) *error = e.what();
    return std::nullopt;
  }
}

std::string Dump(const OrderedJson& value, int indent) {
  return value.dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string Dump(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

namespace detail {

void ThrowShape(const Json& value, const char* expected) {
  // Only scalars show their value, as in "expected an integer, found number 1.5". Objects and
  // arrays are named by type alone, and null needs no more than its name.
  ThrowProblem(std::string("expected ") + expected + ", found " + value.type_name() +
               (value.is_primitive() && !value.is_null() ? " " + Shorten(value) : std::string()));
}

std::string Describe(const ShapeError& error) {
  std::string path;
  // The path is stored innermost first, so it is walked backwards: "ContentIds", "[3]", "Entries"
  // becomes Entries[3].ContentIds. Index and map key segments bring their own brackets and take no
  // dot.
  for (auto it = error.path.rbegin(); it != error.path.rend(); ++it) {
    if (!path.empty() && !it->starts_with("[")) path.push_back('.');
    path += *it;
  }
  return "JSON value does not fit " + (path.empty() ? std::string("the document") : "'" + path + "'") +
         ": " + error.problem;
}

void RequireObject(const Json& value) {
  if (!value.is_object()) ThrowShape(value, "an object");
}

void RequireArray(const Json& value) {
  if (!value.is_array()) ThrowShape(value, "an array");
}

const Json* FindProperty(const Json& object, std::string_view name) {
  auto exact = object.find(name);
  if (exact != object.end()) return &*exact;
  // Keys of a Json object are sorted, so among several spellings the smallest wins: for "name",
  // "NAME" is taken before "Name". The stream reader in Json.h picks by the same rule. The
  // returned pointer refers into the object.
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (text::EqualsIgnoreCase(it.key(), name)) return &*it;
  }
  return nullptr;
}

bool ReadBool(const Json& value, bool& out) {
  if (value.is_null() || IsKeepString(value)) return false;
  if (value.is_boolean()) {
    out = value.get<bool>();
  } else if (value.is_number_integer()) {
    out = value.get<std::int64_t>() != 0;  // unsigned values share the bits
  } else if (value.is_number_float()) {
    out = value.get<double>() != 0.0;
  } else if (value.is_string()) {
    // Text is matched against two words only: " TRUE " reads as true, but "1" throws although the
    // number 1 reads as true.
    std::string_view textValue = text::TrimView(value.get_ref<const std::string&>());
    if (text::EqualsIgnoreCase(textValue, "true")) {
      out = true;
    } else if (text::EqualsIgnoreCase(textValue, "false")) {
      out = false;
    } else {
      ThrowShape(value, "a boolean");
    }
  } else {
    ThrowShape(value, "a boolean");
  }
  return true;
}

namespace {

void ThrowRange(const Json& value) { ThrowProblem("number " + Shorten(value) + " is out of range"); }

// The value of an integral JSON number or numeric text, as sign and magnitude.
struct IntegerValue {
  // Kept apart, sign and magnitude cover both -2^63 and 2^64-1, which no single 64-bit integer
  // type can hold.
  bool negative = false;
  std::uint64_t magnitude = 0;
};

IntegerValue FromSigned(std::int64_t v) {
  // Adding 1 before negating avoids signed overflow. For -2^63 it negates -(2^63-1), and the last
  // 1 is added in unsigned arithmetic, giving 2^63.
  return {v < 0, v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v)};
}

IntegerValue ReadIntegerValue(const Json& value) {
  // Must come first, because is_number_integer is also true for unsigned values, and 2^64-1 read
  // as signed would become -1.
  if (value.is_number_unsigned()) return {false, value.get<std::uint64_t>()};
  if (value.is_number_integer()) return FromSigned(value.get<std::int64_t>());
  double d = 0;
  if (value.is_number_float()) {
    d = value.get<double>();
  } else if (value.is_string()) {
    const auto& textValue = value.get_ref<const std::string&>();
    // The signed parser comes first, the unsigned one takes what lies above 2^63-1, and other
    // numeric text goes through double and must still be integral.
    if (auto parsed = text::TryParseLong(textValue)) return FromSigned(*parsed);
    if (auto parsed = text::TryParseULong(textValue)) return {false, *parsed};
    auto parsedDouble = text::TryParseDouble(textValue);
    if (!parsedDouble) ThrowShape(value, "an integer");
    d = *parsedDouble;
  } else {
    ThrowShape(value, "an integer");
  }
  if (!std::isfinite(d) || d != std::floor(d)) ThrowShape(value, "an integer");
  // 2^64 is the first double too large for the magnitude; converting it to uint64_t would be
  // undefined behaviour.
  if (std::fabs(d) >= 18446744073709551616.0) ThrowRange(value);
  return {d < 0, static_cast<std::uint64_t>(std::fabs(d))};
}

}  // namespace

bool ReadSigned(const Json& value, std::int64_t min, std::int64_t max, std::int64_t& out) {
  if (value.is_null() || IsKeepString(value)) return false;
  IntegerValue v = ReadIntegerValue(value);
  if (v.negative) {
    // The magnitude of min, computed without overflow: for -128 it is 127 + 1 = 128.
    auto limit = static_cast<std::uint64_t>(-(min + 1)) + 1;
    if (v.magnitude > limit) ThrowRange(value);
    // Returning min itself avoids negating 2^63, which int64_t cannot hold, when the target is 64
    // bits wide.
    out = v.magnitude == limit ? min : -static_cast<std::int64_t>(v.magnitude);
  } else {
    if (v.magnitude > static_cast<std::uint64_t>(max)) ThrowRange(value);
    out = static_cast<std::int64_t>(v.magnitude);
  }
  return true;
}

bool ReadUnsigned(const Json& value, std::uint64_t max, std::uint64_t& out) {
  if (value.is_null() || IsKeepString(value)) return false;
  IntegerValue v = ReadIntegerValue(value);
  // Without the sign test, -1 would be accepted as its magnitude 1.
  if (v.negative && v.magnitude != 0) ThrowRange(value);
  if (v.magnitude > max) ThrowRange(value);
  out = v.magnitude;
  return true;
}

namespace {

// Shared by double and float, which differ only in the text parser passed in. The target is
// written only once a value has been obtained, so a failed parse leaves it as it was.
template <typename T, typename Parser>
bool ReadFloating(const Json& value, T& out, Parser parse) {
  if (value.is_null() || IsKeepString(value)) return false;
  if (value.is_number()) {
    out = static_cast<T>(value.get<double>());
  } else if (value.is_string()) {
    std::optional<T> parsed = parse(value.get_ref<const std::string&>());
    if (!parsed) ThrowShape(value, "a number");
    out = *parsed;
  } else {
    ThrowShape(value, "a number");
  }
  return true;
}

}  // namespace

bool ReadDouble(const Json& value, double& out) {
  return ReadFloating(value, out, [](std::string_view t) { return text::TryParseDouble(t); });
}

// Strings are parsed as float directly, which rounds once.
bool ReadFloat(const Json& value, float& out) {
  return ReadFloating(value, out, [](std::string_view t) { return text::TryParseFloat(t); });
}

void ReadString(const Json& value, std::string& out) {
  switch (value.type()) {
    // Null has an effect of its own here, so there is no "keep" result to return.
    case Json::value_t::null: out.clear(); break;
    case Json::value_t::string: out = value.get_ref<const std::string&>(); break;
    case Json::value_t::boolean: out = value.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: out = text::ToInvariantString(value.get<std::int64_t>()); break;
    case Json::value_t::number_unsigned: out = text::ToInvariantString(value.get<std::uint64_t>()); break;
    case Json::value_t::number_float: out = text::ToInvariantString(value.get<double>()); break;
    // Reached by objects, arrays and binary values, which have no plain text form.
    default: ThrowShape(value, "a string");
  }
}

OrderedJson WriteDouble(double value) {
  // The library dumps a non-finite number as null, which ReadDouble would take as "keep the old
  // value"; the text form survives the round trip.
  if (!std::isfinite(value)) return OrderedJson(text::ToInvariantString(value));
  return OrderedJson(value);
}

OrderedJson WriteFloat(float value) {
  if (!std::isfinite(value)) return OrderedJson(text::ToInvariantString(value));
  // The float's shortest text as a double, so that 0.1f is written "0.1";
  // its exact value when that would not read back to the same float.
  auto shortest = text::TryParseDouble(text::ToInvariantString(value));
  // Widening 0.1f directly would be dumped as 0.10000000149011612. The cast back is checked
  // because going from decimal to double to float rounds twice and may end on a neighbouring
  // float.
  if (shortest && static_cast<float>(*shortest) == value) return OrderedJson(*shortest);
  return OrderedJson(static_cast<double>(value));
}

}  // namespace detail
}  // namespace engine::json
