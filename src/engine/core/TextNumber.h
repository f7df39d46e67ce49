// Invariant number text and rounding, as the application writes and reads
// numbers: no locale ever takes part, the decimal separator is '.', and doubles
// are written in their shortest form that reads back to the same value.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::text {

// Integers in decimal, '-' for negatives, no grouping. Character types are
// left out on purpose: a char is text, not a number.
std::string ToInvariantString(std::int64_t value);
std::string ToInvariantString(std::uint64_t value);
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
           !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t> &&
           !std::same_as<T, std::int64_t> && !std::same_as<T, std::uint64_t>)
std::string ToInvariantString(T value) {
  if constexpr (std::is_signed_v<T>) {
    return ToInvariantString(static_cast<std::int64_t>(value));
  } else {
    return ToInvariantString(static_cast<std::uint64_t>(value));
  }
}

// The shortest text that reads back to the same value ("0.1", "-0", "1E+17",
// "1E-05", "NaN", "Infinity", "-Infinity"). Plain digits are used while the
// decimal exponent lies in -4..16 for double (-4..8 for float; the upper end
// grows with the number of significant digits when there are more); beyond
// that the form is d.dddE+XX with a sign and at least two exponent digits.
std::string ToInvariantString(double value);
std::string ToInvariantString(float value);

// Fixed-point text with the given number of decimals (the "F<n>" format),
// correctly rounded, exact halves to the even digit. decimals is clamped to
// 0..100. Non-finite values give "NaN", "Infinity", "-Infinity".
std::string ToFixed(double value, int decimals);

// Parsing of what the application's invariant number parsing accepts for
// ordinary input: leading and trailing white space (space, tab, CR, LF, VT,
// FF), an optional sign, digits; for floating point also a '.' fraction, an
// exponent (e/E with optional sign), ".5" and "5.", and the words "NaN",
// "Infinity" and "-Infinity" (any case). Anything else, trailing garbage, an
// empty text or an integer out of range gives no value. A floating-point
// value too large for the type gives an infinity, too small a zero.
std::optional<std::int32_t> TryParseInt(std::string_view text);
std::optional<std::int64_t> TryParseLong(std::string_view text);
std::optional<std::uint64_t> TryParseULong(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);

// Rounding to the nearest integer, exact halves to the even neighbour.
double RoundHalfToEven(double value);
// The same at a number of decimals (0..15), computed as the application does:
// scale by a power of ten, round half to even, scale back; values of 1E16 and
// more in magnitude are returned unchanged.
double RoundHalfToEven(double value, int decimals);
// Rounded half to even and converted to int; NaN gives 0 and values outside
// the int range give its nearest end.
int RoundToInt(double value);

}  // namespace engine::text
