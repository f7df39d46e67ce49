/*
 * Runs the launch as one coroutine that Start begins and that records its end in outcome_.
 * RunLaunchAsync leads it: it detects the region, probes the servers, and then either opens the
 * built-in content through RunOfflineStartAsync or loops over full start-ups. The probes and waits
 * share the token of stop_, which Stop cancels. The helpers report success as a bool and leave a
 * failed ending to RunLaunchAsync, while RunOfflineStartAsync sets the outcome itself when it
 * succeeds and leaves the refresh routine running.
 */
#include "root/AppLauncher.h"

#include <exception>
#include <optional>

#include "engine/core/Application.h"
#include "engine/web/WebRequest.h"
#include "ui/layout/OrientationPolicy.h"

namespace velmora {

void AppLauncher::Construct(std::shared_ptr<ILogService> log, std::shared_ptr<StartupOrchestrator> orchestrator,
                            std::shared_ptr<ILoadingOverlay> overlay, std::shared_ptr<IStatusPanel> status,
                            std::shared_ptr<IRegionService> region, std::shared_ptr<IServerChoice> servers,
                            std::shared_ptr<BackendAddresses> addresses) {
  log_ = std::move(log);
  orchestrator_ = std::move(orchestrator);
  overlay_ = std::move(overlay);
  status_ = std::move(status);
  region_ = std::move(region);
  servers_ = std::move(servers);
  addresses_ = std::move(addresses);
}

void AppLauncher::Start() { launch_ = StartLauncher(); }

engine::Task<void> AppLauncher::StartLauncher() {
  OrientationPolicy::ApplyOrientationPolicy();
  return RunLaunchAsync();
}

engine::Task<void> AppLauncher::RunLaunchAsync() {
  auto self = engine::KeepAlive(this);
  // Carries the message out of the handlers, so that a stopped scene can be told from a failure
  // before the error is logged and the notice shown.
  std::string failure;
  try {
    // The probe asks the region's server first; with one address for both
    // regions it does not depend on the region found, so it goes out beside
    // the region's lookups instead of after them.
    std::optional<engine::Task<bool>> earlyProbe;
    if (addresses_->HasBackend() && addresses_->PrimaryBaseUrl == addresses_->SecondaryBaseUrl) {
      earlyProbe = CheckServerReachableAsync();
    }
    co_await region_->DetectAsync();
    log_->Info("Region: " + region_->CountryCode().value_or("not detected"));
    if (!addresses_->HasBackend()) {
      // Said once, by the offline start's line; every later request that
      // needs a server is simply not sent.
      if (!co_await RunOfflineStartAsync(std::string(kNoBackendReason))) {
        log_->Error("The offline start failed and no backend server is configured");
        overlay_->Release();
        outcome_ = LaunchOutcome::Failed;
      }
      co_return;
    }
    // The probe already under way is awaited if there is one; otherwise a new one starts now that
    // the region's detection is over. When no server answers and the offline start fails too, the
    // launch goes on to the attempts, which wait for a server.
    if (!(earlyProbe ? co_await *earlyProbe : co_await CheckServerReachableAsync())) {
      if (co_await RunOfflineStartAsync(std::string(kNoServerReason))) co_return;
      log_->Info("The offline start at launch was not possible");
    }
    // attempt_ counts from 0: the fifth failure is logged as 5 of 5 at the loop's end, then
    // attempt_ becomes 5 and the limit check ends the launch before anything else is tried.
    for (attempt_ = 0;; ++attempt_) {
      if (attempt_ >= kMaxAttempts) {
        log_->Error("The start failed " + std::to_string(kMaxAttempts) + " times");
        overlay_->Release();
        status_->ShowNoConnection();
        outcome_ = LaunchOutcome::AttemptLimit;
        co_return;
      }
      co_await region_->DetectAsync();
      if (!co_await WaitForServerAsync()) {
        log_->Warning("The backend server did not come back");
        status_->ShowNoConnection();
        outcome_ = LaunchOutcome::ServerNotBack;
        co_return;
      }
      overlay_->Release();
      co_await servers_->SelectBaseUrlAsync();
      overlay_->Show(kStartupText);
      if (co_await orchestrator_->RunStartupAsync()) {
        co_await OpenFirstScreensAsync();
        outcome_ = LaunchOutcome::Started;
        co_return;
      }
      if (co_await RunOfflineStartAsync(std::string(kStartFailedReason))) co_return;
      // RunOfflineStartAsync has released the overlay it showed; this release answers the Show
      // made before the full start-up.
      overlay_->Release();
      // A server that still answers is worth another attempt; one that went
      // away ends the launch, with the notice, so the user is not left
      // without a screen and without a word.
      if (!co_await CheckServerReachableAsync()) {
        status_->ShowNoConnection();
        outcome_ = LaunchOutcome::ServerGone;
        co_return;
      }
      log_->Warning("Start attempt " + std::to_string(attempt_ + 1) + " of " + std::to_string(kMaxAttempts) +
                    " failed");
    }
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown failure";
  }
  if (stop_.IsCancellationRequested()) {
    outcome_ = LaunchOutcome::Stopped;
    co_return;
  }
  log_->Error("The launch failed: " + failure);
  overlay_->Release();
  status_->ShowNoConnection();
  outcome_ = LaunchOutcome::Failed;
}

engine::Task<bool> AppLauncher::CheckServerReachableAsync() {
  auto self = engine::KeepAlive(this);
  if (!addresses_->HasBackend()) co_return false;
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    log_->Info("The device has no internet connection");
    co_return false;
  }
  auto preferred = servers_->GetApiBaseUrl();
  // The server not yet asked: the secondary one if the preferred is the primary, else the primary.
  // They are asked in turn, so two silent servers take up to about 10 s.
  auto other = preferred == addresses_->PrimaryBaseUrl ? addresses_->SecondaryBaseUrl : addresses_->PrimaryBaseUrl;
  if (co_await ProbeUrlAsync(preferred)) co_return true;
  co_return co_await ProbeUrlAsync(other);
}

