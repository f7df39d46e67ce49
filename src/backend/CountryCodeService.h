#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/IRegionService.h"
#include "engine/core/Container.h"

namespace velmora {

class CountryLookup;
class ILogService;
class IStatusPanel;

// Settles the user's country once and keeps it, with how it was found, in
// the preferences; later launches read it back. With nothing stored, the
// network lookup is weighed against the culture's region; when the lookup
// names another country while the culture names the primary one, the user
// is asked (no status panel: the primary country is taken).
class CountryCodeService : public IRegionService, public std::enable_shared_from_this<CountryCodeService> {
 public:
  using Deps = engine::Inject<engine::InjectOptional<IStatusPanel>, ILogService, CountryLookup>;

  CountryCodeService(std::shared_ptr<IStatusPanel> statusPanel, std::shared_ptr<ILogService> log,
                     std::shared_ptr<CountryLookup> lookup);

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

  bool IsDetected() const { return isDetected_; }
  // Forgets the settled code (not the stored one), so that DetectAsync reads
  // the preferences again.
  void ResetDetection();
  // Settles and stores a valid code with its source; an invalid one is logged
  // and changes nothing.
  void SetCountryCode(std::string_view code, std::string_view source);

 private:
  engine::Task<bool> ConfirmPrimaryRegionAsync();

  std::shared_ptr<IStatusPanel> statusPanel_;
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<CountryLookup> lookup_;
  std::string primaryCountryCode_;
  std::optional<std::string> countryCode_;
  bool isDetected_ = false;
};

}  // namespace velmora
