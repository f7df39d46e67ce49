#include "backend/CountryCodeService.h"

#include "app/logging/ILogService.h"
#include "backend/BackendRoutes.h"
#include "backend/CountryCodes.h"
#include "backend/CountryLookup.h"
#include "engine/core/Application.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {
namespace {

constexpr std::string_view kNone = "(none)";
constexpr std::string_view kRussian = "ru";

struct TextPair {
  std::string_view russian;
  std::string_view english;
};
constexpr TextPair kQuestionTitle{"Какой сервер использовать?", "Which server should the application use?"};
constexpr TextPair kQuestionText{
    "Система настроена на регион «{0}», а по сети вы находитесь в стране «{1}». Выберите, какой сервер использовать.",
    "Your system is set to {0}, but the network places you in {1}. Choose the server to use."};

bool IsPrimary(const std::optional<std::string>& code) {
  return code && engine::text::EqualsIgnoreCase(*code, CountryCodes::kPrimaryCountryCode);
}

}  // namespace

CountryCodeService::CountryCodeService(std::shared_ptr<IStatusPanel> statusPanel, std::shared_ptr<ILogService> log,
                                       std::shared_ptr<CountryLookup> lookup,
                                       std::shared_ptr<ILocalizationService> localization)
    : statusPanel_(std::move(statusPanel)),
      log_(std::move(log)),
      lookup_(std::move(lookup)),
      localization_(std::move(localization)),
      primaryCountryCode_(CountryCodes::kPrimaryCountryCode) {}

void CountryCodeService::SetPrimaryCountryCode(std::string_view code) {
  if (auto normal = CountryCodes::Normalize(code)) primaryCountryCode_ = *normal;
}

bool CountryCodeService::IsPrimaryCountry() const {
  return countryCode_ && !countryCode_->empty() && engine::text::EqualsIgnoreCase(*countryCode_, primaryCountryCode_);
}

void CountryCodeService::ResetDetection() {
  countryCode_.reset();
  isDetected_ = false;
}

void CountryCodeService::SetCountryCode(std::string_view code, std::string_view source) {
  auto normal = CountryCodes::Normalize(code);
  if (!normal) {
    log_->Warning("Country code \"" + std::string(code) + "\" from " + std::string(source) + " rejected");
    return;
  }
  countryCode_ = normal;
  isDetected_ = true;
  engine::PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, *normal);
  engine::PlayerPrefs::SetString(CountryCodes::kCountrySourceKey, source);
  engine::PlayerPrefs::Save();
}

engine::Task<void> CountryCodeService::DetectAsync() {
  auto self = engine::KeepAlive(this);
  if (isDetected_) co_return;

  const auto storedText = engine::PlayerPrefs::GetString(CountryCodes::kCountryCodeKey);
  if (auto stored = CountryCodes::Normalize(storedText)) {
    countryCode_ = stored;
    isDetected_ = true;
    auto source = engine::PlayerPrefs::GetString(CountryCodes::kCountrySourceKey);
    log_->Info("Country " + *stored + " read back (" + (source.empty() ? std::string(kNone) : source) + ")");
    co_return;
  }
  if (!engine::text::IsBlank(storedText)) {
    CountryCodes::ClearCountryCode();
    log_->Warning("Stored country code \"" + storedText + "\" is not valid and was deleted");
  }

  auto lookedText = co_await lookup_->GetCountryCodeAsync();
  const auto looked = lookedText ? CountryCodes::Normalize(*lookedText) : std::nullopt;
  const auto culture = CountryCodes::CultureRegionCode();
  log_->Info("Country lookup: " + looked.value_or(std::string(kNone)) + ", culture: " +
             culture.value_or(std::string(kNone)));

  const std::string primary(CountryCodes::kPrimaryCountryCode);
  if (looked && IsPrimary(looked)) {
    SetCountryCode(primary, kSourceLookupPrimary);
  } else if (looked && !IsPrimary(culture)) {
    SetCountryCode(*looked, kSourceLookup);
  } else if (looked) {
    // The primary country holds until the user answers, over the first
    // screen (AskPendingQuestionAsync); nothing is stored before.
    countryCode_ = primary;
    isDetected_ = true;
    pendingCountry_ = looked;
    log_->Info("The region question about " + *looked + " waits for the first screen");
  } else {
    // Without a lookup service this is the way it goes, not a failure.
    if (lookup_->IsConfigured()) {
      log_->Warning("The country lookup found nothing");
    } else {
      log_->Info("The country comes from the culture's region");
    }
    if (culture) {
      SetCountryCode(*culture, kSourceCulture);
    } else {
      countryCode_.reset();
      isDetected_ = true;
    }
  }
}

engine::Task<void> CountryCodeService::AskPendingQuestionAsync() {
  auto self = engine::KeepAlive(this);
  if (!pendingCountry_) co_return;
  const std::string looked = *pendingCountry_;
  pendingCountry_.reset();
  const bool yes = co_await ConfirmPrimaryRegionAsync(looked);
  SetCountryCode(yes ? std::string(CountryCodes::kPrimaryCountryCode) : looked, kSourceUserChoice);
  log_->Info("Region chosen by the user: " + *countryCode_);
}

ConfirmQuestion CountryCodeService::BuildQuestion(std::string_view other) const {
  const std::string language = localization_ ? localization_->LanguageCode() : std::string(kRussian);
  const bool russian = engine::text::EqualsIgnoreCase(language, kRussian);
  auto localize = [&](std::string_view key, const TextPair& builtIn) {
    const std::string_view fallback = russian ? builtIn.russian : builtIn.english;
    if (!localization_) return std::string(fallback);
    auto text = localization_->GetText(key, routes::keywords::kTextTable);
    return engine::text::IsBlank(text) || text == key ? std::string(fallback) : text;
  };
  const std::string primaryName =
      engine::CultureInfo::RegionDisplayName(CountryCodes::kPrimaryCountryCode, language);
  const std::string otherName = engine::CultureInfo::RegionDisplayName(other, language);
  ConfirmQuestion question;
  question.Title = localize(kQuestionTitleKey, kQuestionTitle);
  question.Text = engine::text::Replace(engine::text::Replace(localize(kQuestionTextKey, kQuestionText), "{0}",
                                                              primaryName),
                                        "{1}", otherName);
  // The confirming button takes the primary country's server.
  question.Yes = primaryName;
  question.No = otherName;
  return question;
}

engine::Task<bool> CountryCodeService::ConfirmPrimaryRegionAsync(std::string other) {
  if (!statusPanel_) co_return true;
  std::optional<std::string> failure;
  try {
    co_return co_await statusPanel_->AskAsync(BuildQuestion(other));
  } catch (const std::exception& e) {
    failure = e.what();
  }
  log_->Warning("The region question failed: " + *failure);
  co_return true;
}

}  // namespace velmora
