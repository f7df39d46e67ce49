// JSON documents and records.
//
// Parse / TryParse turn text into nlohmann::json (comments allowed, a leading
// byte-order mark skipped). Records declared with VELMORA_JSON_RECORD
// (engine/core/JsonRecord.h) are read leniently, as the application's object
// mapper read them:
//   - property names match members ignoring case (an exact match first);
//   - a missing property keeps the member's default, unknown properties are ignored;
//   - null keeps the value of numbers, bools and enums, empties a string, a
//     vector or a map, resets a nested record to its defaults and an optional
//     to empty (declare std::optional where absent must differ from empty);
//   - numbers come from JSON numbers or numeric strings (a blank string counts
//     as null); an integer member takes only integral values within its range;
//   - strings come from strings, or from numbers and bools as their invariant
//     text ("12", "0.5", "true");
//   - bools come from bools, "true"/"false" strings (any case) or numbers (non-zero);
//   - enums are their underlying integer.
// A value of the wrong shape (an object where a list is expected, text that is
// no number, an integer out of range) throws JsonParseError naming the member
// path, e.g. "Entries[3].ContentIds: expected an array, found object".
//
// Writing gives nlohmann::ordered_json with members in listed order; an empty
// optional is null, floats and doubles are written so that they read back to
// the same value, and NaN / infinities as the strings "NaN", "Infinity",
// "-Infinity" (which the reader accepts back).
//
// Supported member types: bool, integer types, float, double, enums,
// std::string, std::optional<T>, std::vector<T>, maps with std::string keys
// (std::map, std::unordered_map, any hash/compare), nested records,
// nlohmann::json and nlohmann::ordered_json (kept raw). Other types can take
// part by providing, next to the type, the two functions
//   void JsonRead(const nlohmann::json& value, T& target);   // may call engine::json::Read
//   nlohmann::ordered_json JsonWrite(const T& value);
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/JsonRecord.h"
#include "engine/core/JsonStreamReader.h"

namespace engine::json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A malformed document, or a value that does not fit the record it is read into.
class JsonParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Documents nested deeper than this are refused as malformed.
inline constexpr int kMaxDepth = 512;

Json Parse(std::string_view text);
std::optional<Json> TryParse(std::string_view text, std::string* error = nullptr);

// Compact text for indent < 0, else pretty-printed; ill-formed UTF-8 in strings
// is written as U+FFFD instead of failing.
std::string Dump(const OrderedJson& value, int indent = -1);
std::string Dump(const Json& value, int indent = -1);

