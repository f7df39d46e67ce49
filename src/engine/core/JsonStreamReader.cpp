/*
 * Adapts simdjson's on-demand parser to the reader's opaque types. A StreamDocument borrows a
 * pooled parser, indexes a padded copy of the text and places the top-level value in its root.
 * StreamFields and StreamElements then step through containers, building each child inside a
 * StreamValue that the caller supplies, and the leaf functions turn those values into C++ types.
 * The simdjson objects live in raw byte arrays, so each must be constructed in place before it is
 * accessed. Parsing is lazy, so Finish belongs after the root has been read.
 */
#include "engine/core/JsonStreamReader.h"

#include <simdjson.h>

#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"

namespace engine::json::detail {

namespace ondemand = simdjson::ondemand;

namespace {

// Views raw storage as the simdjson object already constructed in it. The asserts stop the build
// if that type outgrows the array declared in the header or comes to need a destructor, since the
// classes holding the bytes never run one.
template <typename T, typename Storage>
T& As(Storage& storage) {
  static_assert(sizeof(T) <= sizeof(storage) && alignof(T) <= 8);
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  return *std::launder(reinterpret_cast<T*>(storage));
}

// Turns a simdjson error code into StreamFallback, so callers can chain reads without checking
// each one.
template <typename T>
T Take(simdjson::simdjson_result<T>&& result) {
  T value{};
  if (std::move(result).get(value) != simdjson::SUCCESS) throw StreamFallback{};
  return value;
}

ondemand::value& Value(StreamValue& value) { return As<ondemand::value>(value.storage); }

// The object stays beside its iterators because Restart rewinds it; the iterators mean nothing
// until the first Next assigns them.
struct FieldsState {
  ondemand::object object;
  ondemand::object_iterator it;
  ondemand::object_iterator end;
};

struct ElementsState {
  ondemand::array array;
  ondemand::array_iterator it;
  ondemand::array_iterator end;
};

// A bare pointer carries no array size to check, so the StreamDocument constructor asserts size
// and alignment instead.
ondemand::document& Document(unsigned char* storage) {
  return *std::launder(reinterpret_cast<ondemand::document*>(storage));
}

// "12" and "-0" are integral; "1.0" and "1e3" are not, whatever their value.
bool IsIntegralToken(std::string_view token) {
  return token.find_first_of(".eE") == std::string_view::npos;
}

}  // namespace

// The parser and the padded copy of the text.
struct PooledParser {
  ondemand::parser parser;
  // Grows but never shrinks, so it may be longer than the current text and hold leftovers of an
  // earlier one.
  std::vector<char> buffer;
};

namespace {

// The parsers not lent out; as many as documents were ever read at once.
struct ParserPool {
  std::mutex mutex;
  std::vector<std::unique_ptr<PooledParser>> idle;
};
// Constant initialization makes the pool usable even from another file's static initializers.
constinit ParserPool pool;

}  // namespace

void ReturnParser::operator()(PooledParser* parser) const {
  std::unique_ptr<PooledParser> owned(parser);
  std::lock_guard lock(pool.mutex);
  pool.idle.push_back(std::move(owned));
}

namespace {

// Takes the most recently returned parser. When none is idle, a new one is allocated outside the
// lock and joins the pool once its document ends. Releasing the pointer swaps the default deleter
// for ReturnParser.
std::unique_ptr<PooledParser, ReturnParser> LendParser() {
  {
    std::lock_guard lock(pool.mutex);
    if (!pool.idle.empty()) {
      auto parser = std::move(pool.idle.back());
      pool.idle.pop_back();
      return std::unique_ptr<PooledParser, ReturnParser>(parser.release());
    }
  }
  return std::unique_ptr<PooledParser, ReturnParser>(new PooledParser());
}

}  // namespace

// Looks at the value's type without consuming it, so a Read call can follow.
StreamKind StreamValue::Kind() {
  switch (Take(Value(*this).type())) {
    case ondemand::json_type::null: return StreamKind::Null;
    case ondemand::json_type::boolean: return StreamKind::Boolean;
    case ondemand::json_type::number: return StreamKind::Number;
    case ondemand::json_type::string: return StreamKind::String;
    case ondemand::json_type::array: return StreamKind::Array;
    case ondemand::json_type::object: return StreamKind::Object;
  }
  throw StreamFallback{};
}

// is_null answers false for another kind rather than failing, so that answer has to be turned into
// a fallback here.
void StreamValue::ReadNull() {
  if (!Take(Value(*this).is_null())) throw StreamFallback{};
}

bool StreamValue::ReadBool() { return Take(Value(*this).get_bool()); }

std::int64_t StreamValue::ReadInt64() { return Take(Value(*this).get_int64()); }

std::uint64_t StreamValue::ReadUInt64() { return Take(Value(*this).get_uint64()); }

// "-0" parses as negative zero and comes back as 0.0, while "-0.0" is not an integral token and
// keeps its sign.
double StreamValue::ReadDouble() {
  auto& value = Value(*this);
  const double read = Take(value.get_double());
  // The tree reader keeps "-0" as the integer 0, which converts to +0.
  if (read == 0 && IsIntegralToken(value.raw_json_token())) return 0.0;
  return read;
}

std::string_view StreamValue::ReadString() { return Take(Value(*this).get_string()); }

std::string StreamValue::ReadNumberText() {
  // The tree reader's number kinds: a token with a fraction or an exponent,
  // or an integer outside 64 bits, is a double.
  auto& value = Value(*this);
  const std::string_view token = value.raw_json_token();
  // Negative tokens need the signed read and the rest the unsigned one, which reaches
  // 18446744073709551615. One more than that fails get_uint64 and drops to the double below, which
  // relies on a failed integer read leaving the value unread.
  if (IsIntegralToken(token)) {
    if (token.starts_with('-')) {
      std::int64_t signedValue = 0;
      if (value.get_int64().get(signedValue) == simdjson::SUCCESS) return text::ToInvariantString(signedValue);
    } else {
      std::uint64_t unsignedValue = 0;
      if (value.get_uint64().get(unsignedValue) == simdjson::SUCCESS) return text::ToInvariantString(unsignedValue);
    }
  }
  return text::ToInvariantString(ReadDouble());
}

// The depth counts the containers around this value. A container at kMaxDepth is refused before
// recursing, which bounds the stack, while a scalar at that depth is still read.
void StreamValue::Skip(int depth) {
  switch (Kind()) {
    case StreamKind::Null: ReadNull(); break;
    case StreamKind::Boolean: ReadBool(); break;
    case StreamKind::Number: ReadDouble(); break;
    case StreamKind::String: ReadString(); break;
    case StreamKind::Array: {
      if (depth >= kMaxDepth) throw StreamFallback{};
      StreamElements elements(*this);
      StreamValue element;
      while (elements.Next(element)) element.Skip(depth + 1);
      break;
    }
    case StreamKind::Object: {
      if (depth >= kMaxDepth) throw StreamFallback{};
      StreamFields fields(*this);
      // The key goes unused, but asking for it makes Next unescape the name, so a bad escape there
      // is caught too.
      std::string_view key;
      StreamValue member;
      while (fields.Next(&key, member)) member.Skip(depth + 1);
      break;
    }
  }
}

// Only opens the object; iteration starts with the first Next.
StreamFields::StreamFields(StreamValue& object) {
  auto& state = *new (storage_) FieldsState{};
  state.object = Take(Value(object).get_object());
}

bool StreamFields::Next(std::string_view* key, StreamValue& value) {
  auto& state = As<FieldsState>(storage_);
  if (!started_) {
    state.it = Take(state.object.begin());
    state.end = Take(state.object.end());
    started_ = true;
  } else {
    // Advancing is put off until the next call so the iterator stays on a member while the caller
    // reads its value. For {"a":1} the first call returns a, and the second steps past it and
    // returns false.
    ++state.it;
  }
  if (!(state.it != state.end)) return false;
  ondemand::field field = Take(*state.it);
  if (key != nullptr) *key = Take(field.unescaped_key());
  // Overwrites whatever value was there without destroying it, which the trivial-destructor assert
  // in As permits.
  new (value.storage) ondemand::value(field.value());
  return true;
}

void StreamFields::Restart() {
  auto& state = As<FieldsState>(storage_);
  Take(state.object.reset());
  // Makes the next call fetch fresh iterators instead of incrementing the old ones.
  started_ = false;
}

StreamElements::StreamElements(StreamValue& array) {
  auto& state = *new (storage_) ElementsState{};
  state.array = Take(Value(array).get_array());
}

// count_elements scans the array and rewinds it to the start, which would disturb a walk already
// under way.
std::size_t StreamElements::Count() {
  if (started_) throw StreamFallback{};
  return Take(As<ElementsState>(storage_).array.count_elements());
}

// Advances late, as StreamFields::Next does. An empty array returns false at once and leaves the
// value's storage unwritten.
bool StreamElements::Next(StreamValue& value) {
  auto& state = As<ElementsState>(storage_);
  if (!started_) {
    state.it = Take(state.array.begin());
    state.end = Take(state.array.end());
    started_ = true;
  } else {
    ++state.it;
  }
  if (!(state.it != state.end)) return false;
  new (value.storage) ondemand::value(Take(*state.it));
  return true;
}

namespace {

// Blank text means "keep" to numbers and bools; other text is left to the
// tree reader.
bool KeepsOrFallsBack(StreamValue& value) {
  if (text::IsBlank(value.ReadString())) return false;
  throw StreamFallback{};
}

}  // namespace

bool StreamReadBool(StreamValue& value, bool& out) {
  switch (value.Kind()) {
    case StreamKind::Null: value.ReadNull(); return false;
    case StreamKind::Boolean: out = value.ReadBool(); return true;
    // A non-zero integer never reads as the double 0.
    case StreamKind::Number: out = value.ReadDouble() != 0.0; return true;
    case StreamKind::String: {
      // " True " reads as true, and blank text keeps the member; other words, and numeric text
      // such as "1", fall back.
      const std::string_view read = text::TrimView(value.ReadString());
      if (read.empty()) return false;
      if (text::EqualsIgnoreCase(read, "true")) {
        out = true;
      } else if (text::EqualsIgnoreCase(read, "false")) {
        out = false;
      } else {
        throw StreamFallback{};
      }
      return true;
    }
    default: throw StreamFallback{};
  }
}

// The bounds narrow the 64-bit read to the member's type: with -128 to 127, 127 is stored and 128
// falls back. A token such as 1.5 already fails in ReadInt64. The output is written only when the
// result is true.
bool StreamReadSigned(StreamValue& value, std::int64_t min, std::int64_t max, std::int64_t& out) {
  switch (value.Kind()) {
    case StreamKind::Null: value.ReadNull(); return false;
    case StreamKind::Number: {
      const std::int64_t read = value.ReadInt64();
      if (read < min || read > max) throw StreamFallback{};
      out = read;
      return true;
    }
    case StreamKind::String: return KeepsOrFallsBack(value);
    default: throw StreamFallback{};
  }
}

// No lower bound is needed, because get_uint64 rejects negative numbers.
bool StreamReadUnsigned(StreamValue& value, std::uint64_t max, std::uint64_t& out) {
  switch (value.Kind()) {
    case StreamKind::Null: value.ReadNull(); return false;
    case StreamKind::Number: {
      const std::uint64_t read = value.ReadUInt64();
      if (read > max) throw StreamFallback{};
      out = read;
      return true;
    }
    case StreamKind::String: return KeepsOrFallsBack(value);
    default: throw StreamFallback{};
  }
}

bool StreamReadDouble(StreamValue& value, double& out) {
  switch (value.Kind()) {
    case StreamKind::Null: value.ReadNull(); return false;
    case StreamKind::Number: out = value.ReadDouble(); return true;
    case StreamKind::String: return KeepsOrFallsBack(value);
    default: throw StreamFallback{};
  }
}

bool StreamReadFloat(StreamValue& value, float& out) {
  // A local double keeps the output untouched when the value means "keep".
  double read = 0;
  if (!StreamReadDouble(value, read)) return false;
  out = static_cast<float>(read);
  return true;
}

// Null empties the string here, whereas the number and bool readers leave their output as it was.
// Assigning copies the characters, so the result outlives the document.
void StreamReadString(StreamValue& value, std::string& out) {
  switch (value.Kind()) {
    case StreamKind::Null: value.ReadNull(); out.clear(); break;
    case StreamKind::String: out = value.ReadString(); break;
    case StreamKind::Boolean: out = value.ReadBool() ? "true" : "false"; break;
    case StreamKind::Number: out = value.ReadNumberText(); break;
    default: throw StreamFallback{};
  }
}

// Searches from the hint to the end, then wraps round to the names before it: with 4 names and a
// hint of 2, the order is 2, 3, 0, 1. A hint at or past the count just searches from the start.
int FindName(std::string_view key, const std::string_view* names, std::size_t count, std::size_t hint) {
  for (std::size_t i = hint; i < count; ++i) {
    if (names[i] == key) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < hint && i < count; ++i) {
    if (names[i] == key) return static_cast<int>(i);
  }
  return -1;
}

int FindNameIgnoringCase(std::string_view key, const std::string_view* names, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (text::EqualsIgnoreCase(names[i], key)) return static_cast<int>(i);
  }
  return -1;
}

