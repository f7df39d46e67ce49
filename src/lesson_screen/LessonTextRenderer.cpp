/*
 * Builds the element tree for a lesson's text and the row of navigation buttons below it. Render
 * picks the blocks of the current text mode, and each block is classified in a fixed order: tagged
 * callout, heading or quote, list, lead followed by a list, then paragraph. The results become
 * line elements holding rich-text labels, and each tracked line is recorded with its byte range in
 * the normalised text. That range travels through lineStart_ and lineEnd_, which have to be set
 * before an element is tracked. The container and input pointers are set only while Render runs,
 * so the click handlers work from the renderer's stored actions instead.
 */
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

// Indexed by kind - 2, so the order must follow the callout kinds 2 to 9: kind 5 reads entry 3,
// "Warning". An entry moved here would put the wrong title on a callout whose kind class stays the
// same.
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

// The role classes of lines or labels: the base name with each suffix.
struct RoleClasses {
  // Levels and kinds are stored shifted to start at 0 but named by their real number: levels[0]
  // ends in "--level-1" and kinds[0] in "--kind-2". Lookups therefore subtract 1 from a level and
  // 2 from a kind.
  explicit RoleClasses(std::string_view base) : base(base) {
    const std::string b(base);
    heading = b + std::string(kHeadingSuffix);
    for (int level = 1; level <= 6; ++level) levels[level - 1] = b + std::string(kLevelSuffix) + std::to_string(level);
    quote = b + std::string(kQuoteSuffix);
    callout = b + std::string(kCalloutSuffix);
    for (int k = 2; k <= 9; ++k) kinds[k - 2] = b + std::string(kKindSuffix) + std::to_string(k);
    list = b + std::string(kListSuffix);
    nested = b + std::string(kNestedSuffix);
    links = b + std::string(kLinksSuffix);
  }
  std::string base, heading, levels[6], quote, callout, kinds[8], list, nested, links;
};

// Puts the classes of a fresh line or label (base + role suffixes).
void ApplyRoleClasses(VisualElement& element, const RoleClasses& classes, int level, int kind, bool listItem,
                      bool hasLinks, int nested) {
  // Classes add up rather than exclude each other. Kind 1 gets only the quote class on top of the
  // base, while kind 5 gets quote, callout and "--kind-5". A heading level above 6 keeps the
  // general heading class without a level class, which also keeps the index inside the array.
  element.AddToClassList(classes.base);
  if (level > 0) {
    element.AddToClassList(classes.heading);
    if (level <= 6) element.AddToClassList(classes.levels[level - 1]);
  }
  if (kind != 0) element.AddToClassList(classes.quote);
  if (LessonTextBlocks::IsCalloutKind(kind)) {
    element.AddToClassList(classes.callout);
    element.AddToClassList(classes.kinds[kind - 2]);
  }
  if (listItem) element.AddToClassList(classes.list);
  if (listItem && nested > 0) element.AddToClassList(classes.nested);
  if (hasLinks) element.AddToClassList(classes.links);
}

// The local static builds the class names on the first call, so later lines reuse the strings
// instead of joining them again.
const RoleClasses& LineClasses() {
  static const RoleClasses classes(LessonTextRenderer::kLineClass);
  return classes;
}
const RoleClasses& LabelClasses() {
  static const RoleClasses classes(LessonTextRenderer::kLabelClass);
  return classes;
}

// Joins the source lines of one paragraph: "a\nb" becomes "a b". Only the ends are trimmed, so
// spaces already standing beside a line break remain.
std::string LinesToSpaces(std::string_view value) {
  return text::Trim(text::Replace(value, "\n", " "));
}

}  // namespace

// The fallback text is used when no localize action is set.
std::string LessonTextRenderer::Localize(std::string_view key, std::string_view fallback) const {
  return actions_.localize ? actions_.localize(key, fallback) : std::string(fallback);
}

