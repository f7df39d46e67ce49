// The style properties of UI elements, listed once:
//   X(type, member, "style sheet name", inherited, initial value)
// InlineStyle, ComputedStyle, the style sheet reader and the cascade are
// generated from this list, so a property is added here and nowhere else
// (besides its value parser when it has a new type).
#pragma once

#include "engine/ui/StyleValues.h"

// Each row calls whatever macro is passed as X, and that macro also supplies the separators, since
// the rows have none. The member must be a unique identifier, because it serves as a name in
// generated code. Every row but the last needs its trailing backslash, and a // comment inside the
// list would swallow the rows after it, as lines are joined before comments are removed. Braces do
// not protect commas from the preprocessor: an initial value such as T{1, 2} would count as two
// arguments, while commas inside parentheses are fine.
#define VELMORA_UI_STYLE_PROPERTIES(X)                                                                   \
  X(DisplayStyle, display, "display", false, DisplayStyle::Flex)                                        \
  X(Visibility, visibility, "visibility", true, Visibility::Visible)                                    \
  X(Overflow, overflow, "overflow", false, Overflow::Visible)                                           \
  X(float, opacity, "opacity", false, 1.0f)                                                             \
  X(Position, position, "position", false, Position::Relative)                                          \
  X(Length, left, "left", false, Length::Auto())                                                        \
  X(Length, top, "top", false, Length::Auto())                                                          \
  X(Length, right, "right", false, Length::Auto())                                                      \
  X(Length, bottom, "bottom", false, Length::Auto())                                                    \
  X(Length, width, "width", false, Length::Auto())                                                      \
  X(Length, height, "height", false, Length::Auto())                                                    \
  X(Length, minWidth, "min-width", false, Length::Auto())                                               \
  X(Length, minHeight, "min-height", false, Length::Auto())                                             \
  X(Length, maxWidth, "max-width", false, Length::None())                                               \
  X(Length, maxHeight, "max-height", false, Length::None())                                             \
  X(Length, marginLeft, "margin-left", false, Length(0.0f))                                             \
  X(Length, marginTop, "margin-top", false, Length(0.0f))                                               \
  X(Length, marginRight, "margin-right", false, Length(0.0f))                                           \
  X(Length, marginBottom, "margin-bottom", false, Length(0.0f))                                         \
  X(Length, paddingLeft, "padding-left", false, Length(0.0f))                                           \
  X(Length, paddingTop, "padding-top", false, Length(0.0f))                                             \
  X(Length, paddingRight, "padding-right", false, Length(0.0f))                                         \
  X(Length, paddingBottom, "padding-bottom", false, Length(0.0f))                                       \
  X(float, borderLeftWidth, "border-left-width", false, 0.0f)                                           \
  X(float, borderTopWidth, "border-top-width", false, 0.0f)                                             \
  X(float, borderRightWidth, "border-right-width", false, 0.0f)                                         \
  X(float, borderBottomWidth, "border-bottom-width", false, 0.0f)                                       \
  X(Color, borderLeftColor, "border-left-color", false, Color::Black())                                 \
  X(Color, borderTopColor, "border-top-color", false, Color::Black())                                   \
  X(Color, borderRightColor, "border-right-color", false, Color::Black())                               \
  X(Color, borderBottomColor, "border-bottom-color", false, Color::Black())                             \
  X(Length, borderTopLeftRadius, "border-top-left-radius", false, Length(0.0f))                         \
  X(Length, borderTopRightRadius, "border-top-right-radius", false, Length(0.0f))                       \
  X(Length, borderBottomRightRadius, "border-bottom-right-radius", false, Length(0.0f))                 \
  X(Length, borderBottomLeftRadius, "border-bottom-left-radius", false, Length(0.0f))                   \
  X(Color, backgroundColor, "background-color", false, Color::Clear())                                  \
  X(Background, backgroundImage, "background-image", false, Background{})                               \
  X(Color, backgroundImageTintColor, "background-image-tint-color", false, Color::White())              \
  X(FlexDirection, flexDirection, "flex-direction", false, FlexDirection::Column)                       \
  X(Wrap, flexWrap, "flex-wrap", false, Wrap::NoWrap)                                                   \
  X(float, flexGrow, "flex-grow", false, 0.0f)                                                          \
  X(float, flexShrink, "flex-shrink", false, 1.0f)                                                      \
  X(Length, flexBasis, "flex-basis", false, Length::Auto())                                             \
  X(Justify, justifyContent, "justify-content", false, Justify::FlexStart)                              \
  X(Align, alignItems, "align-items", false, Align::Stretch)                                            \
  X(Align, alignSelf, "align-self", false, Align::Auto)                                                 \
  X(Align, alignContent, "align-content", false, Align::FlexStart)                                      \
  X(Length, fontSize, "font-size", true, Length(12.0f))                                                 \
  X(Color, color, "color", true, Color::Black())                                                        \
  X(FontStyle, fontStyle, "font-style", true, FontStyle::Normal)                                        \
  X(TextAnchor, textAlign, "text-align", true, TextAnchor::UpperLeft)                                   \
  X(WhiteSpace, whiteSpace, "white-space", true, WhiteSpace::Normal)                                    \
  X(Translate, translate, "translate", false, Translate{})                                              \
  X(Rotate, rotate, "rotate", false, Rotate{})                                                          \
  X(Scale, scale, "scale", false, Scale{})

namespace engine::ui {

// Enumerators follow the order of the list from 0: display is 0, visibility 1, overflow 2, and
// scale, the last row, 54. Count comes after them and so equals the number of properties, 55,
// which makes it usable as an array size or a loop bound. Adding a row in the middle shifts the
// number of each property after it, so code should use the names and not rely on the numbers. The
// enum is scoped, so short names such as left or color do not clash with other names in the
// namespace.
enum class StyleProperty {
// Keeps just the member from each row and discards the type, sheet name, inherited flag and
// initial value, so nothing in those columns affects the enum. The comma belongs to this macro
// because the list has no separators; the one after the last row is what separates it from Count.
// The macro is undefined right after use, so the helper name does not leak into files that include
// this header.
#define VELMORA_UI_PROPERTY_ID(type, member, name, inherited, initial) member,
  // Expands to display, visibility, overflow and so on. For example, the row for min-width
  // contributes minWidth followed by a comma: the enumerator takes the C++ member name, not the
  // hyphenated style sheet name, which would not be a valid identifier.
  VELMORA_UI_STYLE_PROPERTIES(VELMORA_UI_PROPERTY_ID)
#undef VELMORA_UI_PROPERTY_ID
      Count
};

}  // namespace engine::ui