bool NamesDistinctIgnoringCase(const std::string_view* names, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Compares each name only with those after it, so each pair is tested once. The index found is
    // relative to the shortened list, so only its sign matters.
    if (FindNameIgnoringCase(names[i], names + i + 1, count - i - 1) >= 0) return false;
  }
  return true;
}

StreamDocument::StreamDocument(std::string_view text) {
  // The tree reader skips a byte-order mark and reads comments; both are
  // left to it.
  if (text.starts_with("\xEF\xBB\xBF")) throw StreamFallback{};
  parser_ = LendParser();
  auto& thread = *parser_;
  // simdjson may read a little past the end of the text, so the buffer needs spare room there. The
  // true text length is passed to iterate separately, which keeps the leftover bytes out of the
  // document.
  const std::size_t padded = text.size() + simdjson::SIMDJSON_PADDING;
  if (thread.buffer.size() < padded) thread.buffer.resize(padded);
  std::copy(text.begin(), text.end(), thread.buffer.begin());
  static_assert(sizeof(ondemand::document) <= sizeof(storage_) && alignof(ondemand::document) <= 8);
  auto& document = *new (storage_) ondemand::document{};
  if (thread.parser.iterate(thread.buffer.data(), text.size(), thread.buffer.size()).get(document) !=
      simdjson::SUCCESS) {
    throw StreamFallback{};
  }
  const ondemand::json_type type = Take(document.type());
  // A bare scalar at the top level is left to the tree reader.
  if (type != ondemand::json_type::object && type != ondemand::json_type::array) throw StreamFallback{};
  new (root_.storage) ondemand::value(Take(document.get_value()));
}

// The destructor body runs before parser_ is released, so the document is gone before another
// thread can borrow its parser.
StreamDocument::~StreamDocument() { std::destroy_at(&Document(storage_)); }

// simdjson reports OUT_OF_BOUNDS once no token is left. Any other answer means something remains,
// such as the second value in "{} 1".
void StreamDocument::Finish() {
  auto location = Document(storage_).current_location();
  if (location.error() != simdjson::OUT_OF_BOUNDS) throw StreamFallback{};
}

}  // namespace engine::json::detail
