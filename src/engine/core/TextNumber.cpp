/*
 * Converts numbers to text and back and rounds them, relying on to_chars and from_chars so that
 * locale plays no part. Floating-point output takes the shortest scientific digits from to_chars
 * and lays them out again as plain or exponent text. Parsing trims white space, deals with signs
 * and special words itself, then lets from_chars do the conversion and insists that it reach the
 * end of the text. The functions share no mutable state.
 */
#include "engine/core/TextNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Text.h"

namespace engine::text {
namespace {

// The range from tab to CR covers tab, LF, VT, FF and CR.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimNumberSpace(std::string_view text) {
  while (!text.empty() && IsNumberSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNumberSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Gives no value for finite input, so callers go on to format it. A float widened to double stays
// NaN or infinite with its sign.
std::optional<std::string> NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  return std::nullopt;
}

// Lays out the shortest scientific form "d.ddde±x" produced by to_chars the
// way the application's general number format does.
std::string LayOutShortest(std::string_view scientific, int roundTripDigits) {
  std::string result;
  if (!scientific.empty() && scientific.front() == '-') {
    result.push_back('-');
    scientific.remove_prefix(1);
  }
  // The scientific format has an exponent even when it is zero ("1e+00"), so the 'e' is there to
  // find.
  std::size_t ePos = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, ePos);
  int exponent = 0;
  // from_chars accepts a leading '-' but not a '+', so the plus sign is stepped over.
  std::from_chars(scientific.data() + ePos + 1 + (scientific[ePos + 1] == '+' ? 1 : 0),
                  scientific.data() + scientific.size(), exponent);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits.push_back(c);
  }
  // Zero arrives as "0e+00"; the sign is already in the result, so negative zero becomes "-0".
  if (digits == "0") {
    result.push_back('0');
    return result;
  }
  const int count = static_cast<int>(digits.size());
  // For 123.45 the input is "1.2345e+02": count is 5 and scale is 3, so the point goes after
  // "123".
  const int scale = exponent + 1;  // digits before the decimal point
  const int maxDigits = std::max(count, roundTripDigits);
  // With 17 digits, 1e16 has scale 17 and stays plain, while 1e17 has scale 18 and becomes
  // "1E+17". At the low end 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and becomes
  // "1E-05".
  if (scale > maxDigits || scale < -3) {
    result.push_back(digits[0]);
    if (count > 1) {
      result.push_back('.');
      result.append(digits, 1);
    }
    result.push_back('E');
    result.push_back(exponent < 0 ? '-' : '+');
    std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
    if (magnitude.size() < 2) result.push_back('0');
    result += magnitude;
  } else if (scale <= 0) {
    result += "0.";
    // For 0.0012 the digits are "12" and scale is -2, so two zeros go between "0." and the digits.
    result.append(static_cast<std::size_t>(-scale), '0');
    result += digits;
  } else if (scale < count) {
    result.append(digits, 0, static_cast<std::size_t>(scale));
    result.push_back('.');
    result.append(digits, static_cast<std::size_t>(scale));
  } else {
    result += digits;
    // For 1500 the digits are "15" and scale is 4, so two zeros fill up the integer part.
    result.append(static_cast<std::size_t>(scale - count), '0');
  }
  return result;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  text = TrimNumberSpace(text);
  bool negative = !text.empty() && text.front() == '-';
  // Only one sign is taken: "+-5" leaves "-5" here with negative still false, and the digit check
  // below rejects it.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty() || !IsAsciiDigit(digits.front())) return std::nullopt;
  if (negative && std::is_unsigned_v<T>) {
    // Only a negative zero fits an unsigned type.
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; })) return T{0};
    return std::nullopt;
  }
  // The minus sign is still in text, so the lowest signed value, such as -2147483648, parses
  // without its magnitude having to fit the type.
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An error means the value is out of range; stopping short of the end means trailing characters
  // such as the "x" in "12x".
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Checks digits [. digits] [(e|E) [sign] digits] with at least one mantissa
// digit, and estimates the decimal exponent for values out of range.
bool IsDecimalNumber(std::string_view text, long long& decimalExponent) {
  std::size_t i = 0;
  std::size_t mantissaDigits = 0;
  long long integerDigits = 0;       // significant digits before the point
  long long fractionLeadZeros = 0;   // zeros after the point before the first non-zero digit
  bool seenNonZero = false;
  while (i < text.size() && IsAsciiDigit(text[i])) {
    if (text[i] != '0') seenNonZero = true;
    // Leading zeros don't count, so "007" has one significant integer digit.
    if (seenNonZero) ++integerDigits;
    ++mantissaDigits;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsAsciiDigit(text[i])) {
      if (text[i] != '0') seenNonZero = true;
      if (!seenNonZero) ++fractionLeadZeros;
      ++mantissaDigits;
      ++i;
    }
  }
  if (mantissaDigits == 0) return false;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      ++i;
    }
    // Rejects an exponent with no digits, as in "1e" or "1e+".
    if (i == text.size()) return false;
    while (i < text.size() && IsAsciiDigit(text[i])) {
      // Stops accumulating once the exponent reaches 100000000, which prevents overflow on long
      // digit runs while leaving it far outside the range of a double. The remaining digits are
      // still consumed.
      if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) return false;
  // "250e400" gives 3 + 400 = 403 and "0.001e-400" gives -2 - 400 = -402. Only the sign matters to
  // ParseFloating, and only when the value is out of range.
  decimalExponent = exponent + (integerDigits > 0 ? integerDigits : -fractionLeadZeros);
  return true;
}

