/*
 * Talks to the backend's text-to-speech service over two paths. Status, record, review and
 * generation calls build a route, fetch an access token and hand both to the shared HTTP client,
 * which returns the typed result. The audio clip and the language file use web requests built
 * here, where Authorize decides whether the token goes along and cancellation is checked once the
 * send has finished. Each operation asks for the token afresh, and an empty token means an
 * anonymous request.
 */
#include "voice_over/TextToSpeechClient.h"

#include <chrono>
#include <ctime>

#include "app/logging/ILogService.h"
#include "backend/IApiHttpClient.h"
#include "backend/IAuthTokenProvider.h"
#include "backend/IServerChoice.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"
#include "engine/scene/AudioDownloadHandler.h"
#include "engine/web/Url.h"
#include "engine/web/WebRequest.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

namespace {

// "scheme://authority" of an absolute address, lower-cased; empty when the
// address has none or carries user information.
struct Origin {
  std::string scheme;
  std::string authority;
};

// The port stays part of the authority, so the same host on ports 8080 and 8443 counts as two
// origins, and so does a default port written out against one left out. Lower-casing both parts
// lets callers compare them with plain string equality.
std::optional<Origin> OriginOf(std::string_view url) {
  auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
  auto rest = url.substr(schemeEnd + 3);
  // With no path, query or fragment this is npos, and substr then takes the whole rest as the
  // authority.
  auto end = rest.find_first_of("/?#");
  auto authority = rest.substr(0, end);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  if (engine::url::HostOf(url).empty()) return std::nullopt;
  return Origin{engine::text::ToLower(url.substr(0, schemeEnd)), engine::text::ToLower(authority)};
}

// The stamp is eight digits, an underscore and six digits: 15 characters and the terminator, well
// within the 32 of the buffer. Being UTC with the largest unit first, stamps sort by name in order
// of time.
std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &utc);
  return text;
}

void ThrowIfCancelled(const engine::CancellationToken& token) {
  if (token.IsCancellationRequested()) throw engine::OperationCanceledException();
}

}  // namespace

TextToSpeechClient::TextToSpeechClient(std::shared_ptr<IApiHttpClient> http, std::shared_ptr<IAuthTokenProvider> tokens,
                                       std::shared_ptr<IServerChoice> urls, std::shared_ptr<ILogService> log)
    : http_(std::move(http)), tokens_(std::move(tokens)), urls_(std::move(urls)), log_(std::move(log)) {}

std::string TextToSpeechClient::EscapePathSegment(std::string_view text) { return engine::url::EscapeDataString(text); }

std::string TextToSpeechClient::NormalizeVoiceLanguage(std::string_view code) {
  return std::string(engine::text::EqualsIgnoreCase(code, LocalizationNames::English) ? LocalizationNames::English
                                                                                      : LocalizationNames::Russian);
}

// Returns an empty string when there is no provider or the provider fails, so callers go on
// without a token instead of failing.
engine::Task<std::string> TextToSpeechClient::TokenAsync() {
  if (!tokens_) co_return std::string();
  std::string token;
  try {
    token = co_await tokens_->GetAccessTokenAsync();
  } catch (const engine::OperationCanceledException&) {
    // This handler has to stay ahead of the std::exception one, which could otherwise take a
    // cancellation for a missing token and let the request go out.
    throw;
  } catch (const std::exception& error) {
    // Without a session the request goes anonymously; the backend answers it.
    if (log_) log_->Warning(std::string("Text to speech: no access token: ") + error.what());
  }
  co_return token;
}

engine::Task<ApiResult<TtsServiceStatus>> TextToSpeechClient::GetStatusAsync(engine::CancellationToken) {
  auto token = co_await TokenAsync();
  co_return co_await http_->SendJsonAsync<TtsServiceStatus>(urls_->BuildUrl(routes::kTtsStatusPath), "GET",
                                                            std::nullopt, token);
}

