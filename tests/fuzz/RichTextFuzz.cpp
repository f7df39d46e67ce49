// Lesson texts with rich-text markup, as a text element reads them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view markup(reinterpret_cast<const char*>(data), size);
  auto text = engine::ui::RichText::Parse(markup);
  // The spans and links must describe the plain text they came from.
  std::size_t covered = 0;
  for (const auto& span : text.Spans()) covered += span.length;
  if (covered != text.Length()) __builtin_trap();
  for (const auto& link : text.Links()) {
    if (link.byteStart + link.byteLength > text.PlainText().size()) __builtin_trap();
    (void)text.LinkText(link);
  }
  return 0;
}
