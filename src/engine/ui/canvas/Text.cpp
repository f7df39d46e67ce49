/*
 * Keeps the parsed text as a cache filled on demand. Changing the text or the rich text switch
 * marks it stale, and the next Parsed call reads it again.
 */
#include "engine/ui/canvas/Text.h"

namespace engine::canvas {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  parsedValid_ = false;
  SetAllDirty();
}

void Text::SetRichText(bool enabled) {
  if (enabled == richText_) return;
  richText_ = enabled;
  parsedValid_ = false;
  SetAllDirty();
}

void Text::SetFontSize(float size) {
  fontSize_ = size;
  SetAllDirty();
}

const ui::RichText& Text::Parsed() const {
  if (!parsedValid_) {
    parsed_ = ui::RichText::Read(text_, richText_);
    parsedValid_ = true;
  }
  return parsed_;
}

}  // namespace engine::canvas
