#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "backend/BackendAddresses.h"
#include "backend/IRegionService.h"
#include "backend/IServerChoice.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "root/StartupOrchestrator.h"
#include "ui/overlay/ILoadingOverlay.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {

// How a launch ended.
enum class LaunchOutcome {
  Running,
  Started,           // the full start-up opened the first screens
  StartedOffline,    // an offline start opened them; the refresh routine runs
  ServerNotBack,     // waiting for the server gave up (no-connection notice)
  AttemptLimit,      // five attempts failed (no-connection notice)
  ServerGone,        // both starts of an attempt failed and the server went away (notice)
  Failed,            // an exception ended the launch (no-connection notice)
  Stopped,           // the scene ended while the launch ran
};

// Turns a started process into a running application (a component of the
// main scene): detects the region; without a configured backend it starts
// offline at once and dials no host; otherwise it checks the two backend servers, starts
// offline when neither answers, and otherwise waits for a server and runs the
// full start-up in up to five attempts, falling back to an offline start when
// one fails. After an offline start the remote state is refreshed every 900 s
// while the device is online. Every outcome, an exception included, ends the
// launch inside it.
class AppLauncher : public engine::MonoBehaviour {
 public:
  static constexpr int kMaxAttempts = 5;
  static constexpr int kProbeTimeoutSeconds = 5;
  static constexpr int kWaitProbes = 30;
  static constexpr int kWaitProbeDelayMs = 2000;
  static constexpr double kRefreshPeriodSeconds = 900.0;
  static constexpr std::string_view kStartupText = "Starting";
  static constexpr std::string_view kNoServerReason = "No backend server answers";
  static constexpr std::string_view kNoBackendReason = "No backend server is configured";
  static constexpr std::string_view kStartFailedReason = "The start-up against the backend failed";

  using Deps = engine::Inject<ILogService, StartupOrchestrator, ILoadingOverlay, IStatusPanel, IRegionService,
                              IServerChoice, BackendAddresses>;
  void Construct(std::shared_ptr<ILogService> log, std::shared_ptr<StartupOrchestrator> orchestrator,
                 std::shared_ptr<ILoadingOverlay> overlay, std::shared_ptr<IStatusPanel> status,
                 std::shared_ptr<IRegionService> region, std::shared_ptr<IServerChoice> servers,
                 std::shared_ptr<BackendAddresses> addresses);

  void Start() override;
  void OnDestroy() override { Stop(); }
  // Ends the launch's waits and probes at once (the scene ends); nothing
  // the launch would show or log afterwards happens.
  void Stop() { stop_.Cancel(); }

  engine::Task<void> StartLauncher();
  engine::Task<void> RunLaunchAsync();
  engine::Task<bool> CheckServerReachableAsync();
  engine::Task<bool> ProbeUrlAsync(std::string url);
  engine::Task<bool> RunOfflineStartAsync(std::string reason);
  engine::Task<bool> WaitForServerAsync();

  // Whether a status code counts as reachable (200 to 399).
  static bool IsReachableStatus(long code) { return code >= 200 && code < 400; }

  engine::Task<void> LaunchTask() const { return launch_; }
  // The region question asked over the first screen (completed when none waits).
  engine::Task<void> QuestionTask() const { return question_; }
  LaunchOutcome Outcome() const { return outcome_; }
  int Attempt() const { return attempt_; }
  // Refreshes started by the routine after an offline start.
  int RefreshCount() const { return refreshes_; }

 private:
  engine::Routine LauncherRefreshRoutine();
  engine::Task<void> OpenFirstScreensAsync();
  engine::Task<void> AskRegionQuestionAsync();

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<StartupOrchestrator> orchestrator_;
  std::shared_ptr<ILoadingOverlay> overlay_;
  std::shared_ptr<IStatusPanel> status_;
  std::shared_ptr<IRegionService> region_;
  std::shared_ptr<IServerChoice> servers_;
  std::shared_ptr<BackendAddresses> addresses_;
  engine::CancellationTokenSource stop_;
  engine::Task<void> launch_;
  engine::Task<void> question_;
  LaunchOutcome outcome_ = LaunchOutcome::Running;
  int attempt_ = 0;
  int refreshes_ = 0;
};

}  // namespace velmora
