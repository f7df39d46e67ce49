#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "backend/IAuthTokenProvider.h"
#include "backend/IServerChoice.h"
#include "backend/IUserStateService.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Task.h"
#include "engine/web/IOperatingSystem.h"
#include "telemetry/support/DeviceInfoRecord.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {

// Support reports with the tail of the log file, sent to the backend:
//  - the user's report (the panel's send button): an anonymous multipart form
//    with a summary line and the log's error and critical lines, at most one
//    a minute; the user is told whether it was sent, and offered the support
//    address to copy when it was not;
//  - the report the backend asks for (the user state's log request): file
//    logging goes on, 15 s later the whole log tail is uploaded with the
//    user's access token, and file logging goes off again. One runs at a
//    time, and a request already served for the same user is not served
//    again until it is withdrawn or another user asks.
//
// The user state may change on any thread; its changes are handled on the
// main thread.
class SupportReportService : public engine::MonoBehaviour {
 public:
  static constexpr float kUserReportIntervalSeconds = 60.0f;
  static constexpr double kRefreshLimitSeconds = 15.0;
  static constexpr double kRequestedReportDelaySeconds = 15.0;
  static constexpr std::uintmax_t kTailBytes = 524288;
  static constexpr int kUploadTimeoutSeconds = 30;
  // The support page's address; unset, the page is not configured.
  static constexpr std::string_view kSupportPageKey = "support.page_url";
  static constexpr std::string_view kNoneWord = "none";
  static constexpr std::string_view kDeviceWord = "device";
  static constexpr std::string_view kAccountWord = "account";
  static constexpr std::string_view kUserReportSubject = "user-report";
  static constexpr std::string_view kLogContentType = "text/plain";
  // Where the user can write when a report could not be sent.
  static constexpr std::string_view kSupportAddress = "support@velmora.app";

  using Deps = engine::Inject<ILogService, engine::InjectOptional<IUserStateService>,
                              engine::InjectOptional<IAuthTokenProvider>, engine::InjectOptional<IServerChoice>,
                              engine::InjectOptional<engine::IOperatingSystem>, engine::InjectOptional<IStatusPanel>,
                              engine::InjectOptional<ILocalizationService>>;
  void Construct(std::shared_ptr<ILogService> log, std::shared_ptr<IUserStateService> userState,
                 std::shared_ptr<IAuthTokenProvider> tokens, std::shared_ptr<IServerChoice> servers,
                 std::shared_ptr<engine::IOperatingSystem> operatingSystem,
                 std::shared_ptr<IStatusPanel> status = nullptr,
                 std::shared_ptr<ILocalizationService> localization = nullptr);

  void Start() override;
  void OnDestroy() override;

  void SetPanel(std::shared_ptr<engine::GameObject> panel) { panel_ = std::move(panel); }
  void ShowPanel();
  void HidePanel();
  void OpenSupportPage();
  void SendUserReport();

  // The last `kTailBytes` of the file (whole when not longer), behind a
  // header line when cut; only the error and critical lines when asked.
  // Empty for a missing or unreadable file or a blank result.
  static std::string ReadLogTail(const std::filesystem::path& path, bool errorsOnly);
  // The lines holding an error or critical marker, each ended by a line end.
  static std::optional<std::string> FilterErrorLines(std::string_view text);
  static std::string BuildSummaryLine(std::string_view subject, const DeviceInfoRecord& identity);
  static std::vector<std::uint8_t> BuildSupportReport(const DeviceInfoRecord& identity);
  static std::string SupportPageUrl();

  engine::Task<void> UserReportAsync();
  engine::Task<void> CollectDeviceInfoAsync();
  // Whether the backend took the report.
  engine::Task<bool> UploadSupportReportAsync(std::string summary, std::optional<std::vector<std::uint8_t>> logBytes);
  // Tells the user how their report went.
  void ShowUserReportOutcome(bool sent);
  engine::Task<bool> UploadWithTokenAsync(std::vector<std::uint8_t> report);
  void EnableFileLoggingOnRequest(const UserState& state);

  const std::optional<DeviceInfoRecord>& Identity() const { return identity_; }
  bool RequestedSendRunning() const { return requestedSendRunning_; }
  bool RequestedSendDone() const { return requestedSendDone_; }
  // The last user report or requested report started (tests wait for them).
  const std::optional<engine::Task<void>>& LastUserReport() const { return lastUserReport_; }
  const std::optional<engine::Task<void>>& LastRequestedReport() const { return lastRequestedReport_; }

 private:
  engine::Task<void> SendSupportReportAsync(std::string userId);
  DeviceInfoRecord DeviceIdentity() const;
  std::string BaseUrl() const;
  void OnStateChanged(const UserState& state);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IUserStateService> userState_;
  std::shared_ptr<IAuthTokenProvider> tokens_;
  std::shared_ptr<IServerChoice> servers_;
  std::shared_ptr<engine::IOperatingSystem> operatingSystem_;
  std::shared_ptr<IStatusPanel> status_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<engine::GameObject> panel_;
  float lastUserSend_ = -kUserReportIntervalSeconds;
  bool requestedSendRunning_ = false;
  bool requestedSendDone_ = false;
  std::string requestedUserId_;
  std::optional<DeviceInfoRecord> identity_;
  engine::EventToken stateToken_{};
  bool subscribed_ = false;
  engine::CancellationTokenSource lifetime_;
  std::optional<engine::Task<void>> lastUserReport_;
  std::optional<engine::Task<void>> lastRequestedReport_;
};

}  // namespace velmora
