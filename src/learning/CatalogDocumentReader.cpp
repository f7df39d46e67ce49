#include "learning/CatalogDocumentReader.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "engine/core/Json.h"

namespace velmora::learning {

namespace {

namespace json = engine::json;
using json::detail::StreamFallback;
using json::detail::StreamKind;
using json::detail::StreamValue;

template <typename T>
void ReadRecordOnce(StreamValue& value, T& out, int depth);

// Empties the list and says whether an array follows to fill it: a null
// leaves it empty; anything else but an array is left to the tree reader.
template <typename List>
bool StartList(StreamValue& value, List& out, int depth) {
  const StreamKind kind = value.Kind();
  if (kind == StreamKind::Null) {
    value.ReadNull();
    out.clear();
    return false;
  }
  if (kind != StreamKind::Array || depth >= json::kMaxDepth) throw StreamFallback{};
  out.clear();
  return true;
}

// The entries are the bulk of a document: each is read in one walk.
void ReadMember(StreamValue& value, std::vector<CatalogEntry>& out, int depth) {
  if (!StartList(value, out, depth)) return;
  json::detail::StreamElements elements(value);
  out.reserve(elements.Count());
  StreamValue element;
  while (elements.Next(element)) {
    CatalogEntry& entry = out.emplace_back();
    const StreamKind elementKind = element.Kind();
    if (elementKind == StreamKind::Null) {
      element.ReadNull();
    } else if (elementKind == StreamKind::Object && depth + 1 < json::kMaxDepth) {
      ReadRecordOnce(element, entry, depth + 1);
    } else {
      throw StreamFallback{};
    }
  }
}

// Lists of texts (the entries' content and structure names, mostly of one
// or two items) grow as they are read: counting the items first, as the
// general reader does for lists, walks each list twice to save moves that
// cost less than the walk.
void ReadMember(StreamValue& value, std::vector<std::string>& out, int depth) {
  if (!StartList(value, out, depth)) return;
  json::detail::StreamElements elements(value);
  StreamValue element;
  while (elements.Next(element)) json::detail::StreamReadString(element, out.emplace_back());
}

// Every other member as the general reader reads it.
template <typename M>
void ReadMember(StreamValue& value, M& out, int depth) {
  json::detail::StreamRead(value, out, depth);
}

// A record as it is before anything is read into it.
template <typename T>
const T& Defaults() {
  static const T defaults{};
  return defaults;
}

template <typename T>
void ReadRecordOnce(StreamValue& value, T& out, int depth) {
  static constexpr auto kMembers = json::MembersOf<T>();
  constexpr std::size_t count = std::tuple_size_v<std::remove_const_t<decltype(kMembers)>>;
  static const std::array<std::string_view, count> names =
      std::apply([](const auto&... m) { return std::array<std::string_view, count>{m.name...}; }, kMembers);
  static const bool distinct = json::detail::NamesDistinctIgnoringCase(names.data(), count);
  if (!distinct) throw StreamFallback{};
  // Reads member I afresh: from its default when an earlier property filled it.
  using Reader = void (*)(StreamValue&, T&, bool, int);
  static constexpr auto readers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Reader, count>{+[](StreamValue& property, T& record, bool again, int at) {
      auto& member = record.*(std::get<I>(kMembers).pointer);
      if (again) member = Defaults<T>().*(std::get<I>(kMembers).pointer);
      ReadMember(property, member, at);
    }...};
  }(std::make_index_sequence<count>{});

  // Which property a member holds so far: none, one whose name matches only
  // ignoring case (the smallest such name, the last of equal ones), or one of
  // its exact name (the last of them).
  enum : unsigned char { kNone, kFolded, kExact };
  std::array<unsigned char, count> held{};
  std::array<std::string_view, count> foldedKey{};
  json::detail::StreamFields fields(value);
  std::string_view key;
  StreamValue property;
  std::size_t hint = 0;
  while (fields.Next(&key, property)) {
    // Properties mostly come in the record's order: the next name is tried
    // first, here, before the search.
    int i = hint < count && names[hint] == key ? static_cast<int>(hint)
                                               : json::detail::FindName(key, names.data(), count, hint);
    const bool exact = i >= 0;
    if (exact) {
      hint = static_cast<std::size_t>(i) + 1;
    } else {
      i = json::detail::FindNameIgnoringCase(key, names.data(), count);
    }
    if (i < 0) {
      property.Skip(depth + 1);
      continue;
    }
    const auto at = static_cast<std::size_t>(i);
    if (!exact && (held[at] == kExact || (held[at] == kFolded && !(key <= foldedKey[at])))) {
      property.Skip(depth + 1);
      continue;
    }
    const bool again = held[at] != kNone;
    held[at] = exact ? kExact : kFolded;
    if (!exact) foldedKey[at] = key;
    readers[at](property, out, again, depth + 1);
  }
}

}  // namespace

CatalogDocument CatalogDocumentReader::Read(std::string_view text) {
  try {
    json::detail::StreamDocument document(text);
    if (document.Root().Kind() != StreamKind::Object) throw StreamFallback{};
    CatalogDocument result;
    ReadRecordOnce(document.Root(), result, 0);
    document.Finish();
    return result;
  } catch (const StreamFallback&) {
    // The tree reader reads it again, and names what is wrong.
  }
  return json::FromJson<CatalogDocument>(json::Parse(text));
}

}  // namespace velmora::learning
