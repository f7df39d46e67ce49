// Reading style declarations ("width: 50%; color: #fff") into typed property
// values, shared by the style sheets, the layout file's style attribute and
// the cascade. The supported subset:
//   - lengths: 12px, 12 (pixels), 50%, auto, none;
//   - numbers: 0.5; angles: 45deg, 1.2rad, 0.25turn, 100grad;
//   - colours: #rgb, #rgba, #rrggbb, #rrggbbaa, rgb(r, g, b), rgba(r, g, b, a)
//     with a in 0..1, and the names white, black, red, green, blue, yellow,
//     gray/grey, clear and transparent;
//   - keywords of the enumerated properties in their style sheet spelling
//     (flex-start, space-between, row-reverse, bold-and-italic, middle-center ...);
//   - background-image: url("path"), resource("path") or none (a resource path
//     without extension);
//   - translate: x [y [z]]; rotate: angle; scale: x [y];
//   - shorthands: margin, padding, border-width, border-color, border-radius
//     (one to four values), flex (grow [shrink] [basis], none, auto),
//     border (width and/or colour);
//   - "initial" for every property; var(--name[, fallback]) in any value,
//     substituted when the element's style is computed;
//   - custom properties "--name: any text".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/ui/ComputedStyle.h"
#include "engine/ui/InlineStyle.h"

namespace engine::ui::uss {

using PropertyValue = std::variant<std::monostate, float, Length, Color, int, Translate, Rotate, Scale, Background>;

// One property set to a value (keyword Undefined) or to a keyword (Initial;
// Auto and None are carried as lengths).
struct PropertyAssignment {
  StyleProperty property = StyleProperty::Count;
  StyleKeyword keyword = StyleKeyword::Undefined;
  PropertyValue value;
};

// One declaration of a rule or a style attribute. Declarations whose value
// holds var() are kept as text and read when the element's style is computed.
struct Declaration {
  std::string property;  // lower case, as written
  std::string value;     // trimmed text
  bool custom = false;   // a "--name" custom property
  bool usesVariables = false;
  std::vector<PropertyAssignment> assignments;  // when neither custom nor using variables
};

// The property of a style sheet name ("flex-grow"), if known.
std::optional<StyleProperty> FindProperty(std::string_view name);
// The style sheet name of a property.
std::string_view PropertyName(StyleProperty property);
// Whether the property is inherited by default.
bool IsInherited(StyleProperty property);

// Splits "a: b; c: d" into declarations and reads each. Unknown properties
// and unreadable values are reported in `problems` (one line each) and left
// out.
std::vector<Declaration> ParseDeclarations(std::string_view text, std::vector<std::string>* problems = nullptr);

// Reads one property's value (shorthands give several assignments). False
// with a reason when the property is unknown or the value does not fit it.
bool ParseValue(std::string_view property, std::string_view value, std::vector<PropertyAssignment>& out,
                std::string* problem = nullptr);

// Replaces every var(--name[, fallback]) by the custom property's text (or
// the fallback). False, as for an invalid value, when a variable has
// neither, when the value of custom property `self` refers to itself (a
// cycle), when fallbacks nest deeper than kMaxVariableDepth, or when the
// result would pass kMaxSubstitutedLength (properties that each repeat the
// one before would otherwise grow exponentially).
inline constexpr int kMaxVariableDepth = 32;
inline constexpr std::size_t kMaxSubstitutedLength = 64 * 1024;
bool SubstituteVariables(std::string_view value, const ComputedStyle& style, std::string& out,
                         std::string_view self = {});

// Applies an assignment to a computed style (percent font sizes and
// "initial" resolved against the parent and the initial values).
void Apply(ComputedStyle& style, const PropertyAssignment& assignment, const ComputedStyle& parent);
// Stores an assignment as an inline value.
void Apply(InlineStyle& style, const PropertyAssignment& assignment);
// Applies every set inline value to a computed style.
void ApplyInline(ComputedStyle& style, const InlineStyle& inlineStyle, const ComputedStyle& parent);

// Colour text ("#rrggbb", "rgba(...)", a name), as the style sheets read it.
std::optional<Color> ParseColor(std::string_view text);

}  // namespace engine::ui::uss
