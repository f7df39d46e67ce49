#pragma once

#include <string>

#include "engine/ui/ITextMeasurer.h"
#include "engine/ui/RichText.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

// An element that shows a text: the base of labels and buttons. With rich
// text on (the default) the text's markup is read into spans (RichText); a
// pointer pressed or released on a link sends PointerDownLinkTagEvent /
// PointerUpLinkTagEvent with the link's id. The text sizes the element when
// its width or height is auto.
class TextElement : public VisualElement {
 public:
  TextElement() = default;
  explicit TextElement(std::string text) : text_(std::move(text)) {}
  std::string_view TypeName() const override { return "TextElement"; }

  const std::string& Text() const { return text_; }
  virtual void SetText(std::string text);
  bool EnableRichText() const { return richText_; }
  void SetEnableRichText(bool enable);
  // The text as read (markup resolved when rich text is on).
  const RichText& Parsed() const;
  const std::string& PlainText() const { return Parsed().PlainText(); }
  // What the renderer draws (a password field masks it).
  virtual const RichText& DisplayedText() const { return Parsed(); }

  TextLayoutParams LayoutParams() const { return LayoutParamsOf(*this); }
  ITextMeasurer& Measurer() const { return MeasurerOf(*this); }
  // The same for any element that draws a text (fields).
  static TextLayoutParams LayoutParamsOf(const VisualElement& element);
  static ITextMeasurer& MeasurerOf(const VisualElement& element);
  // The UTF-16 index (in the plain text) of the character under a local
  // point, or -1; and the nearest cursor position.
  int CharacterIndexAt(Vector2 localPoint) const;
  int CursorIndexAt(Vector2 localPoint) const;

  bool HasMeasure() const override { return true; }
  Vector2 MeasureContent(float availableWidth, float availableHeight) override;
  bool SetAttribute(std::string_view name, std::string_view value) override;

 protected:
  void HandleEventBubbleUp(EventBase& event) override;
  // Called when the text changed (after Parsed() is up to date).
  virtual void OnTextChanged() {}

 private:
  std::string text_;
  bool richText_ = true;
  mutable RichText parsed_;
  mutable bool parsedValid_ = false;
};

}  // namespace engine::ui