engine::Task<ApiResult<VoiceOverRecordList>> TextToSpeechClient::ListRecordsAsync(std::string language,
                                                                                  std::string filter,
                                                                                  engine::CancellationToken) {
  auto token = co_await TokenAsync();
  std::string path = std::string(routes::kTtsRecordsPath) + engine::url::EscapeUrl(language);
  // The separator opens the query string, so a blank filter leaves the path without one. Language
  // "en" with filter "pending" ends the path in "en?filter=pending".
  if (!engine::text::IsBlank(filter)) path += std::string(kFilterSeparator) + engine::url::EscapeUrl(filter);
  co_return co_await http_->SendJsonAsync<VoiceOverRecordList>(urls_->BuildUrl(path), "GET", std::nullopt, token);
}

engine::Task<ApiResult<VoiceOverRecordResponse>> TextToSpeechClient::ApproveAsync(VoiceOverItem item,
                                                                                  std::optional<std::string> note,
                                                                                  engine::CancellationToken) {
  // The three review decisions differ only in the action at the end of the route. The arguments
  // are moved into SaveAsync's by-value parameters, so they live as long as its task.
  return SaveAsync(std::move(item), routes::kTtsApproveAction, std::move(note));
}

engine::Task<ApiResult<VoiceOverRecordResponse>> TextToSpeechClient::RejectAsync(VoiceOverItem item,
                                                                                 std::optional<std::string> note,
                                                                                 engine::CancellationToken) {
  return SaveAsync(std::move(item), routes::kTtsRejectAction, std::move(note));
}

engine::Task<ApiResult<VoiceOverRecordResponse>> TextToSpeechClient::ResetReviewAsync(VoiceOverItem item,
                                                                                      std::optional<std::string> note,
                                                                                      engine::CancellationToken) {
  return SaveAsync(std::move(item), routes::kTtsResetAction, std::move(note));
}

// The action is a view that is read only after the token has been awaited, so its characters must
// outlive the task; the callers here pass route constants.
engine::Task<ApiResult<VoiceOverRecordResponse>> TextToSpeechClient::SaveAsync(VoiceOverItem item,
                                                                               std::string_view action,
                                                                               std::optional<std::string> note) {
  auto token = co_await TokenAsync();
  SaveVoiceOverRequest body{item.Language, item.TextKind, item.EntryKey, item.SourceText, std::move(note)};
  // The key is escaped as one segment, so a slash inside it cannot split the route.
  std::string path = std::string(routes::kTtsItemPath) + EscapePathSegment(item.Key) + "/" + std::string(action);
  co_return co_await http_->SendJsonAsync<VoiceOverRecordResponse>(urls_->BuildUrl(path), "POST", body, token);
}

engine::Task<ApiResult<VoiceOverRecordResponse>> TextToSpeechClient::GenerateSpeechAsync(
    VoiceOverItem item, std::string text, std::string voice, std::string model, engine::CancellationToken) {
  auto token = co_await TokenAsync();
  // Flag and Settings are not set here and go out with their defaults from SpeechRequest.
  // SourceText is the item's own text, while Text is what the caller wants spoken; the two may
  // differ.
  SpeechRequest body;
  body.Language = item.Language;
  body.TextKind = item.TextKind;
  body.EntryKey = item.EntryKey;
  body.SourceText = item.SourceText;
  body.Text = std::move(text);
  // A voice of spaces only stays null in the body, whereas a blank model is replaced by
  // kDefaultModelId below.
  if (auto trimmed = engine::text::Trim(voice); !trimmed.empty()) body.Voice = std::move(trimmed);
  auto trimmedModel = engine::text::Trim(model);
  body.Model = trimmedModel.empty() ? std::string(kDefaultModelId) : std::move(trimmedModel);
  body.OutputFormat = std::string(kOutputFormat);
  std::string path = std::string(routes::kTtsItemPath) + EscapePathSegment(item.Key) +
                     std::string(routes::kTtsGenerateSuffix);
  co_return co_await http_->SendJsonAsync<VoiceOverRecordResponse>(urls_->BuildUrl(path), "POST", body, token);
}

std::string TextToSpeechClient::AudioRequestUrl(std::string_view address) const {
  // The prefix "http" matches https addresses as well, in any letter case. A relative
  // "clips/a.mp3" gets a leading slash before it is joined to the backend's address.
  if (engine::text::StartsWith(address, kAbsolutePrefix, engine::text::StringComparison::OrdinalIgnoreCase)) {
    return std::string(address);
  }
  std::string path = address.starts_with('/') ? std::string(address) : "/" + std::string(address);
  return urls_->BuildUrl(path);
}