namespace detail {

// Thrown while descending; collects the member path on its way out.
struct ShapeError {
  std::string problem;
  std::vector<std::string> path;  // innermost first
};

[[noreturn]] void ThrowShape(const Json& value, const char* expected);
std::string Describe(const ShapeError& error);

// Leaf readers. Those returning bool give false when the value means "keep".
bool ReadBool(const Json& value, bool& out);
bool ReadSigned(const Json& value, std::int64_t min, std::int64_t max, std::int64_t& out);
bool ReadUnsigned(const Json& value, std::uint64_t max, std::uint64_t& out);
bool ReadDouble(const Json& value, double& out);
bool ReadFloat(const Json& value, float& out);
void ReadString(const Json& value, std::string& out);
const Json* FindProperty(const Json& object, std::string_view name);
void RequireObject(const Json& value);
void RequireArray(const Json& value);

OrderedJson WriteDouble(double value);
OrderedJson WriteFloat(float value);

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
concept StringKeyedMap = requires {
  typename T::key_type;
  typename T::mapped_type;
} && std::is_same_v<typename T::key_type, std::string>;

template <typename T>
concept OrderedMap = StringKeyedMap<T> && requires { typename T::key_compare; };

template <typename T>
concept CustomRead = requires(const Json& value, T& target) { JsonRead(value, target); };
template <typename T>
concept CustomWrite = requires(const T& value) {
  { JsonWrite(value) } -> std::convertible_to<OrderedJson>;
};

template <typename T>
void ReadValue(const Json& value, T& out);

template <typename Error, typename Segment>
[[noreturn]] void Rethrow(Error& error, Segment&& segment) {
  error.path.emplace_back(std::forward<Segment>(segment));
  throw;
}

template <typename T>
void ReadRecord(const Json& value, T& out) {
  std::apply(
      [&](const auto&... member) {
        auto readMember = [&](const auto& m) {
          const Json* property = FindProperty(value, m.name);
          if (property == nullptr) return;
          try {
            ReadValue(*property, out.*(m.pointer));
          } catch (ShapeError& error) {
            Rethrow(error, std::string(m.name));
          }
        };
        (readMember(member), ...);
      },
      MembersOf<T>());
}

template <typename T>
void ReadValue(const Json& value, T& out) {
  if constexpr (CustomRead<T>) {
    JsonRead(value, out);
  } else if constexpr (std::is_same_v<T, bool>) {
    ReadBool(value, out);
  } else if constexpr (std::is_enum_v<T>) {
    auto raw = static_cast<std::underlying_type_t<T>>(out);
    ReadValue(value, raw);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    std::int64_t read = 0;
    if (ReadSigned(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), read)) {
      out = static_cast<T>(read);
    }
  } else if constexpr (std::is_integral_v<T>) {
    std::uint64_t read = 0;
    if (ReadUnsigned(value, std::numeric_limits<T>::max(), read)) out = static_cast<T>(read);
  } else if constexpr (std::is_same_v<T, float>) {
    ReadFloat(value, out);
  } else if constexpr (std::is_same_v<T, double>) {
    ReadDouble(value, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    ReadString(value, out);
  } else if constexpr (std::is_same_v<T, Json>) {
    out = value;
  } else if constexpr (std::is_same_v<T, OrderedJson>) {
    out = OrderedJson(value);
  } else if constexpr (IsOptional<T>::value) {
    if (value.is_null()) {
      out.reset();
    } else {
      typename T::value_type inner{};
      ReadValue(value, inner);
      out = std::move(inner);
    }
  } else if constexpr (IsVector<T>::value) {
    out.clear();
    if (value.is_null()) return;
    RequireArray(value);
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      typename T::value_type item{};
      try {
        ReadValue(value[i], item);
      } catch (ShapeError& error) {
        Rethrow(error, "[" + std::to_string(i) + "]");
      }
      out.push_back(std::move(item));
    }
  } else if constexpr (StringKeyedMap<T>) {
    out.clear();
    if (value.is_null()) return;
    RequireObject(value);
    for (const auto& [key, item] : value.items()) {
      typename T::mapped_type read{};
      try {
        ReadValue(item, read);
      } catch (ShapeError& error) {
        Rethrow(error, "[\"" + key + "\"]");
      }
      out.insert_or_assign(key, std::move(read));
    }
  } else if constexpr (JsonRecord<T>) {
    if (value.is_null()) {
      out = T{};
      return;
    }
    RequireObject(value);
    ReadRecord(value, out);
  } else {
    static_assert(sizeof(T) == 0, "type is not readable from JSON: declare it with VELMORA_JSON_RECORD");
  }
}

// ---- The stream road: the same rules, read straight from the text --------

template <typename T>
void StreamRead(StreamValue& value, T& out, int depth);

