#include "lesson_screen/LessonTextRenderer.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"
#include "lesson_screen/LessonKeyText.h"
#include "lesson_screen/LessonTextBlocks.h"

namespace velmora {

namespace text = engine::text;
using engine::ui::Label;
using engine::ui::PickingMode;
using engine::ui::VisualElement;

namespace {

constexpr std::string_view kHeadingSuffix = "--heading";
constexpr std::string_view kLevelSuffix = "--level-";
constexpr std::string_view kQuoteSuffix = "--quote";
constexpr std::string_view kCalloutSuffix = "--callout";
constexpr std::string_view kKindSuffix = "--kind-";
constexpr std::string_view kListSuffix = "--list";
constexpr std::string_view kNestedSuffix = "--nested";
constexpr std::string_view kLinksSuffix = "--links";

constexpr LessonKeyText kCalloutTitles[8] = {
    {"lesson.callout.definition", "Definition"}, {"lesson.callout.note", "Note"},
    {"lesson.callout.tip", "Tip"},               {"lesson.callout.warning", "Warning"},
    {"lesson.callout.important", "Important"},   {"lesson.callout.example", "Example"},
    {"lesson.callout.clinical", "Clinical note"}, {"lesson.callout.summary", "Summary"},
};
constexpr LessonKeyText kShowModePrimary{"lesson.footer.show", "Show"};
constexpr LessonKeyText kShowModeSecondary{"lesson.footer.next-view", "Next view"};
constexpr LessonKeyText kPreviousItem{"lesson.footer.previous", "Previous lesson"};
constexpr LessonKeyText kNextItem{"lesson.footer.next", "Next lesson"};
constexpr LessonKeyText kCatalogueTitle{"lesson.footer.catalogue", "All lessons"};
constexpr LessonKeyText kCatalogueSubtitle{"lesson.footer.catalogue-hint", "Back to the catalogue"};

// Switches the classes of a line or a label (base + role suffixes).
void ApplyRoleClasses(VisualElement& element, std::string_view base, int level, int kind, bool listItem, bool hasLinks,
                      int nested) {
  const std::string b(base);
  element.AddToClassList(b);
  element.EnableInClassList(b + std::string(kHeadingSuffix), level > 0);
  if (level > 0) element.AddToClassList(b + std::string(kLevelSuffix) + std::to_string(level));
  element.EnableInClassList(b + std::string(kQuoteSuffix), kind != 0);
  element.EnableInClassList(b + std::string(kCalloutSuffix), LessonTextBlocks::IsCalloutKind(kind));
  for (int k = 2; k <= 9; ++k) element.EnableInClassList(b + std::string(kKindSuffix) + std::to_string(k), k == kind);
  element.EnableInClassList(b + std::string(kListSuffix), listItem);
  element.EnableInClassList(b + std::string(kNestedSuffix), listItem && nested > 0);
  element.EnableInClassList(b + std::string(kLinksSuffix), hasLinks);
}

std::string LinesToSpaces(std::string_view value) {
  return text::Trim(text::Replace(value, "\n", " "));
}

}  // namespace

std::string LessonTextRenderer::Localize(std::string_view key, std::string_view fallback) const {
  return actions_.localize ? actions_.localize(key, fallback) : std::string(fallback);
}

void LessonTextRenderer::ApplyLabelSelectability(Label& label, bool notesEnabled) {
  label.Selection().SetSelectable(notesEnabled);
  const auto* info = std::any_cast<LabelInfo>(&label.UserData());
  const bool links = info && info->HasLinks;
  label.SetPickingMode(!links && !notesEnabled ? PickingMode::Ignore : PickingMode::Position);
}

void LessonTextRenderer::Render(VisualElement& container, const Input& input) {
  container_ = &container;
  input_ = &input;
  labelCounter_ = 0;
  container.Clear();
  markup_.markedNoteIds.clear();
  for (const auto& block : LessonTextBlocks::GetTextModeBlocks(input.text, input.mode)) RenderTextBlock(block);
  AddTextFooter();
  container_ = nullptr;
  input_ = nullptr;
}

void LessonTextRenderer::RenderTextBlock(const std::string& block) {
  if (!container_ || text::IsBlank(block)) return;
  int kind = 0;
  std::string body;
  if (LessonTextBlocks::TryParseTaggedBlock(block, kind, body)) {
    RenderCallout(body, kind);
    return;
  }
  int level = 0;
  std::string value = block;
  std::string title;
  kind = 0;
  if (LessonTextBlocks::TryParseHeading(block, level, title)) {
    value = title;
  } else if (LessonTextBlocks::IsQuoteLine(block)) {
    value = LessonTextBlocks::StripQuoteMarkers(block);
    kind = LessonTextBlocks::DetectQuoteKind(value);
    if (LessonTextBlocks::IsCalloutKind(kind)) {
      RenderCallout(value, kind);
      return;
    }
  }
  std::vector<LessonTextBlocks::ListItem> items;
  if (LessonTextBlocks::TryParseList(value, items)) {
    for (const auto& item : items) {
      AddTextLine(item.marker + std::string(LessonTextRules::kListSeparator) + item.text, 0, 0, true, item.nested);
    }
    return;
  }
  RenderParagraph(LinesToSpaces(value), level, kind);
}

void LessonTextRenderer::RenderCallout(std::string_view body, int kind) {
  if (!container_ || text::IsBlank(body)) return;
  const bool hasLinks = LessonTextRules::Get().structureLink.IsMatch(body);
  auto box = CreateLineContainer(0, kind, false, hasLinks, 0);
  container_->Add(box);
  if (LessonTextBlocks::IsCalloutKind(kind)) {
    const auto& title = kCalloutTitles[kind - 2];
    auto titleText = Localize(title.key, title.fallback);
    if (!text::IsBlank(titleText)) {
      auto label = std::make_shared<Label>(titleText);
      label->AddToClassList(kCalloutTitleClass);
      box->Add(label);
    }
  }
  for (const auto& paragraph : LessonTextBlocks::SplitParagraphs(body)) {
    std::vector<LessonTextBlocks::ListItem> items;
    if (LessonTextBlocks::TryParseList(paragraph, items)) {
      for (const auto& item : items) {
        const auto line = item.marker + std::string(LessonTextRules::kListSeparator) + item.text;
        CreateTextLabel(*box, line, 0, kind, true, LessonTextRules::Get().structureLink.IsMatch(line), item.nested);
      }
    } else {
      const auto line = LinesToSpaces(paragraph);
      CreateTextLabel(*box, line, 0, kind, false, LessonTextRules::Get().structureLink.IsMatch(line), 0);
    }
  }
}

void LessonTextRenderer::RenderParagraph(std::string_view value, int level, int kind) {
  std::size_t pos = 0;
  for (const auto& match : LessonTextRules::Get().image.FindAll(value)) {
    const auto before = text::Trim(value.substr(pos, match.start - pos));
    if (!text::IsBlank(before)) AddTextLine(before, level, kind, false, 0);
    if (container_) {
      auto holder = std::make_shared<VisualElement>();
      holder->AddToClassList(kInlineImageClass);
      holder->SetTooltip(match.Group(1));
      container_->Add(holder);
      if (actions_.image) actions_.image(holder, match.Group(2));
    }
    pos = match.End();
  }
  const auto rest = text::Trim(value.substr(pos));
  if (!text::IsBlank(rest)) AddTextLine(rest, level, kind, false, 0);
}

void LessonTextRenderer::AddTextLine(std::string_view value, int level, int kind, bool listItem, int nested) {
  if (!container_) return;
  const bool hasLinks = LessonTextRules::Get().structureLink.IsMatch(value);
  auto line = CreateLineContainer(level, kind, listItem, hasLinks, nested);
  container_->Add(line);
  CreateTextLabel(*line, value, level, kind, listItem, hasLinks, nested);
}

std::shared_ptr<VisualElement> LessonTextRenderer::CreateLineContainer(int level, int kind, bool listItem,
                                                                       bool hasLinks, int nested) {
  auto line = std::make_shared<VisualElement>();
  ApplyRoleClasses(*line, kLineClass, level, kind, listItem, hasLinks, nested);
  return line;
}

void LessonTextRenderer::CreateTextLabel(VisualElement& parent, std::string_view value, int level, int kind,
                                         bool listItem, bool hasLinks, int nested) {
  const auto& colours = LessonTextBlocks::IsCalloutKind(kind) && input_->darkCallouts
                            ? LessonTextRules::kCalloutDarkColours
                            : LessonTextRules::kLightColours;
  const std::string rich = kind == LessonTextBlocks::kDefinitionKind ? markup_.FormatDefinitionText(value, colours)
                                                                      : markup_.FormatInlineText(value, colours);
  if (text::IsBlank(rich)) return;
  LabelInfo info;
  info.SourceText = std::string(value);
  info.PlainText = LessonTextBlocks::StripMarkup(rich);
  info.Index = labelCounter_++;
  const auto modeName = LessonTextBlocks::TextModeName(input_->mode);
  const std::string anchored = markup_.AnchorStructureLinks(rich, info.Index, modeName, info.Anchors);
  bool marked = false;
  const std::string final = markup_.ApplyNoteMarks(anchored, info.PlainText, modeName, marked);
  info.HasLinks = hasLinks || marked;
  const bool linked = info.HasLinks;

  auto label = std::make_shared<Label>(final);
  label->SetEnableRichText(true);
  label->SetUserData(std::move(info));
  ApplyLabelSelectability(*label, input_->notesEnabled);
  ApplyRoleClasses(*label, kLabelClass, level, kind, listItem, hasLinks, nested);
  label->AddToClassList(kSelectableBlockClass);
  // The handlers hold the label while they run: a link activation rebuilds
  // the text, which drops every label of the old rendering.
  std::weak_ptr<Label> weak = label;
  if (linked) {
    label->RegisterCallback<engine::ui::PointerUpLinkTagEvent>([this, weak](engine::ui::PointerUpLinkTagEvent& e) {
      if (auto held = weak.lock(); held && actions_.linkActivated) actions_.linkActivated(*held, e);
    });
  }
  label->RegisterCallback<engine::ui::PointerUpEvent>([this, weak](engine::ui::PointerUpEvent&) {
    if (auto held = weak.lock(); held && actions_.labelReleased) actions_.labelReleased(*held);
  });
  parent.Add(label);
}

std::shared_ptr<VisualElement> LessonTextRenderer::CreateFooterButton(const std::string& title,
                                                                      const std::string& subtitle, bool primary,
                                                                      std::function<void()> action,
                                                                      std::string_view extraClass) {
  auto button = std::make_shared<engine::ui::Button>(std::move(action));
  button->AddToClassList(kFooterButtonClass);
  if (primary) button->AddToClassList(kFooterPrimaryClass);
  if (!primary && extraClass.empty()) button->AddToClassList(kFooterSecondaryClass);
  if (!extraClass.empty()) button->AddToClassList(extraClass);
  auto titleLabel = std::make_shared<Label>(title);
  titleLabel->AddToClassList(kFooterTitleClass);
  titleLabel->SetPickingMode(PickingMode::Ignore);
  auto subtitleLabel = std::make_shared<Label>(subtitle);
  subtitleLabel->AddToClassList(kFooterSubtitleClass);
  subtitleLabel->SetPickingMode(PickingMode::Ignore);
  button->Add(titleLabel);
  button->Add(subtitleLabel);
  return button;
}

std::shared_ptr<VisualElement> LessonTextRenderer::CreateTextModeButton(int targetMode, bool primary) {
  const auto& show = primary ? kShowModePrimary : kShowModeSecondary;
  const auto& subtitle = kLessonModeTitles[targetMode == 1 || targetMode == 2 ? targetMode : 0];
  return CreateFooterButton(Localize(show.key, show.fallback), Localize(subtitle.key, subtitle.fallback), primary,
                            [this, targetMode] {
                              if (actions_.setTextMode) actions_.setTextMode(targetMode);
                            },
                            {});
}

void LessonTextRenderer::AddTextFooter() {
  if (!container_ || text::IsBlank(input_->text)) return;
  auto row = std::make_shared<VisualElement>(std::string(kFooterName));
  row->AddToClassList(kFooterClass);
  const int mode = input_->mode;
  const bool has1 = LessonTextBlocks::HasTextModeContent(input_->text, 1);
  const bool has2 = LessonTextBlocks::HasTextModeContent(input_->text, 2);
  const bool hasPrevious = !text::IsBlank(input_->previousTitle);
  const bool hasNext = !text::IsBlank(input_->nextTitle);
  if (mode == 2) {
    row->Add(CreateTextModeButton(has1 ? 1 : 0, true));
  } else if (mode == 1) {
    row->Add(CreateTextModeButton(0, true));
  } else if (hasPrevious) {
    row->Add(CreateFooterButton(Localize(kPreviousItem.key, kPreviousItem.fallback), input_->previousTitle, true,
                                [this] {
                                  if (actions_.previousItem) actions_.previousItem();
                                },
                                {}));
  }
  row->Add(CreateFooterButton(Localize(kCatalogueTitle.key, kCatalogueTitle.fallback),
                              Localize(kCatalogueSubtitle.key, kCatalogueSubtitle.fallback), false,
                              [this] {
                                if (actions_.catalogue) actions_.catalogue();
                              },
                              kFooterCatalogueClass));
  if (mode == 0 && (has1 || has2)) {
    row->Add(CreateTextModeButton(has1 ? 1 : 2, false));
  } else if (mode == 1 && has2) {
    row->Add(CreateTextModeButton(2, false));
  } else if (hasNext) {
    row->Add(CreateFooterButton(Localize(kNextItem.key, kNextItem.fallback), input_->nextTitle, false,
                                [this] {
                                  if (actions_.nextItem) actions_.nextItem();
                                },
                                {}));
  }
  container_->Add(row);
}

}  // namespace velmora