// Reads HasLinks from the label's user data, so that data must be set before this call; a label
// without a LabelInfo counts as having no links. Picking is switched off only when there are
// neither links nor notes, because link clicks and text selection both need pointer events.
void LessonTextRenderer::ApplyLabelSelectability(Label& label, bool notesEnabled) {
  if (label.Selection().IsSelectable() != notesEnabled) label.Selection().SetSelectable(notesEnabled);
  const auto* info = std::any_cast<LabelInfo>(&label.UserData());
  const bool links = info && info->HasLinks;
  label.SetPickingMode(!links && !notesEnabled ? PickingMode::Ignore : PickingMode::Position);
}

void LessonTextRenderer::Render(VisualElement& container, const Input& input) {
  // Both pointers are borrowed for this call and reset at its end, so code that runs later, such
  // as a button handler, must not read them.
  container_ = &container;
  input_ = &input;
  labelCounter_ = 0;
  lines_.clear();
  container.Clear();
  // Emptied before any label is built, so that ids from the previous rendering do not carry over
  // into this one.
  markup_.markedNoteIds.clear();
  // Block places are offsets into this normalised copy, not into input.text. Sections supplied by
  // the caller must therefore come from the same text, or the places will point at other words.
  normalised_ = LessonTextBlocks::NormalizeLineEnds(input.text);
  // Filled only when the caller brings no sections. It is declared outside the condition because
  // the reference below may bind to it for the rest of the call.
  LessonTextBlocks::Sections read;
  if (!input.sections) read = LessonTextBlocks::SplitSections(input.text);
  const auto& sections = input.sections ? *input.sections : read;
  hasMode1_ = LessonTextBlocks::HasTextModeContent(sections, 1);
  hasMode2_ = LessonTextBlocks::HasTextModeContent(sections, 2);
  // ModeBlocks may return a reference to this list, so it has to outlive the loop.
  std::vector<LessonTextBlocks::Block> made;
  for (const auto& block : LessonTextBlocks::ModeBlocks(sections, input.mode, made)) RenderTextBlock(block);
  AddTextFooter();
  container_ = nullptr;
  input_ = nullptr;
}

// The returned view points into normalised_ and is valid until that string changes. A range that
// is reversed or runs past the end gives an empty view, which callers treat as a block without a
// usable place.
std::string_view LessonTextRenderer::PlaceText(const LessonTextBlocks::Block& block) const {
  const std::string_view all(normalised_);
  if (block.start > block.end || block.end > all.size()) return {};
  return all.substr(block.start, block.end - block.start);
}

// Records the current lineStart_ and lineEnd_, so several elements made from one block share its
// range unless the caller narrows it in between.
void LessonTextRenderer::Track(const std::shared_ptr<VisualElement>& element) {
  lines_.push_back({element, lineStart_, lineEnd_});
}

void LessonTextRenderer::RenderTextBlock(const LessonTextBlocks::Block& source) {
  const std::string& block = source.text;
  if (!container_ || text::IsBlank(block)) return;
  // The whole block is the default range; lists and list leads narrow it further down.
  lineStart_ = source.start;
  lineEnd_ = source.end;
  int kind = 0;
  std::string body;
  if (LessonTextBlocks::TryParseTaggedBlock(block, kind, body)) {
    RenderCallout(body, kind);
    return;
  }
  int level = 0;
  std::string value = block;
  std::string title;
  // Reset because the tagged-block parser takes kind by reference and may have written to it
  // before failing.
  kind = 0;
  if (LessonTextBlocks::TryParseHeading(block, level, title)) {
    value = title;
  } else if (LessonTextBlocks::IsQuoteLine(block)) {
    value = LessonTextBlocks::StripQuoteMarkers(block);
    // Takes the text by reference and may change it while detecting the kind, so value must be
    // read only after this call.
    kind = LessonTextBlocks::DetectQuoteKind(value);
    if (LessonTextBlocks::IsCalloutKind(kind)) {
      RenderCallout(value, kind);
      return;
    }
  }
  // Places are measured on the block as it stands in the text: the block's
  // own text may differ (the summary's names are linked in it).
  const std::string_view original = PlaceText(source);
  // False for a heading or quote whose markers were removed: offsets found in the shortened value
  // would not fit the source, so its lines keep the range of the whole block.
  const bool plain = value == block;
  std::vector<LessonTextBlocks::ListItem> items;
  if (LessonTextBlocks::TryParseList(value, items)) {
    RenderList(items, plain ? original : std::string_view(), source.start);
    return;
  }
  // A paragraph whose lines go on as a list ("Sources:" and its items): the
  // lead as a paragraph, then the list.
  std::string lead, rest;
  // Both parsers must succeed; otherwise the whole value falls through to the paragraph below.
  if (LessonTextBlocks::TrySplitListLead(value, lead, rest) && LessonTextBlocks::TryParseList(rest, items)) {
    std::string placedLead, placedRest;
    // The split is repeated on the source text because the block's own text may carry added links,
    // which change its lengths.
    const bool placed = plain && LessonTextBlocks::TrySplitListLead(original, placedLead, placedRest);
    // For "Sources:\n- a\n- b" at 200, the lead "Sources:" covers 200 to 208.
    if (placed) lineEnd_ = source.start + placedLead.size();
    RenderParagraph(LinesToSpaces(lead), level, kind);
    // The list's last item runs to the block's end, not the lead's.
    lineEnd_ = source.end;
    // The rest runs to the end of the block, so its start follows from the lengths: 16 bytes in
    // all minus 7 for "- a\n- b" gives 9, and the list begins at 209. Without a placed split the
    // value is not used for places, as the list then receives an empty view.
    const std::size_t restAt = original.size() - placedRest.size();
    RenderList(items, placed ? original.substr(restAt) : std::string_view(), source.start + restAt);
    return;
  }
  RenderParagraph(LinesToSpaces(value), level, kind);
}

