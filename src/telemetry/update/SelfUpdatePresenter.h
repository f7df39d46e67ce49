#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/config/IAppConfigService.h"
#include "engine/core/Container.h"
#include "engine/core/Task.h"
#include "engine/web/IOperatingSystem.h"
#include "telemetry/update/SelfUpdateView.h"
#include "telemetry/update/UpdatePublisherKey.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora {

// Downloads the current installer and starts it. The installer address is
// the configuration's link (a built-in default without one); beside it lies
// its detached signature file (SignatureUrl: the address's path followed by
// ".sig", its query kept: the installer's version and an Ed25519 signature
// over version and bytes, see UpdatePackageVerifier). The installer is held
// in memory, so a download past kMaxInstallerBytes (256 MiB) is stopped
// where it stands, and a signature file past kMaxSignatureBytes too. Only bytes that verify against the build's
// publisher key (UpdatePublisherKey) and are not older than the running
// version are written, into a private folder, and started through the
// operating system; then the application quits. Anything else shows the
// error line and leaves the screen ready for another try. A click while an
// update runs does nothing.
class SelfUpdatePresenter : public ScreenPresenter {
 public:
  // The configuration's link to the installer; without one the update is
  // not configured and nothing is downloaded.
  static constexpr std::string_view kInstallerLinkKey = "installer";
  static constexpr std::string_view kSignatureSuffix = ".sig";
  static constexpr std::string_view kInstallerFileName = "velmora-setup";
  static constexpr int kDownloadTimeoutSeconds = 600;
  static constexpr std::uint64_t kMaxInstallerBytes = 256ull * 1024 * 1024;
  static constexpr std::uint64_t kMaxSignatureBytes = 64 * 1024;
  static constexpr int kSignatureTimeoutSeconds = 30;
  static constexpr std::string_view kErrorKey = "update.error";
  static constexpr std::string_view kErrorFallback = "The update could not be downloaded. Please try again later.";
  static constexpr std::string_view kRefusedKey = "update.refused";
  static constexpr std::string_view kRefusedFallback =
      "The downloaded update is not signed by the publisher and was not installed.";
  static constexpr std::string_view kNotConfiguredKey = "update.not_configured";
  static constexpr std::string_view kNotConfiguredFallback = "No update address is configured.";
  static constexpr std::string_view kHomeScreenName = "HomeScreenView";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<SelfUpdateView>>,
                              engine::InjectOptional<ILocalizationService>, engine::InjectOptional<IAppConfigService>,
                              engine::IOperatingSystem, ILogService, engine::InjectOptional<UpdatePublisherKey>>;
  // Without a publisher key the build's own is used.
  SelfUpdatePresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<SelfUpdateView> view,
                      std::shared_ptr<ILocalizationService> localization, std::shared_ptr<IAppConfigService> config,
                      std::shared_ptr<engine::IOperatingSystem> operatingSystem, std::shared_ptr<ILogService> log,
                      std::shared_ptr<UpdatePublisherKey> publisherKey = nullptr);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  void OnUpdateClicked();
  void OnLaterClicked();
  engine::Task<void> InstallUpdatePackageAsync();
  // The body, or nothing after a failure (the error line is shown then).
  engine::Task<std::optional<std::vector<std::uint8_t>>> DownloadUpdatePackageAsync(
      std::string url, std::function<void(float)> progress);
  // "https://host/setup.run.sig?v=2" for "https://host/setup.run?v=2#notes".
  static std::string SignatureUrl(std::string_view installerUrl);
  // Tests lower the installer's size limit to see it hold.
  void SetMaxInstallerBytes(std::uint64_t bytes) { maxInstallerBytes_ = bytes; }
  // The key's text of the telemetry table; the fallback when it has none.
  std::string ResolveText(std::string_view key, std::string_view fallback) const;

  bool IsInstalling() const { return installing_; }
  // The task of the running update (tests wait for it).
  const std::optional<engine::Task<void>>& RunningUpdate() const { return running_; }

 protected:
  void OnDispose() override;

 private:
  std::string InstallerUrl() const;
  engine::Task<std::optional<std::string>> DownloadSignatureAsync(std::string url);
  void ShowError(std::string_view key, std::string_view fallback);

  std::shared_ptr<SelfUpdateView> view_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<IAppConfigService> config_;
  std::shared_ptr<engine::IOperatingSystem> operatingSystem_;
  UpdatePublisherKey publisherKey_;
  engine::EventToken updateToken_{};
  engine::EventToken laterToken_{};
  bool installing_ = false;
  std::uint64_t maxInstallerBytes_ = kMaxInstallerBytes;
  std::optional<engine::Task<void>> running_;
};

}  // namespace velmora