bool TextToSpeechClient::MayCarryToken(std::string_view url) const {
  auto target = OriginOf(url);
  // Building the empty path gives the backend's own address to compare with. If either origin
  // cannot be read, the answer is no.
  auto backend = OriginOf(urls_->BuildUrl(""));
  if (!target || !backend) return false;
  if (target->scheme != backend->scheme || target->authority != backend->authority) return false;
  // Plain http is accepted only for loopback, where the token does not leave the machine.
  return target->scheme == "https" || (target->scheme == "http" && engine::url::IsLoopbackAddress(url));
}

void TextToSpeechClient::Authorize(engine::WebRequest& request, const std::string& token) const {
  // The check uses the address held by the request itself. When it fails, the request still goes
  // out, only without the header.
  if (!token.empty() && MayCarryToken(request.Url())) request.SetRequestHeader("Authorization", "Bearer " + token);
}

engine::Task<std::shared_ptr<engine::AudioClip>> TextToSpeechClient::FetchAudioClipAsync(
    std::string address, engine::CancellationToken cancellation) {
  // A blank address ends here with null, before a token is asked for and without a warning.
  if (engine::text::IsBlank(address)) co_return nullptr;
  auto token = co_await TokenAsync();
  auto request = engine::AudioDownloadHandler::GetAudioClip(AudioRequestUrl(address), engine::AudioType::Mpeg);
  Authorize(request, token);
  co_await request.SendAsync(cancellation);
  // Checked before the result is looked at, so a cancelled request throws instead of being logged
  // as a failed fetch.
  ThrowIfCancelled(cancellation);
  if (request.Result() == engine::WebRequestResult::Success) {
    // A successful answer that yields no clip falls through to the same warning and null as a
    // failed request.
    if (auto clip = engine::AudioDownloadHandler::GetContent(request)) co_return clip;
  }
  if (log_) {
    log_->Warning("Text to speech: the audio at " + address + " could not be fetched (" +
                  std::to_string(request.ResponseCode()) + "): " + request.Error());
  }
  co_return nullptr;
}

engine::Task<ApiResult<std::string>> TextToSpeechClient::DownloadLanguageFileAsync(
    std::string language, engine::CancellationToken cancellation) {
  auto token = co_await TokenAsync();
  // The normalised code serves both the route and the file name, so the saved name matches the
  // language that was requested.
  auto code = NormalizeVoiceLanguage(language);
  auto request = engine::WebRequest::Get(
      urls_->BuildUrl(std::string(routes::kTtsLanguageFilePath) + engine::url::EscapeUrl(code)));
  request.SetTimeoutSeconds(kLanguageFileTimeoutSeconds);
  Authorize(request, token);
  co_await request.SendAsync(cancellation);
  ThrowIfCancelled(cancellation);
  const auto status = static_cast<std::int64_t>(request.ResponseCode());
  if (request.Result() != engine::WebRequestResult::Success) {
    std::string error = request.Error();
    if (auto body = request.Text(); !engine::text::IsBlank(body)) error += " | " + body;
    if (log_) log_->Warning("Text to speech: the language file failed (" + std::to_string(status) + "): " + error);
    // A protocol error means the server answered with an error status; the other failures are
    // reported as network errors. The text is moved into the result only after it has been logged.
    auto kind = request.Result() == engine::WebRequestResult::ProtocolError ? ApiErrorKind::Http : ApiErrorKind::Network;
    co_return ApiResult<std::string>::Failure(std::move(error), status, kind);
  }
  auto body = request.Text();
  // A successful answer without content counts as a failure, so no empty file is written.
  if (body.empty()) {
    co_return ApiResult<std::string>::Failure(std::string(kEmptyBodyError), status, ApiErrorKind::Exception);
  }
  auto file = engine::Application::PersistentDataPath() / std::string(kLanguageFolder) /
              (std::string(kLanguageFilePrefix) + code + "_" + UtcStamp() + ".json");
  std::string error;
  if (!engine::files::WriteAtomically(file, body, &error)) {
    // A failed save leaves as an exception, not as a failed ApiResult, so callers have to handle
    // both.
    throw std::runtime_error("The language file could not be saved: " + error);
  }
  co_return ApiResult<std::string>::Success(file.string(), status);
}

}  // namespace velmora