// One line per item; `value`, when given, is the list's own text at `offset`
// of the whole text, so that each item's line shows the place of its item.
void LessonTextRenderer::RenderList(const std::vector<LessonTextBlocks::ListItem>& items, std::string_view value,
                                    std::size_t offset) {
  // Saved first, because the loop below overwrites lineEnd_ and the last item still needs the
  // block's end.
  const std::size_t blockEnd = lineEnd_;
  std::vector<std::size_t> starts;
  if (!value.empty()) {
    std::size_t pos = 0;
    while (pos <= value.size()) {
      const auto newline = value.find('\n', pos);
      const auto line = value.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
      // Lines that are no list items are skipped here; they fall into the range of the item before
      // them.
      if (LessonTextBlocks::IsListItemLine(line)) starts.push_back(offset + pos);
      if (newline == std::string_view::npos) break;
      pos = newline + 1;
    }
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The places are used only if the source has as many item lines as the parsed list; otherwise
    // the items keep the range already set. With "- a\n- b" at offset 100 the starts are 100 and
    // 104, so the items get 100 to 104 and 104 to 107. An item's range thus includes its line
    // break.
    if (starts.size() == items.size()) {
      lineStart_ = starts[i];
      lineEnd_ = i + 1 < starts.size() ? starts[i + 1] : blockEnd;
    }
    const auto& item = items[i];
    AddTextLine(item.marker + std::string(LessonTextRules::kListSeparator) + item.text, 0, 0, true, item.nested);
  }
}

void LessonTextRenderer::RenderCallout(std::string_view body, int kind) {
  if (!container_ || text::IsBlank(body)) return;
  // Tested on the whole body for the box, while each label below is tested on its own line. A box
  // can therefore carry the links class while some of its labels do not.
  const bool hasLinks = LessonTextRules::Get().structureLink.IsMatch(body);
  auto box = CreateLineContainer(0, kind, false, hasLinks, 0);
  container_->Add(box);
  // Only the box is tracked, so the title and all paragraphs inside share the place of the whole
  // callout.
  Track(box);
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
    // Parsed per paragraph, so a callout can mix running text and lists; list items become
    // separate labels in the same box.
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

// Cuts the value at its images: text, image, text gives three elements in the container, in that
// order. All of them are tracked with the same range, and blank pieces between images produce no
// line.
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
      Track(holder);
      // The holder is already in the container and tracked at this point; the action receives it
      // together with the match's second group.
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
  Track(line);
  CreateTextLabel(*line, value, level, kind, listItem, hasLinks, nested);
}

std::shared_ptr<VisualElement> LessonTextRenderer::CreateLineContainer(int level, int kind, bool listItem,
                                                                       bool hasLinks, int nested) {
  auto line = std::make_shared<VisualElement>();
  ApplyRoleClasses(*line, LineClasses(), level, kind, listItem, hasLinks, nested);
  return line;
}

