/*
 * Converts colours between RGB, HSV and HTML text. The text forms go through whole bytes, so they
 * round, while the HSV conversions stay in floats. HSV carries no alpha: converting to it drops
 * the value and converting back sets 1.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

Color Color::HSVToRGB(float h, float s, float v) {
  if (s <= 0.0f) return {v, v, v, 1.0f};
  // A hue of 0.25 becomes 1.5, which is sector 1, halfway along. With s and v at 1, q is 0.5 and p
  // is 0, giving (0.5, 1, 0).
  h = Mathf::Repeat(h, 1.0f) * 6.0f;
  int sector = static_cast<int>(std::floor(h)) % 6;
  float f = h - std::floor(h);
  float p = v * (1.0f - s);
  float q = v * (1.0f - s * f);
  float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0: return {v, t, p, 1.0f};
    case 1: return {q, v, p, 1.0f};
    case 2: return {p, v, t, 1.0f};
    case 3: return {p, q, v, 1.0f};
    case 4: return {t, p, v, 1.0f};
    default: return {v, p, q, 1.0f};
  }
}

void Color::RGBToHSV(Color color, float& h, float& s, float& v) {
  float max = std::max({color.r, color.g, color.b});
  float min = std::min({color.r, color.g, color.b});
  float delta = max - min;
  v = max;
  s = max > 0.0f ? delta / max : 0.0f;
  // Greys have no hue, so 0 is reported and the divisions by delta below are avoided.
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  if (max == color.r) {
    h = (color.g - color.b) / delta;
  } else if (max == color.g) {
    h = 2.0f + (color.b - color.r) / delta;
  } else {
    h = 4.0f + (color.r - color.g) / delta;
  }
  h /= 6.0f;
  // Reds leaning towards blue come out negative: (1, 0, 0.5) gives -0.5, then about -0.083, and
  // ends at about 0.917.
  if (h < 0.0f) h += 1.0f;
}

std::optional<Color> Color::ParseHtml(std::string_view text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::pair<const char*, Color> names[] = {
      {"white", White()}, {"black", Black()}, {"red", Red()},   {"green", Green()},
      {"blue", Blue()},   {"yellow", Yellow()}, {"gray", Gray()}, {"grey", Gray()},
      {"clear", Clear()},
  };
  for (const auto& [name, color] : names) {
    if (lower == name) return color;
  }
  std::string_view hex = lower;
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  // Checking every digit first means that the byte helpers below never work with -1.
  for (char c : hex) {
    if (digit(c) < 0) return std::nullopt;
  }
  auto pair = [&](std::size_t i) { return static_cast<std::uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])); };
  // Times 17 doubles the digit: 'a' is 10 and gives 170, the same as "aa".
  auto single = [&](std::size_t i) { return static_cast<std::uint8_t>(digit(hex[i]) * 17); };
  switch (hex.size()) {
    case 3: return FromBytes(single(0), single(1), single(2));
    case 4: return FromBytes(single(0), single(1), single(2), single(3));
    case 6: return FromBytes(pair(0), pair(2), pair(4));
    case 8: return FromBytes(pair(0), pair(2), pair(4), pair(6));
    default: return std::nullopt;
  }
}

namespace {
std::string HexByte(float channel) {
  static const char* digits = "0123456789ABCDEF";
  // Rounds to the nearest byte: 0.5 gives 127.5, then 128, written "80".
  int value = static_cast<int>(std::lround(Mathf::Clamp01(channel) * 255.0f));
  return {digits[value >> 4], digits[value & 15]};
}
}  // namespace

std::string Color::ToHtmlRGB() const { return HexByte(r) + HexByte(g) + HexByte(b); }
std::string Color::ToHtmlRGBA() const { return ToHtmlRGB() + HexByte(a); }

}  // namespace engine