engine::Task<bool> AppLauncher::ProbeUrlAsync(std::string url) {
  auto self = engine::KeepAlive(this);
  std::string failure;
  try {
    auto request = engine::WebRequest::Get(url);
    request.SetTimeoutSeconds(kProbeTimeoutSeconds);
    co_await request.SendAsync(stop_.Token());
    stop_.Token().ThrowIfCancellationRequested();
    // A redirect counts as an answer too.
    bool reachable = request.Result() == engine::WebRequestResult::Success && IsReachableStatus(request.ResponseCode());
    if (!reachable) {
      log_->Info("Probe of " + url + " failed: result " + std::to_string(static_cast<int>(request.Result())) +
                 ", status " + std::to_string(request.ResponseCode()) + ", " + request.Error());
    }
    co_return reachable;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // A thrown failure counts as no answer, so callers go on to the next address or probe.
  log_->Info("Probe of " + url + " threw: " + failure);
  co_return false;
}

engine::Task<bool> AppLauncher::WaitForServerAsync() {
  auto self = engine::KeepAlive(this);
  if (co_await CheckServerReachableAsync()) {
    status_->HideStatus();
    co_return true;
  }
  overlay_->Release();
  status_->ShowNoConnection();
  log_->Warning("Waiting for the backend server");
  const std::string bases[2] = {addresses_->PrimaryBaseUrl, addresses_->SecondaryBaseUrl};
  // Each probe comes after a 2 s delay and the addresses alternate, primary on even i: 15 probes
  // each, 60 s of delays, and up to about 150 s more if each probe runs into its 5 s timeout.
  for (int i = 0; i < kWaitProbes; ++i) {
    co_await engine::Delay(kWaitProbeDelayMs, stop_.Token());
    const auto& url = bases[i % 2];
    log_->Info("Waiting probe " + std::to_string(i + 1) + " of " + std::to_string(kWaitProbes) + ": " + url);
    if (co_await ProbeUrlAsync(url)) {
      status_->HideStatus();
      log_->Info("The backend server answers again");
      co_return true;
    }
  }
  log_->Warning("No answer after " + std::to_string(kWaitProbes) + " probes");
  co_return false;
}

engine::Task<bool> AppLauncher::RunOfflineStartAsync(std::string reason) {
  auto self = engine::KeepAlive(this);
  log_->Info(reason + ": starting offline on the built-in content");
  overlay_->Show(kStartupText);
  // A false return leaves outcome_ alone, so the caller decides what comes next. An exception
  // passes through without a release here; RunLaunchAsync releases the overlay in its failure
  // path.
  if (!co_await orchestrator_->RunOfflineStartupAsync()) {
    overlay_->Release();
    co_return false;
  }
  co_await OpenFirstScreensAsync();
  overlay_->Release();
  outcome_ = LaunchOutcome::StartedOffline;
  StartCoroutine(LauncherRefreshRoutine());
  co_return true;
}

engine::Task<void> AppLauncher::OpenFirstScreensAsync() {
  auto self = engine::KeepAlive(this);
  // The first screen is open when the call returns (what follows are the
  // banner's delay and the overlay): a region question that waits comes
  // over it, so the start is never held by it.
  auto screens = orchestrator_->OpenFirstScreensAsync();
  // Held in a member and not awaited: the question can stay open while the start goes on, and
  // QuestionTask lets others wait for it.
  question_ = AskRegionQuestionAsync();
  co_await screens;
}

engine::Task<void> AppLauncher::AskRegionQuestionAsync() {
  auto self = engine::KeepAlive(this);
  // One frame, so that the first screen is drawn before the dialog.
  co_await engine::Yield();
  // The scene may have ended during the frame.
  if (stop_.IsCancellationRequested()) co_return;
  co_await region_->AskPendingQuestionAsync();
}

engine::Routine AppLauncher::LauncherRefreshRoutine() {
  while (true) {
    // The wait comes first, so the first refresh is due 900 s after the offline start. A turn
    // without a connection is skipped, not made up: offline at 900 s and back at 1000 s means a
    // refresh at 1800 s.
    co_yield engine::WaitForSeconds{static_cast<float>(kRefreshPeriodSeconds)};
    if (addresses_->HasBackend() &&
        engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable) {
      ++refreshes_;
      orchestrator_->RefreshRemoteStateAsync();
    }
  }
}

}  // namespace velmora
