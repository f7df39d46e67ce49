/*
 * Drives the self-update screen: a click on the view starts one coroutine that downloads the
 * installer and then its signature, checks both, writes the file, starts it and quits. The steps
 * are ordered so that nothing reaches the disk before the signature and version checks have
 * passed. installing_ keeps runs from overlapping, and the coroutines hold the presenter alive
 * while they are suspended. Disposal can happen during a wait, so they look at IsDisposed before
 * touching the view again.
 */
#include "telemetry/update/SelfUpdatePresenter.h"

#include <algorithm>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/WebRequest.h"
#include "telemetry/TelemetryTexts.h"
#include "telemetry/update/InstallerFile.h"
#include "telemetry/update/UpdatePackageVerifier.h"

namespace velmora {

// The view is used at once and must not be null, while localization and config may be null and are
// tested where they are used. The publisher key is copied here, so changing the shared object
// later has no effect on this presenter.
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

// The handlers capture a plain this, and the shared view may outlive the presenter, so they must
// be taken off here.
void SelfUpdatePresenter::OnDispose() {
  view_->UpdateClicked.Remove(updateToken_);
  view_->LaterClicked.Remove(laterToken_);
}

void SelfUpdatePresenter::Open(const ScreenArgs&) { view_->ShowScreenView(); }

void SelfUpdatePresenter::Close() { view_->HideScreenView(); }

void SelfUpdatePresenter::OnLaterClicked() { Navigation().OpenByName(kHomeScreenName); }

void SelfUpdatePresenter::OnUpdateClicked() {
  // Without this test a second click would replace running_ while its update is still under way.
  if (installing_) return;
  running_ = InstallUpdatePackageAsync();
  running_->Forget();
}

// Trimming makes a link of nothing but spaces count as not configured, the same as having no
// configuration service.
std::string SelfUpdatePresenter::InstallerUrl() const {
  std::string url = config_ ? config_->GetLink(kInstallerLinkKey, "") : std::string();
  return engine::text::Trim(url);
}

engine::Task<void> SelfUpdatePresenter::InstallUpdatePackageAsync() {
  auto self = engine::KeepAlive(this);
  installing_ = true;
  // Clears the flag on each way out, co_return and exception alike. It is declared after self, so
  // it is destroyed first, while the presenter that owns the flag still exists.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{installing_};
  try {
    const std::string url = InstallerUrl();
    if (url.empty()) {
      Log().Warning("The update's download address is not configured.");
      ShowError(kNotConfiguredKey, kNotConfiguredFallback);
      co_return;
    }
    // The progress callback holds the view weakly and tests it at each call, so a late report
    // neither extends the view's life nor reaches a destroyed one.
    std::weak_ptr<SelfUpdateView> view = view_;
    auto bytes = co_await DownloadUpdatePackageAsync(url, [view](float progress) {
      if (auto alive = view.lock(); engine::IsAlive(alive)) alive->SetProgress(progress);
    });
    if (IsDisposed()) co_return;
    // A request can succeed with an empty body; that ends here as well, just like a failed
    // download.
    if (!bytes || bytes->empty()) {
      ShowError(kErrorKey, kErrorFallback);
      co_return;
    }
    auto signatureFile = co_await DownloadSignatureAsync(SignatureUrl(url));
    if (IsDisposed()) co_return;
    auto signed_ = signatureFile ? UpdatePackageVerifier::ReadSignatureFile(*signatureFile) : std::nullopt;
    // The version in the signature file is only a claim until Verify succeeds, because the
    // signature covers it together with the bytes. The version comparison below therefore has to
    // come after this check.
    if (!signed_ || !UpdatePackageVerifier::Verify(*bytes, signed_->Version, signed_->Signature, publisherKey_.Base64)) {
      Log().Warning("The downloaded update failed its signature check and was refused.");
      ShowError(kRefusedKey, kRefusedFallback);
      co_return;
    }
    const std::string running = engine::Application::Version();
    // An older installer can carry a valid signature, so the version is compared separately. With
    // 1.4.10 running, 1.4.9 is refused, while 1.4.10 itself passes and can be installed again.
    if (!UpdatePackageVerifier::IsNotOlder(signed_->Version, running)) {
      Log().Warning("The downloaded update is version " + signed_->Version + ", older than the running " + running +
                    "; it was refused.");
      ShowError(kRefusedKey, kRefusedFallback);
      co_return;
    }
    std::string error;
    auto file = InstallerFile::WritePrivate(*bytes, kInstallerFileName, &error);
    // Thrown so that a failed write and a failed start share the log entry and error line of the
    // handler below.
    if (!file) throw std::runtime_error(error);
    if (!operatingSystem_->StartFile(*file)) throw std::runtime_error("the installer could not be started");
    // Reached only after the installer has started; a failed start leaves the application running.
    engine::Application::Quit();
  } catch (const engine::OperationCanceledException&) {
    // Cancellation is passed on ahead of the general handler, so it is neither logged as a failure
    // nor shown on the screen.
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
  auto body = std::make_shared<engine::DownloadHandlerBuffer>(maxInstallerBytes_);
  request.SetDownloadHandler(body);
  request.SetTimeoutSeconds(kDownloadTimeoutSeconds);
  // Started but not awaited yet, so that the loop can report progress once per yield. The co_await
  // after the loop collects the outcome, including an exception.
  auto sending = request.SendAsync(DisposalToken());
  while (!request.IsDone()) {
    if (progress) progress(request.DownloadProgress());
    co_await engine::Yield();
  }
  co_await sending;
  if (request.Result() != engine::WebRequestResult::Success) {
    if (body->ExceededLimit()) {
      Log().Warning("The update is larger than " + std::to_string(maxInstallerBytes_) + " bytes; its download was stopped.");
    }
    if (!IsDisposed()) ShowError(kErrorKey, kErrorFallback);
    co_return std::nullopt;
  }
  // The loop can end before it has seen the last progress value, so the full bar is reported
  // explicitly.
  if (progress) progress(1.0f);
  co_return body->TakeBytes();
}

std::string SelfUpdatePresenter::SignatureUrl(std::string_view installerUrl) {
  const auto pathEnd = std::min(installerUrl.find_first_of("?#"), installerUrl.size());
  const auto fragment = std::min(installerUrl.find('#'), installerUrl.size());
  return std::string(installerUrl.substr(0, pathEnd)) + std::string(kSignatureSuffix) +
         std::string(installerUrl.substr(pathEnd, fragment - pathEnd));
}

engine::Task<std::optional<std::string>> SelfUpdatePresenter::DownloadSignatureAsync(std::string url) {
  auto self = engine::KeepAlive(this);
  engine::WebRequest request = engine::WebRequest::Get(url);
  request.SetDownloadHandler(std::make_shared<engine::DownloadHandlerBuffer>(kMaxSignatureBytes));
  request.SetTimeoutSeconds(kSignatureTimeoutSeconds);
  co_await request.SendAsync(DisposalToken());
  if (request.Result() != engine::WebRequestResult::Success) {
    // Only logged here: the caller treats a missing signature like an invalid one and shows the
    // refusal.
    Log().Warning("No signature for the update: " + request.Error());
    co_return std::nullopt;
  }
  co_return request.Text();
}

std::string SelfUpdatePresenter::ResolveText(std::string_view key, std::string_view fallback) const {
  if (!localization_) return std::string(fallback);
  std::string text = localization_->GetText(key, TelemetryTexts::kTable);
  // A text equal to its key counts as missing, so the user never sees a raw key.
  return engine::text::IsBlank(text) || text == key ? std::string(fallback) : text;
}

void SelfUpdatePresenter::ShowError(std::string_view key, std::string_view fallback) {
  view_->ShowError(ResolveText(key, fallback));
}

}  // namespace velmora
