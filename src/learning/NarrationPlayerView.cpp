/*
 * Shows a narration's playback state on the screen's element tree and passes button clicks on as
 * events. The setters keep each value in a member and write it to the matching element if one is
 * bound, so they also work before a tree exists. OnEnable binds the tree, writes the kept values
 * to it and then connects the buttons; OnDisable disconnects them. The navigation service is held
 * weakly, so the view does not keep it alive.
 */
#include "learning/NarrationPlayerView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualElement.h"
#include "ui/layout/SectionNavBar.h"

namespace velmora::learning {

using engine::ui::Button;
using engine::ui::Label;
using engine::ui::VisualElement;

namespace {
void Display(VisualElement* element, bool shown) {
  if (element) element->Style().display = shown ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
}
}  // namespace

void NarrationPlayerView::Construct(std::shared_ptr<INavigationService> navigation) { navigation_ = navigation; }

void NarrationPlayerView::Awake() {
  ScreenView::Awake();
  EnsureCanvasGroup();
  BindViewElements();
}

// Binding must come first: the later steps write to and subscribe on the elements it finds, and
// those of an earlier enable belong to an old tree.
void NarrationPlayerView::OnEnable() {
  ScreenView::OnEnable();
  BindViewElements();
  LocalizeViewRoot();
  ApplyDisplay();
  if (closeButton_) closeToken_ = closeButton_->Clicked().Add([this] { CloseClicked.Invoke(); });
  if (playButton_) playToken_ = playButton_->Clicked().Add([this] { PlayClicked.Invoke(); });
  if (pauseButton_) pauseToken_ = pauseButton_->Clicked().Add([this] { PauseClicked.Invoke(); });
}

// The handlers capture this, so they must not outlive the enabled view. Clearing the tokens makes
// a second disable remove nothing.
void NarrationPlayerView::OnDisable() {
  if (closeButton_ && closeToken_) closeButton_->Clicked().Remove(closeToken_);
  if (playButton_ && playToken_) playButton_->Clicked().Remove(playToken_);
  if (pauseButton_ && pauseToken_) pauseButton_->Clicked().Remove(pauseToken_);
  closeToken_ = playToken_ = pauseToken_ = {};
  ScreenView::OnDisable();
}

void NarrationPlayerView::BindViewElements() {
  auto root = DocumentRoot();
  if (!root) return;
  root_ = root;
  closeButton_ = root->Q<Button>(CloseButtonName);
  playButton_ = root->Q<Button>(PlayButtonName);
  pauseButton_ = root->Q<Button>(PauseButtonName);
  titleLabel_ = root->Q<Label>(TitleLabelName);
  progressFill_ = root->Q<VisualElement>(ProgressFillName);
  elapsedLabel_ = root->Q<Label>(ElapsedLabelName);
  remainingLabel_ = root->Q<Label>(RemainingLabelName);
  RefreshSectionNavBar();
}

// Runs from both Awake and OnEnable, so the tree is compared with the one that last got the bar:
// the same tree is only marked again, not given a second bar. navBarRoot_ is just compared, never
// dereferenced. Without a navigation service nothing is installed.
void NarrationPlayerView::RefreshSectionNavBar() {
  auto navigation = navigation_.lock();
  if (navigation && root_.get() != navBarRoot_) {
    SectionNavBar::InstallSectionNavBar(root_.get(), navigation, SectionNavBar::CatalogueItem);
    navBarRoot_ = root_.get();
  } else {
    SectionNavBar::MarkCurrentSection(root_.get(), SectionNavBar::CatalogueItem);
  }
}

void NarrationPlayerView::ApplyDisplay() {
  if (titleLabel_) titleLabel_->SetText(title_);
  if (progressFill_) progressFill_->Style().width = engine::ui::Length::Percent(fraction_ * 100.0f);
  if (elapsedLabel_) elapsedLabel_->SetText(elapsedText_);
  if (remainingLabel_) remainingLabel_->SetText(remainingText_);
  Display(playButton_.get(), !pauseShown_);
  Display(pauseButton_.get(), pauseShown_);
}

void NarrationPlayerView::SetTitle(const std::string& text) {
  title_ = text;
  if (titleLabel_) titleLabel_->SetText(text);
}

void NarrationPlayerView::SetProgressFraction(float fraction) {
  // Written as a negated test so that NaN, for which every comparison is false, becomes 0 as
  // negatives do; std::min would let it through.
  if (!(fraction >= 0.0f)) fraction = 0.0f;
  fraction_ = std::min(fraction, 1.0f);
  if (progressFill_) progressFill_->Style().width = engine::ui::Length::Percent(fraction_ * 100.0f);
}

void NarrationPlayerView::SetElapsedTime(LessonTime time) {
  elapsedText_ = FormatNarrationTime(time);
  if (elapsedLabel_) elapsedLabel_->SetText(elapsedText_);
}

void NarrationPlayerView::SetRemainingTime(LessonTime time) {
  remainingText_ = FormatNarrationTime(time);
  if (remainingLabel_) remainingLabel_->SetText(remainingText_);
}

void NarrationPlayerView::ShowPlayButton() {
  pauseShown_ = false;
  Display(playButton_.get(), true);
  Display(pauseButton_.get(), false);
}

void NarrationPlayerView::ShowPauseButton() {
  pauseShown_ = true;
  Display(playButton_.get(), false);
  Display(pauseButton_.get(), true);
}

void NarrationPlayerView::ResetPlaybackDisplay(LessonTime duration) {
  SetProgressFraction(0.0f);
  SetElapsedTime(LessonTime(0));
  SetRemainingTime(duration);
  ShowPlayButton();
}

// 3725 s gives 1 hour, 62 minutes and 5 seconds: "62:05". 90000 s (25 hours) drops a day and gives
// "60:00"; -5 s gives "0:00".
std::string NarrationPlayerView::FormatNarrationTime(LessonTime time) {
  double total = time.count();
  // Converting NaN or an infinity to an integer is undefined, so this must come before the cast.
  if (!std::isfinite(total)) total = 0;
  // The parts of the span as a clock shows them (truncated toward zero),
  // with whole days dropped.
  long long whole = static_cast<long long>(total);
  long long hours = (whole / 3600) % 24;
  long long minutes = std::max(0LL, hours * 60 + (whole / 60) % 60);
  long long seconds = std::max(0LL, whole % 60);
  // Minutes reach at most 23 * 60 + 59 = 1439, so the text fits easily.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld", minutes, seconds);
  return buffer;
}

}  // namespace velmora::learning
