#include "backend/CountryCodeService.h"

#include "app/logging/ILogService.h"
#include "backend/CountryCodes.h"
#include "backend/CountryLookup.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {
namespace {

constexpr std::string_view kNone = "(none)";

bool IsPrimary(const std::optional<std::string>& code) {
  return code && engine::text::EqualsIgnoreCase(*code, CountryCodes::kPrimaryCountryCode);
}

}  // namespace

CountryCodeService::CountryCodeService(std::shared_ptr<IStatusPanel> statusPanel, std::shared_ptr<ILogService> log,
                                       std::shared_ptr<CountryLookup> lookup)
    : statusPanel_(std::move(statusPanel)),
      log_(std::move(log)),
      lookup_(std::move(lookup)),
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
    const bool yes = co_await ConfirmPrimaryRegionAsync();
    SetCountryCode(yes ? primary : *looked, kSourceUserChoice);
  } else {
    log_->Warning("The country lookup found nothing");
    if (culture) {
      SetCountryCode(*culture, kSourceCulture);
    } else {
      countryCode_.reset();
      isDetected_ = true;
    }
  }
}

engine::Task<bool> CountryCodeService::ConfirmPrimaryRegionAsync() {
  if (!statusPanel_) co_return true;
  std::optional<std::string> failure;
  try {
    co_return co_await statusPanel_->ConfirmAsync();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  log_->Warning("The region question failed: " + *failure);
  co_return true;
}

}  // namespace velmora
