#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/IRegionService.h"
#include "engine/core/Container.h"

namespace velmora {

class CountryLookup;
class ILocalizationService;
class ILogService;
class IStatusPanel;
struct ConfirmQuestion;

// Settles the user's country once and keeps it, with how it was found, in
// the preferences; later launches read it back. With nothing stored, the
// network lookup is weighed against the culture's region; when the lookup
// names another country while the culture names the primary one, the user
// is asked which server to use, naming both countries in the interface
// language (no status panel: the primary country is taken). Until the
// answer the primary country holds and nothing is stored, so a start that
// ends before the answer asks again next time.
class CountryCodeService : public IRegionService, public std::enable_shared_from_this<CountryCodeService> {
 public:
  using Deps = engine::Inject<engine::InjectOptional<IStatusPanel>, ILogService, CountryLookup,
                              engine::InjectOptional<ILocalizationService>>;

  CountryCodeService(std::shared_ptr<IStatusPanel> statusPanel, std::shared_ptr<ILogService> log,
                     std::shared_ptr<CountryLookup> lookup,
                     std::shared_ptr<ILocalizationService> localization = nullptr);

  // The question's texts: keys of the backend's text table with built-in
  // Russian and English forms; {0} is the primary country, {1} the other.
  static constexpr std::string_view kQuestionTitleKey = "region.question.title";
  static constexpr std::string_view kQuestionTextKey = "region.question.text";

  // How the stored code was found.
  static constexpr std::string_view kSourceLookupPrimary = "lookup-primary";
  static constexpr std::string_view kSourceLookup = "lookup";
  static constexpr std::string_view kSourceUserChoice = "user-choice";
  static constexpr std::string_view kSourceCulture = "culture";

  std::string PrimaryCountryCode() const override { return primaryCountryCode_; }
  void SetPrimaryCountryCode(std::string_view code) override;
  std::optional<std::string> CountryCode() const override { return countryCode_; }
  bool IsPrimaryCountry() const override;
  engine::Task<void> DetectAsync() override;
  engine::Task<void> AskPendingQuestionAsync() override;

  bool IsDetected() const { return isDetected_; }
  // The looked-up country the user is still to be asked about.
  const std::optional<std::string>& PendingCountry() const { return pendingCountry_; }
  // The region question about `other` against the primary country, in the
  // interface language.
  ConfirmQuestion BuildQuestion(std::string_view other) const;
  // Forgets the settled code (not the stored one), so that DetectAsync reads
  // the preferences again.
  void ResetDetection();
  // Settles and stores a valid code with its source; an invalid one is logged
  // and changes nothing.
  void SetCountryCode(std::string_view code, std::string_view source);

 private:
  engine::Task<bool> ConfirmPrimaryRegionAsync(std::string other);

  std::shared_ptr<IStatusPanel> statusPanel_;
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<CountryLookup> lookup_;
  std::shared_ptr<ILocalizationService> localization_;
  std::optional<std::string> pendingCountry_;
  std::string primaryCountryCode_;
  std::optional<std::string> countryCode_;
  bool isDetected_ = false;
};

}  // namespace velmora