template <typename T>
void StreamReadRecord(StreamValue& value, T& out, int depth) {
  static constexpr auto kMembers = MembersOf<T>();
  constexpr std::size_t count = std::tuple_size_v<std::remove_const_t<decltype(kMembers)>>;
  static const std::array<std::string_view, count> names =
      std::apply([](const auto&... m) { return std::array<std::string_view, count>{m.name...}; }, kMembers);
  static const bool distinct = NamesDistinctIgnoringCase(names.data(), count);
  if (!distinct) throw StreamFallback{};

  // First walk: which property each member takes. The tree reader's object
  // keeps the last of equal names, and a member without its exact name takes
  // the smallest name equal to it ignoring case.
  std::array<int, count> exact;
  std::array<int, count> folded;
  std::array<std::string_view, count> foldedKey;
  exact.fill(-1);
  folded.fill(-1);
  StreamFields fields(value);
  std::string_view key;
  StreamValue property;
  int ordinal = 0;
  std::size_t hint = 0;
  for (; fields.Next(&key, property); ++ordinal) {
    if (int i = FindName(key, names.data(), count, hint); i >= 0) {
      exact[static_cast<std::size_t>(i)] = ordinal;
      hint = static_cast<std::size_t>(i) + 1;
    } else if ((i = FindNameIgnoringCase(key, names.data(), count)) >= 0) {
      const auto at = static_cast<std::size_t>(i);
      if (folded[at] < 0 || key <= foldedKey[at]) {
        folded[at] = ordinal;
        foldedKey[at] = key;
      }
    }
  }
  std::array<int, count> taken;
  for (std::size_t i = 0; i < count; ++i) taken[i] = exact[i] >= 0 ? exact[i] : folded[i];

  // Second walk: read the taken properties, check the syntax of the rest.
  fields.Restart();
  ordinal = 0;
  for (; fields.Next(nullptr, property); ++ordinal) {
    bool read = false;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((taken[I] == ordinal && !read ? (StreamRead(property, out.*(std::get<I>(kMembers).pointer), depth + 1),
                                        read = true)
                                     : false),
       ...);
    }(std::make_index_sequence<count>{});
    if (!read) property.Skip(depth + 1);
  }
}

template <typename T>
void StreamRead(StreamValue& value, T& out, int depth) {
  if constexpr (CustomRead<T> || std::is_same_v<T, Json> || std::is_same_v<T, OrderedJson>) {
    throw StreamFallback{};
  } else if constexpr (std::is_same_v<T, bool>) {
    StreamReadBool(value, out);
  } else if constexpr (std::is_enum_v<T>) {
    auto raw = static_cast<std::underlying_type_t<T>>(out);
    StreamRead(value, raw, depth);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    std::int64_t read = 0;
    if (StreamReadSigned(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), read)) {
      out = static_cast<T>(read);
    }
  } else if constexpr (std::is_integral_v<T>) {
    std::uint64_t read = 0;
    if (StreamReadUnsigned(value, std::numeric_limits<T>::max(), read)) out = static_cast<T>(read);
  } else if constexpr (std::is_same_v<T, float>) {
    StreamReadFloat(value, out);
  } else if constexpr (std::is_same_v<T, double>) {
    StreamReadDouble(value, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    StreamReadString(value, out);
  } else if constexpr (IsOptional<T>::value) {
    if (value.Kind() == StreamKind::Null) {
      value.ReadNull();
      out.reset();
    } else {
      typename T::value_type inner{};
      StreamRead(value, inner, depth);
      out = std::move(inner);
    }
  } else if constexpr (IsVector<T>::value || StringKeyedMap<T> || JsonRecord<T>) {
    const StreamKind kind = value.Kind();
    if (kind == StreamKind::Null) {
      value.ReadNull();
      if constexpr (JsonRecord<T>) {
        out = T{};
      } else {
        out.clear();
      }
      return;
    }
    if (depth >= kMaxDepth) throw StreamFallback{};
    if constexpr (IsVector<T>::value) {
      if (kind != StreamKind::Array) throw StreamFallback{};
      out.clear();
      StreamElements elements(value);
      // Counting the elements first costs less than moving large items as
      // the list grows.
      if constexpr (!std::is_trivially_copyable_v<typename T::value_type>) out.reserve(elements.Count());
      StreamValue element;
      while (elements.Next(element)) {
        if constexpr (std::is_same_v<typename T::value_type, bool>) {
          bool item = false;
          StreamRead(element, item, depth + 1);
          out.push_back(item);
        } else {
          StreamRead(element, out.emplace_back(), depth + 1);
        }
      }
    } else if constexpr (StringKeyedMap<T>) {
      if (kind != StreamKind::Object) throw StreamFallback{};
      out.clear();
      StreamFields fields(value);
      std::string_view key;
      StreamValue item;
      while (fields.Next(&key, item)) {
        typename T::mapped_type read{};
        StreamRead(item, read, depth + 1);
        out.insert_or_assign(std::string(key), std::move(read));
      }
    } else {
      if (kind != StreamKind::Object) throw StreamFallback{};
      StreamReadRecord(value, out, depth);
    }
  } else {
    static_assert(sizeof(T) == 0, "type is not readable from JSON: declare it with VELMORA_JSON_RECORD");
  }
}

