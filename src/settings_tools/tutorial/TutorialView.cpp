/*
 * Looks up the overlay's elements, forwards its button clicks as the view's own events and
 * switches the display between a running step and the closing texts. SetTutorialStep,
 * ShowTutorialPanel and SetProgress serve a running step, ShowFinished the end. finished_ is the
 * shared switch: while it is set RefreshStep does nothing, and a language change refills the
 * closing texts instead of the step's. Handlers are held only between OnEnable and OnDisable.
 */
#include "settings_tools/tutorial/TutorialView.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/VisualElement.h"
#include "settings_tools/ElementDisplay.h"
#include "settings_tools/SettingsToolsTexts.h"

namespace velmora {

using engine::ui::Button;
using engine::ui::Label;
using engine::ui::Length;

// Fills one after the other: "{0} / {1}" with 1 and 3 becomes "1 / {1}", then "1 / 3". A "{1}"
// inside the first value would therefore be filled too, and an omitted second value removes "{1}".
std::string TutorialView::Fill(std::string_view format, std::string_view first, std::string_view second) {
  std::string text = engine::text::Replace(format, "{0}", first);
  return engine::text::Replace(text, "{1}", second);
}

std::string TutorialView::LocalizeOr(std::string_view key, std::string_view fallback) const {
  if (!Localization()) return std::string(fallback);
  return SettingsToolsTexts(LocalizationPtr()).LocalizeOr(key, fallback);
}

// The key is its own fallback, so without a localization the element shows the key text.
std::string TutorialView::Localize(std::string_view key) const { return LocalizeOr(key, key); }

void TutorialView::Awake() {
  ScreenView::Awake();
  LookUpElements();
}

void TutorialView::LookUpElements() {
  auto root = DocumentRoot();
  root_ = root;
  // Without a document every pointer is cleared, so none keeps an element of an earlier lookup;
  // the methods that write to elements test for null.
  if (!root) {
    counter_ = progressText_ = title_ = body_ = nullptr;
    progressGroup_ = progressTrack_ = progressFill_ = nullptr;
    skip_ = finish_ = nullptr;
    return;
  }
  // The overlay lies over the live model: only its card takes the pointer.
  root->SetPickingMode(engine::ui::PickingMode::Ignore);
  counter_ = root->Q<Label>(Names::Counter);
  progressText_ = root->Q<Label>(Names::ProgressText);
  title_ = root->Q<Label>(Names::Title);
  body_ = root->Q<Label>(Names::Body);
  // The group is found by its class, with no name given; the other elements are found by name.
  progressGroup_ = root->Q({}, Names::ProgressGroupClass);
  progressTrack_ = root->Q(Names::ProgressTrack);
  progressFill_ = root->Q(Names::ProgressFill);
  skip_ = root->Q<Button>(Names::Skip);
  finish_ = root->Q<Button>(Names::Finish);
}

void TutorialView::OnEnable() {
  ScreenView::OnEnable();
  // Looked up again before the handlers are added, so that they go to the buttons of the current
  // document.
  LookUpElements();
  if (skip_) skipToken_ = skip_->Clicked().Add([this] { SkipClicked.Invoke(); });
  if (finish_) finishToken_ = finish_->Clicked().Add([this] { FinishClicked.Invoke(); });
  if (Localization()) languageToken_ = Localization()->LanguageChanged().Add([this] { OnLanguageChanged(); });
  SetSkipText();
  RefreshStep();
}

void TutorialView::OnDisable() {
  if (skip_ && skipToken_) skip_->Clicked().Remove(skipToken_);
  if (finish_ && finishToken_) finish_->Clicked().Remove(finishToken_);
  if (Localization() && languageToken_) Localization()->LanguageChanged().Remove(languageToken_);
  skipToken_ = finishToken_ = languageToken_ = {};
  // Also clears finished_, so the RefreshStep of the next OnEnable shows the step at index_ again.
  // Whoever resumes a finished tutorial has to call ShowFinished once more, as TutorialFlow::Open
  // does.
  ResetFinished();
  ScreenView::OnDisable();
}

void TutorialView::OnLanguageChanged() {
  SetSkipText();
  if (finished_) {
    // Only texts change here; the visibility set by ShowFinished stays. The percent text needs no
    // refresh because its format is a constant without a key.
    FillFinishedTexts();
  } else {
    RefreshStep();
  }
}

void TutorialView::SetSkipText() {
  if (skip_) skip_->SetText(LocalizeOr(Texts::SkipKey, Texts::SkipFallback));
}

void TutorialView::SetTutorialStep(int index) {
  // Out of range values go to the nearest step: -1 becomes 0 and 5 becomes 2.
  index_ = std::clamp(index, 0, static_cast<int>(Steps.size()) - 1);
  // Has to come before RefreshStep, which returns at once while finished_ is set.
  ResetFinished();
  RefreshStep();
}

void TutorialView::RefreshStep() {
  if (finished_) return;
  if (index_ < 0 || index_ >= static_cast<int>(Steps.size())) index_ = 0;
  const auto& entry = Steps[static_cast<std::size_t>(index_)];
  if (counter_) {
    counter_->SetText(Fill(LocalizeOr(Texts::CounterKey, Texts::CounterFallback), std::to_string(index_ + 1),
                           std::to_string(Steps.size())));
  }
  if (title_) title_->SetText(Localize(entry.TitleKey));
  if (body_) {
    body_->SetText(Localize(engine::Application::IsMobilePlatform() ? entry.HandheldBodyKey : entry.DesktopBodyKey));
  }
  ElementDisplay::Show(progressGroup_.get(), true);
  ElementDisplay::Show(progressTrack_.get(), true);
  ElementDisplay::Show(progressText_.get(), true);
  ElementDisplay::Show(finish_.get(), false);
}

void TutorialView::ShowTutorialPanel() {
  ElementDisplay::Show(progressGroup_.get(), true);
  ElementDisplay::Show(progressTrack_.get(), true);
  // Empties the bar left by the step before; RefreshStep shows the progress elements but leaves
  // the width and percent text as they are.
  if (progressFill_) progressFill_->Style().width = Length::Percent(0);
  if (progressText_) {
    ElementDisplay::Show(progressText_.get(), true);
    progressText_->SetText(std::string(Texts::InitialProgress));
  }
}

void TutorialView::SetProgress(float fraction) {
  // A step's total may pass its target, so 620 / 500 = 1.24 is shown as 1. The bar takes the exact
  // share and the text a rounded one: 0.332 gives a width of 33.2 percent and "33%".
  const float clamped = std::clamp(fraction, 0.0f, 1.0f);
  if (progressFill_) progressFill_->Style().width = Length::Percent(clamped * 100.0f);
  if (progressText_) {
    const int percent = engine::text::RoundToInt(static_cast<double>(clamped) * 100.0);
    progressText_->SetText(Fill(Texts::PercentFormat, std::to_string(percent)));
  }
}

void TutorialView::ShowFinished() {
  // Set first, so that a later RefreshStep cannot bring the step's texts back. Calling this again
  // while finished gives the same display.
  finished_ = true;
  ElementDisplay::Show(progressGroup_.get(), false);
  ElementDisplay::Show(progressTrack_.get(), false);
  ElementDisplay::Show(progressText_.get(), false);
  if (progressFill_) progressFill_->Style().width = Length::Percent(100);
  FillFinishedTexts();
  if (finish_) {
    ElementDisplay::Show(finish_.get(), true);
    finish_->SetText(LocalizeOr(Texts::FinishKey, Texts::FinishFallback));
  }
}

void TutorialView::FillFinishedTexts() {
  if (root_) root_->AddToClassList(FinishedClass);
  if (title_) title_->SetText(Localize(Texts::ClosingTitleKey));
  if (body_) body_->SetText(LocalizeOr(Texts::ClosingBodyKey, Texts::ClosingBodyFallback));
  if (finish_) finish_->SetText(LocalizeOr(Texts::FinishKey, Texts::FinishFallback));
}

// Works in either state. It does not bring the progress elements back; that is left to RefreshStep
// or ShowTutorialPanel.
void TutorialView::ResetFinished() {
  finished_ = false;
  if (root_) root_->RemoveFromClassList(FinishedClass);
  ElementDisplay::Show(finish_.get(), false);
}

}  // namespace velmora
