// Value types of the UI element styles: lengths, keywords, the enumerations
// of the style properties and the "style value" wrapper that an inline style
// uses to tell an unset property apart from one set to a value.
//
//   element->Style().width = 120.0f;                    // 120 px
//   element->Style().width = Length::Percent(50);       // 50 %
//   element->Style().width = StyleKeyword::Auto;        // auto
//   element->Style().width = StyleKeyword::Null;        // no inline value: the style sheets apply again
//   element->Style().opacity = 0.0f;                    // set to 0 (not unset)
//
// A default-constructed style value is unset (StyleKeyword::Null). NaN is an
// ordinary value: StyleFloat(NaN) is set.
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {
class Texture2D;
}

namespace engine::ui {

// Keywords a style value can hold instead of a value.
//   Undefined: the value applies (what keyword() answers for a set value);
//   Null: no inline value (the style sheets apply);
//   Auto, None: the CSS keywords (lengths only);
//   Initial: the property's initial value.
enum class StyleKeyword { Undefined, Null, Auto, None, Initial };

enum class LengthUnit { Pixel, Percent, Auto, None };

// A length in pixels or percent, or the auto / none keywords of a computed
// length.
struct Length {
  float value = 0.0f;
  LengthUnit unit = LengthUnit::Pixel;

  constexpr Length() = default;
  constexpr Length(float pixels) : value(pixels) {}  // NOLINT: implicit from a number of pixels
  constexpr Length(float v, LengthUnit u) : value(v), unit(u) {}

  static constexpr Length Pixels(float v) { return {v, LengthUnit::Pixel}; }
  static constexpr Length Percent(float v) { return {v, LengthUnit::Percent}; }
  static constexpr Length Auto() { return {0.0f, LengthUnit::Auto}; }
  static constexpr Length None() { return {0.0f, LengthUnit::None}; }

  bool IsAuto() const { return unit == LengthUnit::Auto; }
  bool IsNone() const { return unit == LengthUnit::None; }
  bool IsPercent() const { return unit == LengthUnit::Percent; }
  bool IsPixels() const { return unit == LengthUnit::Pixel; }
  // A pixel or percent value (not auto / none).
  bool IsValue() const { return unit == LengthUnit::Pixel || unit == LengthUnit::Percent; }

  // Pixels, with percent taken of `reference`; NaN for auto and none, and for
  // a percentage of an unknown (NaN) reference.
  float Resolve(float reference) const {
    switch (unit) {
      case LengthUnit::Pixel: return value;
      case LengthUnit::Percent: return std::isnan(reference) ? std::numeric_limits<float>::quiet_NaN() : value * reference / 100.0f;
      default: return std::numeric_limits<float>::quiet_NaN();
    }
  }

  bool operator==(const Length& o) const {
    return unit == o.unit && (unit == LengthUnit::Auto || unit == LengthUnit::None || value == o.value ||
                              (std::isnan(value) && std::isnan(o.value)));
  }
  bool operator!=(const Length& o) const { return !(*this == o); }
};

// The translate property: x and y offsets (pixels or percent of the
// element's own size) and a depth that is kept but not used.
struct Translate {
  Length x{0.0f};
  Length y{0.0f};
  float z = 0.0f;
  bool operator==(const Translate& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const Translate& o) const { return !(*this == o); }
};

// The rotate property, in degrees about the element's centre.
struct Rotate {
  float degrees = 0.0f;
  constexpr Rotate() = default;
  constexpr explicit Rotate(float deg) : degrees(deg) {}
  bool operator==(const Rotate& o) const { return degrees == o.degrees; }
  bool operator!=(const Rotate& o) const { return !(*this == o); }
};

// The scale property about the element's centre.
struct Scale {
  Vector2 value{1.0f, 1.0f};
  constexpr Scale() = default;
  constexpr explicit Scale(Vector2 v) : value(v) {}
  bool operator==(const Scale& o) const { return value.x == o.value.x && value.y == o.value.y; }
  bool operator!=(const Scale& o) const { return !(*this == o); }
};

// A background image: a texture, or the resource path a style sheet named
// (the renderer loads it). Both empty means no image.
struct Background {
  std::shared_ptr<Texture2D> texture;
  std::string resourcePath;

  Background() = default;
  Background(std::shared_ptr<Texture2D> t) : texture(std::move(t)) {}  // NOLINT: implicit from a texture
  static Background FromResource(std::string path) {
    Background b;
    b.resourcePath = std::move(path);
    return b;
  }
  bool IsEmpty() const { return !texture && resourcePath.empty(); }
  bool operator==(const Background& o) const { return texture == o.texture && resourcePath == o.resourcePath; }
  bool operator!=(const Background& o) const { return !(*this == o); }
};

// ---- Enumerations of the style properties ----------------------------------

enum class DisplayStyle { Flex, None };
enum class Visibility { Visible, Hidden };
enum class Overflow { Visible, Hidden };
enum class Position { Relative, Absolute };
enum class FlexDirection { Column, ColumnReverse, Row, RowReverse };
enum class Wrap { NoWrap, Wrap, WrapReverse };
enum class Justify { FlexStart, Center, FlexEnd, SpaceBetween, SpaceAround, SpaceEvenly };
enum class Align { Auto, FlexStart, Center, FlexEnd, Stretch, SpaceBetween, SpaceAround };
enum class WhiteSpace { Normal, NoWrap };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// ---- Style values ----------------------------------------------------------

// A value of type T or a keyword. Default-constructed: unset (Null).
template <class T>
class StyleValue {
 public:
  constexpr StyleValue() = default;
  constexpr StyleValue(T value) : value_(std::move(value)), keyword_(StyleKeyword::Undefined) {}  // NOLINT
  constexpr StyleValue(StyleKeyword keyword) : keyword_(keyword) {                               // NOLINT
    if constexpr (std::is_same_v<T, Length>) {
      if (keyword == StyleKeyword::Auto) value_ = Length::Auto();
      if (keyword == StyleKeyword::None) value_ = Length::None();
    }
  }
  // Lengths also take a plain number of pixels.
  template <class U = T>
    requires std::is_same_v<U, Length>
  constexpr StyleValue(float pixels) : value_(Length(pixels)), keyword_(StyleKeyword::Undefined) {}  // NOLINT
  template <class U = T>
    requires std::is_same_v<U, Length>
  constexpr StyleValue(int pixels) : value_(Length(static_cast<float>(pixels))), keyword_(StyleKeyword::Undefined) {}  // NOLINT

  StyleKeyword keyword() const { return keyword_; }
  const T& value() const { return value_; }
  // Set to a value or a keyword other than Null.
  bool IsSet() const { return keyword_ != StyleKeyword::Null; }
  bool IsNull() const { return keyword_ == StyleKeyword::Null; }

  bool operator==(const StyleValue& o) const { return keyword_ == o.keyword_ && (IsNull() || value_ == o.value_); }
  bool operator!=(const StyleValue& o) const { return !(*this == o); }

 private:
  T value_{};
  StyleKeyword keyword_ = StyleKeyword::Null;
};

using StyleFloat = StyleValue<float>;
using StyleInt = StyleValue<int>;
using StyleLength = StyleValue<Length>;
using StyleColor = StyleValue<Color>;
using StyleTranslate = StyleValue<Translate>;
using StyleRotate = StyleValue<Rotate>;
using StyleScale = StyleValue<Scale>;
using StyleBackground = StyleValue<Background>;
template <class E>
using StyleEnum = StyleValue<E>;

}  // namespace engine::ui
