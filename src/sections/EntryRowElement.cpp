/*
 * Builds the element tree of a catalogue row and later changes its marker and completion look in
 * place. Build gives each changeable part a style class, and SetMarked and SetCompleted find the
 * parts again by those classes, so no pointers to them are kept. A part that is not found is
 * skipped.
 */
#include "sections/EntryRowElement.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "sections/CardElements.h"

namespace velmora::sections {

using engine::ui::VisualElement;

std::string EntryRowElement::PercentText(int percent) {
  return engine::text::Replace(Texts::PercentFormat, "{0}", std::to_string(percent));
}

std::shared_ptr<engine::ui::Button> EntryRowElement::Build(const EntryRow& row, std::string_view statusClass,
                                                           const SectionsTexts& texts,
                                                           std::function<void(const std::string&)> onClick) {
  auto button = std::make_shared<engine::ui::Button>();
  button->AddToClassList(Classes::Row);
  button->EnableInClassList(Classes::Completed, row.IsCompleted());
  button->SetUserData(row.Id());
  // The handler owns copies of the id and the callback, so clicks still work after the EntryRow is
  // gone. An empty callback makes the click do nothing.
  button->Clicked().Add([onClick = std::move(onClick), id = row.Id()] {
    if (onClick) onClick(id);
  });

  auto icon = CardElements::Element(Classes::Icon);
  if (row.Image()) {
    icon->AddToClassList(Classes::IconWithPicture);
    auto picture = std::make_shared<engine::ui::Image>();
    picture->SetTexture(row.Image());
    picture->SetScaleMode(engine::ui::ScaleMode::ScaleToFit);
    // Keeps the picture from being picked itself, so a pointer over it still counts for the row
    // button.
    picture->SetPickingMode(engine::ui::PickingMode::Ignore);
    picture->AddToClassList(Classes::Picture);
    icon->Add(std::move(picture));
  }
  button->Add(std::move(icon));

  auto body = CardElements::Element(Classes::Body);
  auto header = CardElements::Element(Classes::Header);
  header->Add(CardElements::Label(row.Title(), Classes::Label));
  auto marker = CardElements::Label(Texts::MarkerGlyph, Classes::Marker);
  marker->SetTooltip(texts.LocalizeOr(Texts::MarkerTooltipKey, Texts::MarkerTooltipFallback));
  header->Add(std::move(marker));
  if (row.ShowProgress()) {
    const int percent = row.ProgressPercent();
    auto label = CardElements::Label(PercentText(percent), Classes::Percent);
    // Started depends on the rounded percent, not the raw progress: 0.004 rounds to 0 and does not
    // count as started.
    label->EnableInClassList(Classes::PercentStarted, percent > 0);
    label->EnableInClassList(Classes::PercentComplete, row.IsCompleted());
    header->Add(std::move(label));
  }
  body->Add(std::move(header));
  body->Add(CardElements::Label(row.Subtitle(), Classes::Title));
  button->Add(std::move(body));

  button->Add(CardElements::Label(row.IsCompleted()
                                      ? texts.LocalizeOr(Texts::CompletedKey, Texts::CompletedFallback)
                                      : texts.LocalizeOr(Texts::NotCompletedKey, Texts::NotCompletedFallback),
                                  statusClass));
  return button;
}

// Build adds the marker to each row without the active class, so a new row is unmarked until this
// is called.
void EntryRowElement::SetMarked(VisualElement& row, bool marked) {
  if (auto marker = row.Q({}, Classes::Marker)) marker->EnableInClassList(Classes::MarkerActive, marked);
}

// The status class must be the one given to Build, or the label is not found and keeps its old
// text.
void EntryRowElement::SetCompleted(VisualElement& row, bool completed, std::string_view statusClass,
                                   const SectionsTexts& texts) {
  row.EnableInClassList(Classes::Completed, completed);
  if (auto status = row.Q<engine::ui::TextElement>({}, statusClass)) {
    status->SetText(completed ? texts.LocalizeOr(Texts::CompletedKey, Texts::CompletedFallback)
                              : texts.LocalizeOr(Texts::NotCompletedKey, Texts::NotCompletedFallback));
  }
  // Clearing completion changes only the row class and the status text. The percent label exists
  // only in rows built with ShowProgress, hence the check below.
  if (!completed) return;
  if (auto percent = row.Q<engine::ui::TextElement>({}, Classes::Percent)) {
    percent->SetText(std::string(Texts::FullPercent));
  }
}

}  // namespace velmora::sections
