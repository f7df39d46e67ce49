/*
 * A plain value type whose arithmetic treats all four channels alike, alpha included. Sums and
 * products are not clamped, so intermediate results may leave 0..1; Lerp clamps only its position,
 * and the hex output clamps each channel as it is written.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Mathf.h"

namespace engine {

// An RGBA colour with float channels in 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  // Not the pure (1, 1, 0): green is 235 and blue 4 out of 255.
  static constexpr Color Yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  static Color Lerp(Color a, Color b, float t) {
    // Positions outside 0..1 answer an end colour instead of extrapolating: 1.5 gives b.
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // Hue, saturation and value in 0..1.
  static Color HSVToRGB(float h, float s, float v);
  static void RGBToHSV(Color color, float& h, float& s, float& v);
  // "#RGB", "#RRGGBB", "#RRGGBBAA" (the '#' optional) and a few colour names.
  static std::optional<Color> ParseHtml(std::string_view text);
  // "RRGGBB" / "RRGGBBAA", upper case.
  std::string ToHtmlRGB() const;
  std::string ToHtmlRGBA() const;
  // Dividing by 255 makes a full byte exactly 1; 51 becomes 0.2.
  static Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  // Alpha is scaled too, so halving an opaque colour also makes it half transparent.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // Approximate, so small rounding differences do not matter; it is not transitive either, which
  // rules it out as the equality of a hashed key.
  bool operator==(const Color& o) const {
    return Mathf::Approximately(r, o.r) && Mathf::Approximately(g, o.g) && Mathf::Approximately(b, o.b) &&
           Mathf::Approximately(a, o.a);
  }
  bool operator!=(const Color& o) const { return !(*this == o); }
};

}  // namespace engine
