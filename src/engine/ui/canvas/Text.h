#pragma once

#include <optional>
#include <string>

#include "engine/ui/RichText.h"
#include "engine/ui/canvas/Graphic.h"

namespace engine::canvas {

// A text on a canvas, with rich text (on by default) read into spans and
// links. The renderer maps a pointer to a character index; LinkAt answers
// the link there.
class Text : public Graphic {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  bool RichTextEnabled() const { return richText_; }
  void SetRichText(bool enabled);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);

  // The text as read (markup resolved when rich text is on).
  const ui::RichText& Parsed() const;
  // Brings the parsed text up to date now.
  void ForceMeshUpdate() { Parsed(); }
  // The id of the link at a character index of the plain text, if any.
  std::optional<std::string> LinkAt(std::size_t characterIndex) const { return Parsed().LinkIdAt(characterIndex); }

 private:
  std::string text_;
  bool richText_ = true;
  float fontSize_ = 14.0f;
  mutable ui::RichText parsed_;
  mutable bool parsedValid_ = false;
};

}  // namespace engine::canvas
