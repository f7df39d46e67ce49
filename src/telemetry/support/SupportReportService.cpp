/*
 * Builds and uploads two kinds of support report, one started by the user and one by a log request
 * in the user state. Both first refresh identity_ through CollectDeviceInfoAsync and read the log
 * through ReadLogTail, then go their own way: a summary with error lines, or a full report sent
 * with an access token. State changes reach EnableFileLoggingOnRequest, which switches file
 * logging and starts the requested report. The flags requestedSendRunning_ and requestedSendDone_,
 * together with requestedUserId_, keep that report from starting twice for one request. Uploads
 * and waits share lifetime_, which OnDestroy cancels.
 */
#include "telemetry/support/SupportReportService.h"

#include <fstream>

#include "app/logging/FileLogService.h"
#include "app/logging/LogRedaction.h"
#include "app/logging/LogSeverity.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Application.h"
#include "engine/core/Crypto.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/web/MultipartForm.h"
#include "engine/web/WebRequest.h"
#include "telemetry/UtcText.h"

namespace velmora {

namespace {

// The summary line's separators.
constexpr std::string_view kDeviceSeparator = " device=";
constexpr std::string_view kTimeSeparator = " time=";
constexpr std::string_view kPlatformSeparator = " platform=";
constexpr std::string_view kUserSeparator = " user=";
// Date-time formats of the summary and of the report body.
constexpr const char* kSummaryTimeFormat = "%Y-%m-%d %H:%M:%S UTC";
constexpr const char* kReportTimeFormat = "%Y-%m-%dT%H:%M:%SZ";
constexpr const char* kReportFileNameFormat = "support-report-%Y%m%d-%H%M%S.txt";

// A record without a time prints "none", so the field keeps its place in the text.
std::string TimeText(const std::optional<std::chrono::system_clock::time_point>& time, const char* format) {
  return time ? utc_text::Format(*time, format) : std::string(SupportReportService::kNoneWord);
}

std::string Marker(LogSeverity severity) { return "[" + SeverityName(severity) + "]"; }

std::vector<std::uint8_t> Utf8Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

void SupportReportService::Construct(std::shared_ptr<ILogService> log, std::shared_ptr<IUserStateService> userState,
                                     std::shared_ptr<IAuthTokenProvider> tokens,
                                     std::shared_ptr<IServerChoice> servers,
                                     std::shared_ptr<engine::IOperatingSystem> operatingSystem) {
  log_ = std::move(log);
  userState_ = std::move(userState);
  tokens_ = std::move(tokens);
  servers_ = std::move(servers);
  operatingSystem_ = std::move(operatingSystem);
}

void SupportReportService::Start() {
  if (!userState_) return;
  // The subscription holds the service weakly, so a handler still queued for the main thread
  // neither keeps it alive nor runs on a destroyed object.
  std::weak_ptr<SupportReportService> weak = engine::SharedFrom(this);
  stateToken_ = userState_->StateChanged().Add([weak](const UserState& state) {
    // The state is captured by value because the handler may run after the event call has
    // returned.
    auto handle = [weak, state] {
      if (auto self = weak.lock(); engine::IsAlive(self)) self->OnStateChanged(state);
    };
    if (engine::MainThreadDispatcher::IsMainThread()) {
      handle();
    } else {
      engine::MainThreadDispatcher::EnqueueOnMainThread(handle);
    }
  });
  subscribed_ = true;
  // The event tells only of later changes; a log request already present in the state is picked up
  // here.
  EnableFileLoggingOnRequest(userState_->GetState());
}

void SupportReportService::OnDestroy() {
  // Unsubscribing comes before the cancel, so no new state change can start a report while the
  // running ones are being stopped.
  if (subscribed_ && userState_) userState_->StateChanged().Remove(stateToken_);
  subscribed_ = false;
  lifetime_.Cancel();
}

void SupportReportService::OnStateChanged(const UserState& state) { EnableFileLoggingOnRequest(state); }

void SupportReportService::ShowPanel() {
  if (engine::IsAlive(panel_)) panel_->SetActive(true);
}

void SupportReportService::HidePanel() {
  if (engine::IsAlive(panel_)) panel_->SetActive(false);
}

std::string SupportReportService::SupportPageUrl() {
  auto configured = engine::text::Trim(engine::PlayerPrefs::GetString(kSupportPageKey));
  return configured.empty() ? std::string(kDefaultSupportPage) : configured;
}

void SupportReportService::OpenSupportPage() {
  if (operatingSystem_) {
    operatingSystem_->OpenUrl(SupportPageUrl());
  } else {
    log_->Warning("No operating system to open the support page with.");
  }
}

void SupportReportService::SendUserReport() {
  ShowPanel();
  const float now = engine::Time::UnscaledSinceStart();
  // lastUserSend_ starts at -60, so a send at time 0 passes (0 + 60 is not below 60). After a send
  // at 100 s, one at 159 s is refused and one at 160 s goes through; a refused request does not
  // move the mark.
  if (now - lastUserSend_ < kUserReportIntervalSeconds) {
    log_->Info("A support report was sent less than a minute ago; this one is not sent.");
    return;
  }
  // Set before the upload, so a report that fails also uses up its minute.
  lastUserSend_ = now;
  lastUserReport_ = UserReportAsync();
  lastUserReport_->Forget();
}

engine::Task<void> SupportReportService::UserReportAsync() {
  // Holds the service across the suspensions below, where the caller keeps no reference of its
  // own.
  auto self = engine::KeepAlive(this);
  co_await CollectDeviceInfoAsync();
  if (!identity_) {
    log_->Warning("No identity for the support report; nothing was sent.");
    co_return;
  }
  std::string summary = BuildSummaryLine(kUserReportSubject, *identity_);
  std::string tail = ReadLogTail(FileLogService::GetLogFilePath(), true);
  std::optional<std::vector<std::uint8_t>> logBytes;
  // With no error or critical lines the summary still goes out, only without a log file.
  if (!engine::text::IsBlank(tail)) logBytes = Utf8Bytes(tail);
  co_await UploadSupportReportAsync(std::move(summary), std::move(logBytes));
}

DeviceInfoRecord SupportReportService::DeviceIdentity() const {
  DeviceInfoRecord record;
  record.Id = engine::SystemInfo::DeviceUniqueIdentifier();
  record.Text2 = std::string(kDeviceWord);
  record.Text3 = std::string(kNoneWord);
  record.Text4 = engine::RuntimePlatformName(engine::Application::Platform());
  record.Time = engine::Time::UtcNow();
  return record;
}

// Fills identity_ from the freshest user state it can get: a refresh that finishes in time, else
// the state at hand, else the device alone. identity_ is replaced only at the end, so a cancelled
// run leaves the earlier value.
engine::Task<void> SupportReportService::CollectDeviceInfoAsync() {
  auto self = engine::KeepAlive(this);
  auto token = lifetime_.Token();
  std::optional<UserState> state;
  if (userState_ && engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable) {
    auto refresh = userState_->RefreshStateAsync();
    const double started = engine::Time::UnscaledSinceStart();
    // Polled once per yield instead of awaited, so the wait can be given up. Started at 100 s, it
    // stops at the first check past 115 s; the refresh itself is not cancelled.
    while (!refresh.IsCompleted()) {
      if (engine::Time::UnscaledSinceStart() - started > kRefreshLimitSeconds) {
        log_->Warning("The user state did not refresh within 15 s; the report uses the state at hand.");
        break;
      }
      co_await engine::Yield();
      // After OnDestroy this ends the whole collection, not just the wait for the refresh.
      token.ThrowIfCancellationRequested();
    }
    if (refresh.IsCompletedSuccessfully()) {
      state = refresh.Result();
    } else {
      // A refresh that failed or is late is not this report's failure.
      refresh.Forget();
    }
  }
  if (!state && userState_) state = userState_->GetState();
  DeviceInfoRecord identity = DeviceIdentity();
  // The account replaces only the id and the kind word; platform and time stay those of
  // DeviceIdentity. BuildSummaryLine later picks its layout by that kind word.
  if (state && state->Account) {
    identity.Id = state->Account->UserId;
    identity.Text2 = std::string(kAccountWord);
  }
  identity_ = std::move(identity);
}

std::string SupportReportService::ReadLogTail(const std::filesystem::path& path, bool errorsOnly) {
  try {
    std::error_code ec;
    // A missing file, or a path that is not a regular file, is a normal case and gives an empty
    // text without a warning.
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    const auto size = std::filesystem::file_size(path, ec);
    // The error code form does not throw by itself; throwing here sends the failure to the warning
    // below.
    if (ec) throw std::filesystem::filesystem_error("cannot read the log's size", path, ec);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path.string());
    bool cut = false;
    std::string text;
    // A file of exactly 524288 bytes is read whole; one byte more and the first byte is left out.
    if (size > kTailBytes) {
      file.seekg(-static_cast<std::streamoff>(kTailBytes), std::ios::end);
      text.resize(kTailBytes);
      file.read(text.data(), static_cast<std::streamsize>(kTailBytes));
      // The file may have shrunk since its size was taken; without this the text would end in zero
      // bytes.
      text.resize(static_cast<std::size_t>(file.gcount()));
      cut = true;
    } else {
      text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // A character cut at the start reads as one replacement character. The
    // lines were redacted when written; a file from an older version is
    // redacted here.
    text = LogRedaction::Redact(engine::text::SanitizeUtf8(text));
    // Filtering follows the redaction, so the kept lines are already redacted ones.
    if (errorsOnly) text = FilterErrorLines(text).value_or(std::string());
    if (engine::text::IsBlank(text)) return {};
    // Added after the filter and the blank check: the filter would drop this line, and a cut log
    // with no matching lines must still count as empty. 524288 / 1024 makes it read 512 KB.
    if (cut) text = "[log cut to its last " + std::to_string(kTailBytes / 1024) + " KB]\n" + text;
    return text;
  } catch (const std::exception& error) {
    engine::Debug::LogWarning(std::string("The log file could not be read for a support report: ") + error.what());
    return {};
  }
}

// Matches the bracketed severity name anywhere in a line. Lines that follow an error without a
// marker of their own, such as a stack trace, are not kept.
std::optional<std::string> SupportReportService::FilterErrorLines(std::string_view text) {
  if (engine::text::IsBlank(text)) return std::nullopt;
  const std::string errorMarker = Marker(LogSeverity::Error);
  const std::string criticalMarker = Marker(LogSeverity::Critical);
  std::string kept;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Lines ended by CR LF lose the CR, so kept lines all end in a single line feed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find(errorMarker) != std::string_view::npos || line.find(criticalMarker) != std::string_view::npos) {
      kept += line;
      kept += '\n';
    }
    // The last line may have no line end; it has been checked by now. A text ending in a line feed
    // gives one empty last line, which matches nothing.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (kept.empty()) return std::nullopt;
  return kept;
}

// A device gives "user-report device=<id> time=<time> platform=<name>"; an account gives
// "user-report platform=<name> time=<time> user=<id>". Both the order and the label of the id
// differ.
std::string SupportReportService::BuildSummaryLine(std::string_view subject, const DeviceInfoRecord& identity) {
  const std::string time = TimeText(identity.Time, kSummaryTimeFormat);
  std::string line(subject);
  if (identity.Text2 != kAccountWord) {
    line += std::string(kDeviceSeparator) + identity.Id + std::string(kTimeSeparator) + time +
            std::string(kPlatformSeparator) + identity.Text4;
  } else {
    line += std::string(kPlatformSeparator) + identity.Text4 + std::string(kTimeSeparator) + time +
            std::string(kUserSeparator) + identity.Id;
  }
  return line;
}

// Reads the log at the moment of the call and unfiltered, unlike the user's report. "Created" is
// the time of building, "Collected" the time the identity was taken.
std::vector<std::uint8_t> SupportReportService::BuildSupportReport(const DeviceInfoRecord& identity) {
  std::string tail = ReadLogTail(FileLogService::GetLogFilePath(), false);
  std::string report;
  report += "Velmora support report\n";
  report += "Created: " + utc_text::Format(engine::Time::UtcNow(), kSummaryTimeFormat) + "\n";
  report += "Id: " + identity.Id + "\n";
  report += "Kind: " + identity.Text2 + "\n";
  report += "Platform: " + identity.Text4 + "\n";
  report += "Collected: " + TimeText(identity.Time, kReportTimeFormat) + "\n";
  report += "\n";
  report += "--- log start ---\n";
  // ReadLogTail returns an empty text for a missing, unreadable or blank log alike, so all three
  // show this line.
  report += engine::text::IsBlank(tail) ? std::string("(the log is empty)") : tail;
  report += "\n";
  report += "--- log end ---\n";
  return Utf8Bytes(report);
}

std::string SupportReportService::BaseUrl() const { return servers_ ? servers_->GetApiBaseUrl() : std::string(); }

engine::Task<void> SupportReportService::UploadSupportReportAsync(std::string summary,
                                                                  std::optional<std::vector<std::uint8_t>> logBytes) {
  auto self = engine::KeepAlive(this);
  engine::MultipartForm form;
  form.AddField(std::string(routes::kSupportSummaryField), std::move(summary));
  // Without log bytes the form holds the summary field alone, not an empty file.
  if (logBytes && !logBytes->empty()) {
    form.AddFile(std::string(routes::kSupportLogField), std::move(*logBytes), std::string(FileLogService::kLogFileName),
                 std::string(kLogContentType));
  }
  engine::WebRequest request = engine::WebRequest::Post(BaseUrl() + std::string(routes::kSupportReportPath),
                                                        form.Build());
  request.SetTimeoutSeconds(kUploadTimeoutSeconds);
  co_await request.SendAsync(lifetime_.Token());
  if (request.Result() != engine::WebRequestResult::Success) {
    log_->Warning("The support report was not sent: " + request.Error());
  }
}

// Returns false for each failure it has logged, and for an empty report; only cancellation leaves
// as an exception.
engine::Task<bool> SupportReportService::UploadWithTokenAsync(std::vector<std::uint8_t> report) {
  auto self = engine::KeepAlive(this);
  if (report.empty()) co_return false;
  std::string token;
  try {
    // Thrown so that a missing token provider takes the same path as a failed token request.
    if (!tokens_) throw std::runtime_error("no session store");
    token = co_await tokens_->GetAccessTokenAsync();
  } catch (const engine::OperationCanceledException&) {
    // Being destroyed is not a token failure, so it is passed on without a warning.
    throw;
  } catch (const std::exception& error) {
    log_->Warning(std::string("No access token for the requested support report: ") + error.what());
    co_return false;
  }
  if (engine::text::IsBlank(token)) {
    log_->Warning("No access token for the requested support report.");
    co_return false;
  }
  engine::MultipartForm form;
  form.AddFile(std::string(routes::kSupportLogField), std::move(report),
               utc_text::Format(engine::Time::UtcNow(), kReportFileNameFormat), std::string(kLogContentType));
  engine::WebRequest request = engine::WebRequest::Post(BaseUrl() + std::string(routes::kRequestedLogPath),
                                                        form.Build());
  request.SetTimeoutSeconds(kUploadTimeoutSeconds);
  request.SetRequestHeader(routes::kAuthorizationHeader, std::string(routes::kBearerPrefix) + token);
  co_await request.SendAsync(lifetime_.Token());
  if (request.Result() == engine::WebRequestResult::Success) co_return true;
  log_->Warning("The requested support report was not sent: " + request.Error());
  co_return false;
}

// Runs at start and on each state change, so repeated calls with the same state must not start
// more reports. File logging follows the request each time, even when no report is started.
void SupportReportService::EnableFileLoggingOnRequest(const UserState& state) {
  const bool wanted =
      state.Account && state.Account->LogRequested && !engine::text::IsBlank(state.Account->UserId);
  FileLogService::RegisterEngineLogHook();
  FileLogService::ConfigureStackTraces();
  FileLogService::SetFileLoggingEnabled(wanted);
  if (!wanted) {
    // Forgetting the served request lets the same user be served again when the backend asks anew.
    requestedSendDone_ = false;
    requestedUserId_.clear();
    return;
  }
  FileLogService::PrepareLogFile();
  // Another user's request counts as new, though it still waits while a report is running.
  if (state.Account->UserId != requestedUserId_) {
    requestedUserId_ = state.Account->UserId;
    requestedSendDone_ = false;
  }
  if (requestedSendRunning_ || requestedSendDone_) return;
  requestedSendRunning_ = true;
  // Marked done at the start, not at the end; the failure paths in SendSupportReportAsync take it
  // back.
  requestedSendDone_ = true;
  log_->Info("The backend asked for this device's log; a support report follows in 15 s.");
  lastRequestedReport_ = SendSupportReportAsync(state.Account->UserId);
  lastRequestedReport_->Forget();
}

// The delay gives file logging time to record something before the tail is read. userId is a copy,
// as the state it came from may be gone by then.
engine::Task<void> SupportReportService::SendSupportReportAsync(std::string userId) {
  auto self = engine::KeepAlive(this);
  co_await engine::DelaySeconds(kRequestedReportDelaySeconds, lifetime_.Token());
  // The state is read again because the request may have been withdrawn, or the user changed,
  // during the delay.
  UserState current = userState_ ? userState_->GetState() : UserState{};
  if (!(current.Account && current.Account->LogRequested && current.Account->UserId == userId)) {
    log_->Info("The log request was withdrawn; no support report was sent.");
    requestedSendRunning_ = false;
    co_return;
  }
  co_await CollectDeviceInfoAsync();
  if (!identity_) {
    log_->Warning("No identity for the requested support report; nothing was sent.");
    requestedSendRunning_ = false;
    // Unlike a withdrawn request, this one is still open, so a later state change may try again.
    requestedSendDone_ = false;
    co_return;
  }
  auto upload = UploadWithTokenAsync(BuildSupportReport(*identity_));
  while (!upload.IsCompleted()) co_await engine::Yield();
  // The order matters: Result is read only once the task is known to have succeeded.
  if (upload.IsCompletedSuccessfully() && upload.Result()) {
    log_->Info("The requested support report was sent.");
    FileLogService::RegisterEngineLogHook();
    FileLogService::ConfigureStackTraces();
    FileLogService::SetFileLoggingEnabled(false);
    if (userState_) {
      try {
        // Fetches the state anew after the send. A failure here is only logged, as the report has
        // already been sent.
        co_await userState_->RefreshStateAsync();
      } catch (const engine::OperationCanceledException&) {
        throw;
      } catch (const std::exception& error) {
        log_->Warning(std::string("The user state did not refresh after the support report: ") + error.what());
      }
    }
    // Cleared after the refresh, so a state change handled during it cannot start a second report.
    requestedSendRunning_ = false;
    co_return;
  }
  upload.Forget();
  // Opens the request again for the next state change; nothing is retried from here.
  requestedSendDone_ = false;
  log_->Warning("The requested support report could not be sent; the next log request tries again.");
  requestedSendRunning_ = false;
}

}  // namespace velmora