void LessonTextRenderer::CreateTextLabel(VisualElement& parent, std::string_view value, int level, int kind,
                                         bool listItem, bool hasLinks, int nested) {
  // Dark colours need both a callout kind and the input's flag, so a plain quote keeps the light
  // ones.
  const auto& colours = LessonTextBlocks::IsCalloutKind(kind) && input_->darkCallouts
                            ? LessonTextRules::kCalloutDarkColours
                            : LessonTextRules::kLightColours;
  const std::string rich = kind == LessonTextBlocks::kDefinitionKind ? markup_.FormatDefinitionText(value, colours)
                                                                      : markup_.FormatInlineText(value, colours);
  if (text::IsBlank(rich)) return;
  LabelInfo info;
  info.SourceText = std::string(value);
  // Taken before anchors and note marks are added, so the plain text belongs to the formatted
  // value alone. Note marks are then applied against this text.
  info.PlainText = LessonTextBlocks::StripMarkup(rich);
  // Counted only after the blank check, so the indices of the labels built in one rendering run
  // from 0 without gaps. The same number goes into the link anchors.
  info.Index = labelCounter_++;
  const auto modeName = LessonTextBlocks::TextModeName(input_->mode);
  const std::string anchored = markup_.AnchorStructureLinks(rich, info.Index, modeName, info.Anchors);
  bool marked = false;
  const std::string final = markup_.ApplyNoteMarks(anchored, info.PlainText, modeName, marked);
  // A note mark makes the label clickable even without a structure link. The class further down
  // still depends on hasLinks, so a mark alone does not give the label the links class.
  info.HasLinks = hasLinks || marked;
  // Copied out because info is moved into the label before the handlers are registered.
  const bool linked = info.HasLinks;

  auto label = std::make_shared<Label>(final);
  label->SetEnableRichText(true);
  label->SetUserData(std::move(info));
  ApplyLabelSelectability(*label, input_->notesEnabled);
  ApplyRoleClasses(*label, LabelClasses(), level, kind, listItem, hasLinks, nested);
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
  // The secondary class is the default look: it is left out for a primary button or when the
  // caller names a class of its own.
  if (!primary && extraClass.empty()) button->AddToClassList(kFooterSecondaryClass);
  if (!extraClass.empty()) button->AddToClassList(extraClass);
  auto titleLabel = std::make_shared<Label>(title);
  titleLabel->AddToClassList(kFooterTitleClass);
  // The labels ignore the pointer so that a click on the text reaches the button around them.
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
  // A mode other than 1 or 2 takes the title of mode 0, which keeps the index within the titles.
  const auto& subtitle = kLessonModeTitles[targetMode == 1 || targetMode == 2 ? targetMode : 0];
  return CreateFooterButton(Localize(show.key, show.fallback), Localize(subtitle.key, subtitle.fallback), primary,
                            [this, targetMode] {
                              if (actions_.setTextMode) actions_.setTextMode(targetMode);
                            },
                            {});
}

void LessonTextRenderer::AddTextFooter() {
  // Blank text gets no footer at all, not even the catalogue button.
  if (!container_ || text::IsBlank(input_->text)) return;
  auto row = std::make_shared<VisualElement>(std::string(kFooterName));
  row->AddToClassList(kFooterClass);
  const int mode = input_->mode;
  const bool has1 = hasMode1_;
  const bool has2 = hasMode2_;
  const bool hasPrevious = !text::IsBlank(input_->previousTitle);
  const bool hasNext = !text::IsBlank(input_->nextTitle);
  // The first button leads back: from mode 2 to mode 1 if that has content, else to mode 0, and
  // from mode 1 to mode 0. The previous lesson is offered only in the full text, and only when it
  // has a title.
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
  // The last button leads on through the modes before it leaves the lesson. With content in both
  // modes, mode 0 offers mode 1, mode 1 offers mode 2, and only mode 2 offers the next lesson.
  // With neither, mode 0 offers the next lesson directly.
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
  // The row is added without being tracked, since it stands for no place in the text.
  container_->Add(row);
}

}  // namespace velmora
