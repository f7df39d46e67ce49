/*
 * Holds a string and reads it into rich text only when asked, then measures and hit-tests the
 * result. The setters drop the cached reading and mark layout and paint dirty; the next call to
 * Parsed() reads again. Measuring and hit-testing share one measurer and one set of layout
 * parameters, so a point maps to the character that was measured there.
 */
#include "engine/ui/TextElement.h"

#include <cmath>

#include "engine/ui/Attributes.h"
#include "engine/ui/ApproximateTextMeasurer.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiEvents.h"

namespace engine::ui {

void TextElement::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  // Cleared before OnTextChanged(), so an override that calls Parsed() gets the new text and not
  // the old reading.
  parsedValid_ = false;
  MarkLayoutDirty();
  MarkDirtyRepaint();
  OnTextChanged();
}

void TextElement::SetEnableRichText(bool enable) {
  if (enable == richText_) return;
  richText_ = enable;
  parsedValid_ = false;
  MarkLayoutDirty();
  MarkDirtyRepaint();
  OnTextChanged();
}

const RichText& TextElement::Parsed() const {
  if (!parsedValid_) {
    parsed_ = RichText::Read(text_, richText_);
    parsedValid_ = true;
  }
  return parsed_;
}

TextLayoutParams TextElement::LayoutParamsOf(const VisualElement& element) {
  const ComputedStyle& s = element.GetComputedStyle();
  TextLayoutParams params;
  // A font size that is not in pixels counts as 12.
  params.fontSize = s.fontSize.IsPixels() ? s.fontSize.value : 12.0f;
  params.fontStyle = s.fontStyle;
  params.whiteSpace = s.whiteSpace;
  return params;
}

ITextMeasurer& TextElement::MeasurerOf(const VisualElement& element) {
  // Outside a panel the shared approximate measurer stands in, so a size taken there can differ
  // from the one after attaching.
  return element.GetPanel() ? element.GetPanel()->TextMeasurer() : *ApproximateTextMeasurer::Shared();
}

Vector2 TextElement::MeasureContent(float availableWidth, float /*availableHeight*/) {
  return Measurer().Measure(DisplayedText().PlainText(), LayoutParams(), availableWidth);
}

int TextElement::CharacterIndexAt(Vector2 localPoint) const {
  Rect content = ContentRect();
  // The measurer counts from the content box's corner: with content at (5, 4), the local point
  // (15, 8) becomes (10, 4).
  return Measurer().CharacterIndexAtPoint(DisplayedText().PlainText(), LayoutParams(), content.width,
                                          {localPoint.x - content.x, localPoint.y - content.y});
}

int TextElement::CursorIndexAt(Vector2 localPoint) const {
  Rect content = ContentRect();
  return Measurer().CursorIndexAtPoint(DisplayedText().PlainText(), LayoutParams(), content.width,
                                       {localPoint.x - content.x, localPoint.y - content.y});
}

void TextElement::HandleEventBubbleUp(EventBase& event) {
  if (event.Target() != this) return;
  bool down = event.TypeId() == EventTypeOf<PointerDownEvent>();
  bool up = event.TypeId() == EventTypeOf<PointerUpEvent>();
  if (!down && !up) return;
  const RichText& text = Parsed();
  if (text.Links().empty()) return;
  const PointerData& pointer = *event.Pointer();
  int index = CharacterIndexAt(WorldToLocal(pointer.position));
  // Tested before the cast below, which would turn -1 into a huge index.
  if (index < 0) return;
  const RichTextLink* link = text.LinkAt(static_cast<std::size_t>(index));
  if (!link) return;
  if (down) {
    PointerDownLinkTagEvent linkEvent(link->id, std::string(text.LinkText(*link)), pointer);
    SendEvent(linkEvent);
  } else {
    PointerUpLinkTagEvent linkEvent(link->id, std::string(text.LinkText(*link)), pointer);
    SendEvent(linkEvent);
  }
}

bool TextElement::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "text") {
    SetText(std::string(value));
    return true;
  }
  if (name == "enable-rich-text") {
    SetEnableRichText(attributes::IsTrue(value));
    return true;
  }
  return VisualElement::SetAttribute(name, value);
}

}  // namespace engine::ui