template <typename T>
concept StreamReadable = JsonRecord<T> || IsVector<T>::value || StringKeyedMap<T>;

template <typename T>
OrderedJson WriteValue(const T& value) {
  if constexpr (CustomWrite<T>) {
    return JsonWrite(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return OrderedJson(value);
  } else if constexpr (std::is_enum_v<T>) {
    return OrderedJson(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return OrderedJson(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return WriteFloat(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return WriteDouble(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return OrderedJson(value);
  } else if constexpr (std::is_same_v<T, Json>) {
    return OrderedJson(value);
  } else if constexpr (std::is_same_v<T, OrderedJson>) {
    return value;
  } else if constexpr (IsOptional<T>::value) {
    return value ? WriteValue(*value) : OrderedJson(nullptr);
  } else if constexpr (IsVector<T>::value) {
    OrderedJson array = OrderedJson::array();
    for (const auto& item : value) array.push_back(WriteValue(static_cast<const typename T::value_type&>(item)));
    return array;
  } else if constexpr (OrderedMap<T>) {
    OrderedJson object = OrderedJson::object();
    for (const auto& [key, item] : value) object[key] = WriteValue(item);
    return object;
  } else if constexpr (StringKeyedMap<T>) {
    // Hash maps have no order of their own: keys are written sorted.
    std::vector<const typename T::value_type*> entries;
    entries.reserve(value.size());
    for (const auto& entry : value) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    OrderedJson object = OrderedJson::object();
    for (const auto* entry : entries) object[entry->first] = WriteValue(entry->second);
    return object;
  } else if constexpr (JsonRecord<T>) {
    OrderedJson object = OrderedJson::object();
    std::apply([&](const auto&... member) { ((object[std::string(member.name)] = WriteValue(value.*(member.pointer))), ...); },
               MembersOf<T>());
    return object;
  } else {
    static_assert(sizeof(T) == 0, "type is not writable as JSON: declare it with VELMORA_JSON_RECORD");
  }
}

}  // namespace detail

// Reads value into target (members that the JSON does not name keep their
// values). Throws JsonParseError for a value of the wrong shape.
template <typename T>
void Read(const Json& value, T& target) {
  try {
    detail::ReadValue(value, target);
  } catch (detail::ShapeError& error) {
    throw JsonParseError(detail::Describe(error));
  }
}

template <typename T>
T FromJson(const Json& value) {
  T result{};
  Read(value, result);
  return result;
}

// Parse and read; throws JsonParseError. A "null" document gives T's defaults.
// Records, lists and maps are read straight from the text when the stream
// reader can (engine/core/JsonStreamReader.h), else through the tree.
template <typename T>
T Deserialize(std::string_view text) {
  if constexpr (detail::StreamReadable<T>) {
    try {
      detail::StreamDocument document(text);
      T result{};
      detail::StreamRead(document.Root(), result, 0);
      document.Finish();
      return result;
    } catch (const detail::StreamFallback&) {
      // The tree reader reads it again, and names what is wrong.
    }
  }
  return FromJson<T>(Parse(text));
}

template <typename T>
std::optional<T> TryDeserialize(std::string_view text, std::string* error = nullptr) {
  try {
    return Deserialize<T>(text);
  } catch (const JsonParseError& e) {
    if (error != nullptr) *error = e.what();
    return std::nullopt;
  }
}

template <typename T>
OrderedJson ToJson(const T& value) {
  return detail::WriteValue(value);
}

template <typename T>
std::string Serialize(const T& value, int indent = -1) {
  return Dump(ToJson(value), indent);
}

}  // namespace engine::json
