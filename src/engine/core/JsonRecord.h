// Declares a plain struct as a JSON record, without pulling the JSON library
// into the header that defines the struct:
//
//   struct CatalogSection {
//     std::string Id;
//     std::string Title;
//     int Order = 0;
//     std::optional<bool> Visible;
//   };
//   VELMORA_JSON_RECORD(CatalogSection, Id, Title, Order, Visible)
//
// Place the macro after the struct, in the struct's namespace. Each entry is a
// member name, used as the JSON property name, or a pair (member, "json name")
// for stored formats whose names differ from the member's:
//
//   VELMORA_JSON_RECORD(AuthSession, (AccessToken, "access_token"), (RefreshToken, "refresh_token"))
//
// Members are written in the order listed here, which should be the declared
// order. Reading and writing live in engine/core/Json.h (include it only in the
// source files that convert).
#pragma once

#include <string_view>
#include <tuple>

namespace engine::json {

// One member of a record: its JSON name and a pointer to it.
template <typename Owner, typename T>
struct Member {
  std::string_view name;
  T Owner::*pointer;
};

template <typename Owner, typename T>
constexpr Member<Owner, T> MakeMember(std::string_view name, T Owner::*pointer) {
  return {name, pointer};
}

// Found by argument-dependent lookup next to each record type.
void VelmoraJsonMembers() = delete;

template <typename T>
concept JsonRecord = requires { VelmoraJsonMembers(static_cast<const T*>(nullptr)); };

// The tuple of Member descriptors of a record type, in listed order.
template <JsonRecord T>
constexpr auto MembersOf() {
  return VelmoraJsonMembers(static_cast<const T*>(nullptr));
}

}  // namespace engine::json

#define VELMORA_JSON_RECORD(Type, ...)                                              \
  [[maybe_unused]] constexpr auto VelmoraJsonMembers(const Type*) noexcept {        \
    return std::make_tuple(VELMORA_JSON_DETAIL_FOR_EACH(VELMORA_JSON_DETAIL_ENTRY, \
                                                        Type, __VA_ARGS__));       \
  }

// ---- Preprocessor machinery ----------------------------------------------

#define VELMORA_JSON_DETAIL_CAT(a, b) VELMORA_JSON_DETAIL_CAT_I(a, b)
#define VELMORA_JSON_DETAIL_CAT_I(a, b) a##b

// 1 when the argument is parenthesised, else 0.
#define VELMORA_JSON_DETAIL_IS_PAREN(x) VELMORA_JSON_DETAIL_IS_PAREN_CHECK(VELMORA_JSON_DETAIL_IS_PAREN_PROBE x)
#define VELMORA_JSON_DETAIL_IS_PAREN_PROBE(...) ~, 1
#define VELMORA_JSON_DETAIL_IS_PAREN_CHECK(...) VELMORA_JSON_DETAIL_IS_PAREN_PICK(__VA_ARGS__, 0, ~)
#define VELMORA_JSON_DETAIL_IS_PAREN_PICK(x, n, ...) n

#define VELMORA_JSON_DETAIL_ENTRY(Type, entry) \
  VELMORA_JSON_DETAIL_CAT(VELMORA_JSON_DETAIL_ENTRY_, VELMORA_JSON_DETAIL_IS_PAREN(entry))(Type, entry)
#define VELMORA_JSON_DETAIL_ENTRY_0(Type, member) ::engine::json::MakeMember<Type>(#member, &Type::member)
#define VELMORA_JSON_DETAIL_ENTRY_1(Type, pair) VELMORA_JSON_DETAIL_NAMED(Type, VELMORA_JSON_DETAIL_UNPAREN pair)
#define VELMORA_JSON_DETAIL_UNPAREN(...) __VA_ARGS__
#define VELMORA_JSON_DETAIL_NAMED(...) VELMORA_JSON_DETAIL_NAMED_I(__VA_ARGS__)
#define VELMORA_JSON_DETAIL_NAMED_I(Type, member, name) ::engine::json::MakeMember<Type>(name, &Type::member)

// VELMORA_JSON_DETAIL_FOR_EACH(m, data, a, b, c) gives m(data, a), m(data, b), m(data, c).
#define VELMORA_JSON_DETAIL_PARENS ()
// Enough rescans for records of up to 256 members.
#define VELMORA_JSON_DETAIL_EXPAND(...) VELMORA_JSON_DETAIL_EXPAND4(VELMORA_JSON_DETAIL_EXPAND4(VELMORA_JSON_DETAIL_EXPAND4(VELMORA_JSON_DETAIL_EXPAND4(__VA_ARGS__))))
#define VELMORA_JSON_DETAIL_EXPAND4(...) VELMORA_JSON_DETAIL_EXPAND3(VELMORA_JSON_DETAIL_EXPAND3(VELMORA_JSON_DETAIL_EXPAND3(VELMORA_JSON_DETAIL_EXPAND3(__VA_ARGS__))))
#define VELMORA_JSON_DETAIL_EXPAND3(...) VELMORA_JSON_DETAIL_EXPAND2(VELMORA_JSON_DETAIL_EXPAND2(VELMORA_JSON_DETAIL_EXPAND2(VELMORA_JSON_DETAIL_EXPAND2(__VA_ARGS__))))
#define VELMORA_JSON_DETAIL_EXPAND2(...) VELMORA_JSON_DETAIL_EXPAND1(VELMORA_JSON_DETAIL_EXPAND1(VELMORA_JSON_DETAIL_EXPAND1(VELMORA_JSON_DETAIL_EXPAND1(__VA_ARGS__))))
#define VELMORA_JSON_DETAIL_EXPAND1(...) __VA_ARGS__
#define VELMORA_JSON_DETAIL_FOR_EACH(macro, data, ...) \
  __VA_OPT__(VELMORA_JSON_DETAIL_EXPAND(VELMORA_JSON_DETAIL_FOR_EACH_STEP(macro, data, __VA_ARGS__)))
#define VELMORA_JSON_DETAIL_FOR_EACH_STEP(macro, data, first, ...) \
  macro(data, first) __VA_OPT__(, VELMORA_JSON_DETAIL_FOR_EACH_AGAIN VELMORA_JSON_DETAIL_PARENS(macro, data, __VA_ARGS__))
#define VELMORA_JSON_DETAIL_FOR_EACH_AGAIN() VELMORA_JSON_DETAIL_FOR_EACH_STEP