template <typename T>
std::optional<T> ParseFloating(std::string_view text) {
  text = TrimNumberSpace(text);
  bool negative = false;
  // The sign is removed here because from_chars rejects '+', and it is applied again at the end.
  // That also keeps the sign of "-0".
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (EqualsIgnoreCase(text, "Infinity")) {
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  }
  if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<T>::quiet_NaN();
  long long decimalExponent = 0;
  // Checking the shape first keeps out other spellings that from_chars would take, such as "inf".
  if (!IsDecimalNumber(text, decimalExponent)) return std::nullopt;
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // from_chars reports overflow and underflow with the same error and leaves value untouched, so
  // the estimated exponent tells them apart: "1e400" gives 401 and infinity, "1e-400" gives -399
  // and zero.
  if (ec == std::errc::result_out_of_range) {
    value = decimalExponent > 0 ? std::numeric_limits<T>::infinity() : T{0};
  } else if (ec != std::errc() || ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::string ToInvariantString(std::int64_t value) { return std::to_string(value); }
std::string ToInvariantString(std::uint64_t value) { return std::to_string(value); }

std::string ToInvariantString(double value) {
  if (auto special = NonFiniteText(value)) return *special;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return LayOutShortest(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), 17);
}

// Uses the float overload of to_chars, so 0.1f gives "0.1"; widening to double first would expose
// the extra digits of its binary value.
std::string ToInvariantString(float value) {
  if (auto special = NonFiniteText(value)) return *special;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return LayOutShortest(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), 9);
}

std::string ToFixed(double value, int decimals) {
  if (auto special = NonFiniteText(value)) return *special;
  // The clamp also bounds the output: 309 integer digits, 100 decimals, a point and a sign make
  // 411 characters, which fit the buffer.
  decimals = std::clamp(decimals, 0, 100);
  char buffer[512];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

std::optional<std::int32_t> TryParseInt(std::string_view text) { return ParseInteger<std::int32_t>(text); }
std::optional<std::int64_t> TryParseLong(std::string_view text) { return ParseInteger<std::int64_t>(text); }
std::optional<std::uint64_t> TryParseULong(std::string_view text) { return ParseInteger<std::uint64_t>(text); }
std::optional<double> TryParseDouble(std::string_view text) { return ParseFloating<double>(text); }
std::optional<float> TryParseFloat(std::string_view text) { return ParseFloating<float>(text); }

// Works from the floor, so negatives need no case of their own: 2.5 has the even floor 2 and stays
// there, while -2.5 has the odd floor -3 and moves up to -2.
double RoundHalfToEven(double value) {
  if (!std::isfinite(value)) return value;
  double floor = std::floor(value);
  double difference = value - floor;
  double rounded = floor;
  if (difference > 0.5 || (difference == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1.0;
  // A zero result takes the sign of the input, so -0.3 gives -0.0.
  return rounded == 0.0 ? std::copysign(0.0, value) : rounded;
}

double RoundHalfToEven(double value, int decimals) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  decimals = std::clamp(decimals, 0, 15);
  // Written as a negated comparison so that NaN is returned here as well.
  if (!(std::fabs(value) < 1e16)) return value;
  double power = kPowers[decimals];
  // For 0.125 at two decimals, 12.5 rounds to 12 and the result is 0.12.
  return RoundHalfToEven(value * power) / power;
}

int RoundToInt(double value) {
  if (std::isnan(value)) return 0;
  double rounded = RoundHalfToEven(value);
  // The limits are tested before the cast because converting an out-of-range double to int is
  // undefined. Infinities end here too.
  if (rounded >= 2147483647.0) return std::numeric_limits<int>::max();
  if (rounded <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

}  // namespace engine::text
