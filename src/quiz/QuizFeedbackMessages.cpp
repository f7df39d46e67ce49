/*
 * Picks a random localized line to suit a quiz score. The constructor and each language change
 * fill three bands of texts in memory; GetMessage chooses a band by percentage and draws from it,
 * and GetFallbackMessage takes over when that band stays empty.
 */
#include "quiz/QuizFeedbackMessages.h"

#include "engine/core/Text.h"
#include "quiz/QuizTextTable.h"
#include "ui/widgets/UiRandom.h"

namespace velmora {

namespace {
// Texts that stand for a missing translation.
constexpr std::string_view kPlaceholderA = "TODO";
constexpr std::string_view kPlaceholderB = "MISSING";
}  // namespace

QuizFeedbackMessages::QuizFeedbackMessages(std::shared_ptr<ILocalizationService> localization,
                                           std::shared_ptr<ILogService> log)
    : localization_(std::move(localization)), log_(std::move(log)) {
  RebuildBands();
  if (localization_) languageToken_ = localization_->LanguageChanged().Add([this] { RebuildBands(); });
}

QuizFeedbackMessages::~QuizFeedbackMessages() {
  // The handler captures `this`, so it must not outlive the object.
  if (localization_) localization_->LanguageChanged().Remove(languageToken_);
}

// A text equal to its own key counts as untranslated, as do blank texts and the two placeholders
// in any letter case.
bool QuizFeedbackMessages::IsUsable(const std::string& text, std::string_view key) const {
  if (engine::text::IsBlank(text)) return false;
  std::string trimmed = engine::text::Trim(text);
  return trimmed != key && !engine::text::EqualsIgnoreCase(trimmed, kPlaceholderA) &&
         !engine::text::EqualsIgnoreCase(trimmed, kPlaceholderB);
}

void QuizFeedbackMessages::Fill(std::vector<std::string>& band, std::string_view prefix, int count) {
  // Keys are numbered from 1, and unusable ones are skipped, so gaps in the table only make the
  // band smaller.
  for (int i = 1; i <= count; ++i) {
    std::string key = std::string(prefix) + std::to_string(i);
    std::string text = localization_->GetText(key, QuizTextTable::Name);
    if (IsUsable(text, key)) band.push_back(std::move(text));
  }
}

void QuizFeedbackMessages::RebuildBands() {
  low_.clear();
  middle_.clear();
  top_.clear();
  if (!localization_) return;
  Fill(low_, LowPrefix, LowKeys);
  Fill(middle_, MiddlePrefix, MiddleKeys);
  Fill(top_, TopPrefix, TopKeys);
}

std::vector<std::string>& QuizFeedbackMessages::BandFor(float percent) {
  // The limits belong to the higher band: 39.9 is low, 40 is middle and 80 is top.
  if (percent < 40.0f) return low_;
  if (percent < 80.0f) return middle_;
  return top_;
}

std::string QuizFeedbackMessages::GetMessage(float percent) {
  // An empty band is read once more, in case the table had no usable texts when it was last
  // filled.
  if (BandFor(percent).empty()) RebuildBands();
  const auto& band = BandFor(percent);
  if (band.empty()) return GetFallbackMessage();
  return band[static_cast<std::size_t>(UiRandom::Range(0, static_cast<int>(band.size())))];
}

std::string QuizFeedbackMessages::GetFallbackMessage() {
  if (localization_) {
    std::string text = localization_->GetText(FallbackKey, QuizTextTable::Name);
    if (IsUsable(text, FallbackKey)) return text;
  }
  if (log_) log_->Warning("No feedback line is translated; using the built-in one");
  bool russian = localization_ && engine::text::EqualsIgnoreCase(localization_->LanguageCode(), "ru");
  return std::string(russian ? FallbackRussian : FallbackOther);
}

}  // namespace velmora
