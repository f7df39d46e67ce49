#include "telemetry/update/SelfUpdatePresenter.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/web/WebRequest.h"
#include "telemetry/TelemetryTexts.h"
#include "telemetry/update/InstallerFile.h"
#include "telemetry/update/UpdatePackageVerifier.h"

namespace velmora {

SelfUpdatePresenter::SelfUpdatePresenter(std::shared_ptr<INavigationService> navigation,
                                         std::shared_ptr<SelfUpdateView> view,
                                         std::shared_ptr<ILocalizationService> localization,
                                         std::shared_ptr<IAppConfigService> config,
                                         std::shared_ptr<engine::IOperatingSystem> operatingSystem,
                                         std::shared_ptr<ILogService> log,
                                         std::shared_ptr<UpdatePublisherKey> publisherKey)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      localization_(std::move(localization)),
      config_(std::move(config)),
      operatingSystem_(std::move(operatingSystem)),
      publisherKey_(publisherKey ? *publisherKey : UpdatePublisherKey::BuiltIn()) {
  updateToken_ = view_->UpdateClicked.Add([this] { OnUpdateClicked(); });
  laterToken_ = view_->LaterClicked.Add([this] { OnLaterClicked(); });
}

void SelfUpdatePresenter::OnDispose() {
  view_->UpdateClicked.Remove(updateToken_);
  view_->LaterClicked.Remove(laterToken_);
}

void SelfUpdatePresenter::Open(const ScreenArgs&) { view_->ShowScreenView(); }

void SelfUpdatePresenter::Close() { view_->HideScreenView(); }

void SelfUpdatePresenter::OnLaterClicked() { Navigation().OpenByName(kHomeScreenName); }

void SelfUpdatePresenter::OnUpdateClicked() {
  if (installing_) return;
  running_ = InstallUpdatePackageAsync();
  running_->Forget();
}

std::string SelfUpdatePresenter::InstallerUrl() const {
  std::string url = config_ ? config_->GetLink(kInstallerLinkKey, kDefaultInstallerUrl) : std::string();
  return engine::text::IsBlank(url) ? std::string(kDefaultInstallerUrl) : url;
}

engine::Task<void> SelfUpdatePresenter::InstallUpdatePackageAsync() {
  auto self = engine::KeepAlive(this);
  installing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{installing_};
  try {
    const std::string url = InstallerUrl();
    std::weak_ptr<SelfUpdateView> view = view_;
    auto bytes = co_await DownloadUpdatePackageAsync(url, [view](float progress) {
      if (auto alive = view.lock(); engine::IsAlive(alive)) alive->SetProgress(progress);
    });
    if (IsDisposed()) co_return;
    if (!bytes || bytes->empty()) {
      ShowError(kErrorKey, kErrorFallback);
      co_return;
    }
    auto signatureFile = co_await DownloadSignatureAsync(url + std::string(kSignatureSuffix));
    if (IsDisposed()) co_return;
    auto signed_ = signatureFile ? UpdatePackageVerifier::ReadSignatureFile(*signatureFile) : std::nullopt;
    if (!signed_ || !UpdatePackageVerifier::Verify(*bytes, signed_->Version, signed_->Signature, publisherKey_.Base64)) {
      Log().Warning("The downloaded update failed its signature check and was refused.");
      ShowError(kRefusedKey, kRefusedFallback);
      co_return;
    }
    const std::string running = engine::Application::Version();
    if (!UpdatePackageVerifier::IsNotOlder(signed_->Version, running)) {
      Log().Warning("The downloaded update is version " + signed_->Version + ", older than the running " + running +
                    "; it was refused.");
      ShowError(kRefusedKey, kRefusedFallback);
      co_return;
    }
    std::string error;
    auto file = InstallerFile::WritePrivate(*bytes, kInstallerFileName, &error);
    if (!file) throw std::runtime_error(error);
    if (!operatingSystem_->StartFile(*file)) throw std::runtime_error("the installer could not be started");
    engine::Application::Quit();
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& failure) {
    Log().Error(std::string("The update could not be installed: ") + failure.what());
    ShowError(kErrorKey, kErrorFallback);
  }
}

engine::Task<std::optional<std::vector<std::uint8_t>>> SelfUpdatePresenter::DownloadUpdatePackageAsync(
    std::string url, std::function<void(float)> progress) {
  auto self = engine::KeepAlive(this);
  engine::WebRequest request = engine::WebRequest::Get(url);
  request.SetTimeoutSeconds(kDownloadTimeoutSeconds);
  auto sending = request.SendAsync(DisposalToken());
  while (!request.IsDone()) {
    if (progress) progress(request.DownloadProgress());
    co_await engine::Yield();
  }
  co_await sending;
  if (request.Result() != engine::WebRequestResult::Success) {
    if (!IsDisposed()) ShowError(kErrorKey, kErrorFallback);
    co_return std::nullopt;
  }
  if (progress) progress(1.0f);
  auto data = request.Data();
  co_return std::vector<std::uint8_t>(data.begin(), data.end());
}

engine::Task<std::optional<std::string>> SelfUpdatePresenter::DownloadSignatureAsync(std::string url) {
  auto self = engine::KeepAlive(this);
  engine::WebRequest request = engine::WebRequest::Get(url);
  request.SetTimeoutSeconds(kSignatureTimeoutSeconds);
  co_await request.SendAsync(DisposalToken());
  if (request.Result() != engine::WebRequestResult::Success) {
    Log().Warning("No signature for the update: " + request.Error());
    co_return std::nullopt;
  }
  co_return request.Text();
}

std::string SelfUpdatePresenter::ResolveText(std::string_view key, std::string_view fallback) const {
  if (!localization_) return std::string(fallback);
  std::string text = localization_->GetText(key, TelemetryTexts::kTable);
  return engine::text::IsBlank(text) || text == key ? std::string(fallback) : text;
}

void SelfUpdatePresenter::ShowError(std::string_view key, std::string_view fallback) {
  view_->ShowError(ResolveText(key, fallback));
}

}  // namespace velmora
