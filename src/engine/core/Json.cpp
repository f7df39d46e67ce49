#include "engine/core/Json.h"

#include <cmath>

#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"

namespace engine::json {
namespace {

// The library's messages start with "[json.exception.parse_error.101] ".
std::string WithoutLibraryTag(const char* what) {
  std::string_view message(what);
  if (message.starts_with("[json.exception.")) {
    std::size_t end = message.find("] ");
    if (end != std::string_view::npos) message.remove_prefix(end + 2);
  }
  return std::string(message);
}

std::string Shorten(const Json& value) {
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > 40) text = std::string(text::TruncateUtf16(text, 37)) + "...";
  return text;
}

[[noreturn]] void ThrowProblem(std::string problem) { throw detail::ShapeError{std::move(problem), {}}; }

bool IsKeepString(const Json& value) {
  return value.is_string() && text::IsBlank(value.get_ref<const std::string&>());
}

}  // namespace

Json Parse(std::string_view text) {
  // The parser itself counts the nesting and refuses a document deeper than
  // kMaxDepth as it opens the container past it, so that copying or writing a
  // parsed value never recurses without bound; the count sees exactly what
  // the parser sees (strings and comments included).
  auto limitDepth = [](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxDepth) {
      throw JsonParseError("Malformed JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), limitDepth, true, true);
  } catch (const Json::exception& e) {
    throw JsonParseError("Malformed JSON: " + WithoutLibraryTag(e.what()));
  }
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
  ThrowProblem(std::string("expected ") + expected + ", found " + value.type_name() +
               (value.is_primitive() && !value.is_null() ? " " + Shorten(value) : std::string()));
}

std::string Describe(const ShapeError& error) {
  std::string path;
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
  bool negative = false;
  std::uint64_t magnitude = 0;
};

IntegerValue FromSigned(std::int64_t v) {
  return {v < 0, v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v)};
}

IntegerValue ReadIntegerValue(const Json& value) {
  if (value.is_number_unsigned()) return {false, value.get<std::uint64_t>()};
  if (value.is_number_integer()) return FromSigned(value.get<std::int64_t>());
  double d = 0;
  if (value.is_number_float()) {
    d = value.get<double>();
  } else if (value.is_string()) {
    const auto& textValue = value.get_ref<const std::string&>();
    if (auto parsed = text::TryParseLong(textValue)) return FromSigned(*parsed);
    if (auto parsed = text::TryParseULong(textValue)) return {false, *parsed};
    auto parsedDouble = text::TryParseDouble(textValue);
    if (!parsedDouble) ThrowShape(value, "an integer");
    d = *parsedDouble;
  } else {
    ThrowShape(value, "an integer");
  }
  if (!std::isfinite(d) || d != std::floor(d)) ThrowShape(value, "an integer");
  if (std::fabs(d) >= 18446744073709551616.0) ThrowRange(value);
  return {d < 0, static_cast<std::uint64_t>(std::fabs(d))};
}

}  // namespace

bool ReadSigned(const Json& value, std::int64_t min, std::int64_t max, std::int64_t& out) {
  if (value.is_null() || IsKeepString(value)) return false;
  IntegerValue v = ReadIntegerValue(value);
  if (v.negative) {
    auto limit = static_cast<std::uint64_t>(-(min + 1)) + 1;
    if (v.magnitude > limit) ThrowRange(value);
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
  if (v.negative && v.magnitude != 0) ThrowRange(value);
  if (v.magnitude > max) ThrowRange(value);
  out = v.magnitude;
  return true;
}

namespace {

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
    case Json::value_t::null: out.clear(); break;
    case Json::value_t::string: out = value.get_ref<const std::string&>(); break;
    case Json::value_t::boolean: out = value.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: out = text::ToInvariantString(value.get<std::int64_t>()); break;
    case Json::value_t::number_unsigned: out = text::ToInvariantString(value.get<std::uint64_t>()); break;
    case Json::value_t::number_float: out = text::ToInvariantString(value.get<double>()); break;
    default: ThrowShape(value, "a string");
  }
}

OrderedJson WriteDouble(double value) {
  if (!std::isfinite(value)) return OrderedJson(text::ToInvariantString(value));
  return OrderedJson(value);
}

OrderedJson WriteFloat(float value) {
  if (!std::isfinite(value)) return OrderedJson(text::ToInvariantString(value));
  // The float's shortest text as a double, so that 0.1f is written "0.1";
  // its exact value when that would not read back to the same float.
  auto shortest = text::TryParseDouble(text::ToInvariantString(value));
  if (shortest && static_cast<float>(*shortest) == value) return OrderedJson(*shortest);
  return OrderedJson(static_cast<double>(value));
}

}  // namespace detail
}  // namespace engine::json
