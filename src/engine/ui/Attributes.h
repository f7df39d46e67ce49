// Reading the attribute values of layout files.
#pragma once

#include <string_view>

#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"

namespace engine::ui::attributes {

// "true" in any letter case (around white space); anything else is false.
inline bool IsTrue(std::string_view value) { return text::EqualsIgnoreCase(text::TrimView(value), "true"); }
// An invariant number, or the fallback when the text is none.
inline float FloatOr(std::string_view value, float fallback) {
  return text::TryParseFloat(value).value_or(fallback);
}
inline int IntOr(std::string_view value, int fallback) { return text::TryParseInt(value).value_or(fallback); }

}  // namespace engine::ui::attributes
