#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "lesson_screen/LessonInlineMarkup.h"
#include "lesson_screen/LessonTextBlocks.h"

namespace engine::ui {
class Label;
class VisualElement;
class PointerUpLinkTagEvent;
}  // namespace engine::ui

namespace velmora {

// What a text label of the lesson text carries as its user data.
struct LabelInfo {
  std::string SourceText;  // the line before inline formatting
  std::string PlainText;   // the visible text before anchoring and marking
  bool HasLinks = false;   // a structure link or a note mark
  int Index = 0;           // position in render order
  AnchorMap Anchors;
  bool TryGetAnchorRange(std::string_view anchorId, AnchorRange& range) const {
    auto found = Anchors.find(std::string(anchorId));
    if (found == Anchors.end()) return false;
    range = found->second;
    return true;
  }
};

// Renders the blocks of one text mode into the text container: one box per
// callout, one line and one rich-text label per line, inline image holders,
// and the navigation row that closes the text.
class LessonTextRenderer {
 public:
  // Element classes (the label classes mirror the line classes).
  static constexpr std::string_view kLineClass = "lesson-line";
  static constexpr std::string_view kLabelClass = "lesson-label";
  static constexpr std::string_view kSelectableBlockClass = "lesson-label--selectable";
  static constexpr std::string_view kCalloutTitleClass = "lesson-callout-title";
  static constexpr std::string_view kInlineImageClass = "lesson-inline-image";
  static constexpr std::string_view kFooterName = "lesson-footer";
  static constexpr std::string_view kFooterClass = "lesson-footer";
  static constexpr std::string_view kFooterButtonClass = "lesson-footer-button";
  static constexpr std::string_view kFooterPrimaryClass = "lesson-footer-button--primary";
  static constexpr std::string_view kFooterSecondaryClass = "lesson-footer-button--secondary";
  static constexpr std::string_view kFooterCatalogueClass = "lesson-footer-button--catalogue";
  static constexpr std::string_view kFooterTitleClass = "lesson-footer-title";
  static constexpr std::string_view kFooterSubtitleClass = "lesson-footer-subtitle";

  struct Actions {
    std::function<std::string(std::string_view key, std::string_view fallback)> localize;
    std::function<void(int mode)> setTextMode;
    std::function<void()> previousItem;
    std::function<void()> nextItem;
    std::function<void()> catalogue;
    std::function<void(engine::ui::Label& label, engine::ui::PointerUpLinkTagEvent& event)> linkActivated;
    std::function<void(engine::ui::Label& label)> labelReleased;
    // An image holder was added for the source; the host loads the picture.
    std::function<void(const std::shared_ptr<engine::ui::VisualElement>& holder, const std::string& source)> image;
  };

  struct Input {
    std::string_view text;
    // The text's sections when the caller has them (else they are read here).
    const LessonTextBlocks::Sections* sections = nullptr;
    int mode = 0;
    bool notesEnabled = false;
    // Callouts use the second colour pair (the dark theme).
    bool darkCallouts = false;
    std::string previousTitle;
    std::string nextTitle;
  };

  // A rendered line (or callout box) and the place in the text it shows:
  // byte offsets into the text with normalised line ends.
  struct TextLine {
    std::weak_ptr<engine::ui::VisualElement> element;
    std::size_t start = 0;
    std::size_t end = 0;
  };

  LessonTextRenderer(LessonInlineMarkup& markup, Actions actions) : markup_(markup), actions_(std::move(actions)) {}

  void Render(engine::ui::VisualElement& container, const Input& input);
  // The lines of the last rendering in text order (list items one by one).
  const std::vector<TextLine>& Lines() const { return lines_; }

  // Selection and picking of a text label as the notes switch says.
  static void ApplyLabelSelectability(engine::ui::Label& label, bool notesEnabled);

 private:
  void RenderTextBlock(const LessonTextBlocks::Block& block);
  // The text at the block's place (empty when the block lies outside it).
  std::string_view PlaceText(const LessonTextBlocks::Block& block) const;
  void RenderList(const std::vector<LessonTextBlocks::ListItem>& items, std::string_view value, std::size_t offset);
  void Track(const std::shared_ptr<engine::ui::VisualElement>& element);
  void RenderCallout(std::string_view body, int kind);
  void RenderParagraph(std::string_view value, int level, int kind);
  void AddTextLine(std::string_view value, int level, int kind, bool listItem, int nested);
  std::shared_ptr<engine::ui::VisualElement> CreateLineContainer(int level, int kind, bool listItem, bool hasLinks,
                                                                 int nested);
  void CreateTextLabel(engine::ui::VisualElement& parent, std::string_view value, int level, int kind, bool listItem,
                       bool hasLinks, int nested);
  void AddTextFooter();
  std::shared_ptr<engine::ui::VisualElement> CreateFooterButton(const std::string& title, const std::string& subtitle,
                                                                bool primary, std::function<void()> action,
                                                                std::string_view extraClass);
  std::shared_ptr<engine::ui::VisualElement> CreateTextModeButton(int targetMode, bool primary);
  std::string Localize(std::string_view key, std::string_view fallback) const;

  LessonInlineMarkup& markup_;
  Actions actions_;
  engine::ui::VisualElement* container_ = nullptr;
  const Input* input_ = nullptr;
  int labelCounter_ = 0;
  bool hasMode1_ = false;
  bool hasMode2_ = false;
  std::vector<TextLine> lines_;
  // The rendered text with normalised line ends: what the places index.
  std::string normalised_;
  // The place that new lines show: the block's, or a list item's.
  std::size_t lineStart_ = 0;
  std::size_t lineEnd_ = 0;
};

}  // namespace velmora
