/*
 * Connects the screen's UI document to the presenter: button clicks go out as events, progress and
 * error text come in. The elements are looked up on each enable, and the click handlers are
 * removed again on disable. Elements missing from the document are skipped, so an incomplete
 * layout loses only that part.
 */
#include "telemetry/update/SelfUpdateView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleValues.h"
#include "engine/ui/VisualElement.h"
#include "telemetry/TelemetryTexts.h"

namespace velmora {

namespace {

// Element names and their text keys.
constexpr std::pair<std::string_view, std::string_view> kTexts[] = {
    {SelfUpdateView::kTitleLabel, "update.title"},
    {SelfUpdateView::kTextLabel, "update.text"},
    {SelfUpdateView::kUpdateButton, "update.button"},
    {SelfUpdateView::kLaterButton, "update.later"},
};

}  // namespace

void SelfUpdateView::OnEnable() {
  ScreenView::OnEnable();
  LookupElements();
}

void SelfUpdateView::OnDisable() {
  // The handlers capture this, so they are removed while the buttons are still held; after the
  // resets they could no longer be reached.
  if (update_) update_->Clicked().Remove(updateToken_);
  if (later_) later_->Clicked().Remove(laterToken_);
  update_.reset();
  later_.reset();
  ScreenView::OnDisable();
}

void SelfUpdateView::LookupElements() {
  auto root = DocumentRoot();
  if (!root) {
    if (Logger()) Logger()->Error("The self-update screen has no UI document; it shows nothing.");
    return;
  }
  update_ = root->Q<engine::ui::Button>(kUpdateButton);
  later_ = root->Q<engine::ui::Button>(kLaterButton);
  fill_ = root->Q(kProgressFill);
  error_ = root->Q<engine::ui::Label>(kErrorLabel);
  if (update_) updateToken_ = update_->Clicked().Add([this] { UpdateClicked.Invoke(); });
  if (later_) laterToken_ = later_->Clicked().Add([this] { LaterClicked.Invoke(); });
  // Applies the remembered value to the fill just found, since SetProgress may have run while
  // there was none.
  SetProgress(progress_);
}

void SelfUpdateView::LocalizeViewRoot() {
  ScreenView::LocalizeViewRoot();
  auto root = DocumentRoot();
  auto* localization = Localization();
  if (!root || !localization) return;
  for (auto [name, key] : kTexts) {
    auto element = root->Q<engine::ui::TextElement>(name);
    if (!element) continue;
    std::string text = localization->GetText(key, TelemetryTexts::kTable);
    // An empty text or the key itself means no translation was found; the document's own text then
    // stays.
    if (!text.empty() && text != key) element->SetText(std::move(text));
  }
}

void SelfUpdateView::SetProgress(float progress) {
  // NaN is handled first because clamp would let it through: its comparisons with NaN are all
  // false. 0.25 gives a width of 25 percent, and 1.7 is held at 100.
  progress_ = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
  if (fill_) fill_->Style().width = engine::ui::Length::Percent(progress_ * 100.0f);
}

void SelfUpdateView::ShowError(std::string_view text) {
  if (!error_) return;
  error_->SetText(std::string(text));
  error_->AddToClassList(kErrorVisibleClass);
}

}  // namespace velmora
