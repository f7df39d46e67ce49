#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Container.h"
#include "voice_over/ITextToSpeechClient.h"

namespace engine {
class WebRequest;
}

namespace velmora {

class IApiHttpClient;
class IAuthTokenProvider;
class IServerChoice;
class ILogService;

// The voice-over tool's road to the backend's text-to-speech service. The
// JSON operations go through the shared request layer (time-out, retries,
// error notices); the audio clip and the language file are web requests of
// their own. The access token goes only to the backend's own origin, and
// only over https (or to a loopback backend): an audio address on another
// host is fetched without it.
class TextToSpeechClient final : public ITextToSpeechClient {
 public:
  static constexpr std::string_view kDefaultModelId = "espeak-ng";
  static constexpr std::string_view kOutputFormat = "mp3_44100_128";
  static constexpr std::string_view kAbsolutePrefix = "http";
  static constexpr std::string_view kFilterSeparator = "?filter=";
  static constexpr std::string_view kLanguageFolder = "voice_over";
  static constexpr std::string_view kLanguageFilePrefix = "voiceover_";
  static constexpr std::string_view kEmptyBodyError = "The language file is empty";
  static constexpr int kLanguageFileTimeoutSeconds = 120;

  using Deps = engine::Inject<IApiHttpClient, IAuthTokenProvider, IServerChoice, ILogService>;
  TextToSpeechClient(std::shared_ptr<IApiHttpClient> http, std::shared_ptr<IAuthTokenProvider> tokens,
                     std::shared_ptr<IServerChoice> urls, std::shared_ptr<ILogService> log);

  engine::Task<ApiResult<TtsServiceStatus>> GetStatusAsync(engine::CancellationToken token) override;
  engine::Task<ApiResult<VoiceOverRecordList>> ListRecordsAsync(std::string language, std::string filter,
                                                                engine::CancellationToken token) override;
  engine::Task<ApiResult<VoiceOverRecordResponse>> ApproveAsync(VoiceOverItem item, std::optional<std::string> note,
                                                                engine::CancellationToken token) override;
  engine::Task<ApiResult<VoiceOverRecordResponse>> RejectAsync(VoiceOverItem item, std::optional<std::string> note,
                                                               engine::CancellationToken token) override;
  engine::Task<ApiResult<VoiceOverRecordResponse>> ResetReviewAsync(VoiceOverItem item,
                                                                    std::optional<std::string> note,
                                                                    engine::CancellationToken token) override;
  engine::Task<ApiResult<VoiceOverRecordResponse>> GenerateSpeechAsync(VoiceOverItem item, std::string text,
                                                                       std::string voice, std::string model,
                                                                       engine::CancellationToken token) override;
  engine::Task<std::shared_ptr<engine::AudioClip>> FetchAudioClipAsync(std::string address,
                                                                       engine::CancellationToken token) override;
  engine::Task<ApiResult<std::string>> DownloadLanguageFileAsync(std::string language,
                                                                 engine::CancellationToken token) override;

  // RFC 3986 data-string escaping (unreserved characters kept).
  static std::string EscapePathSegment(std::string_view text);
  // English for "en" in any letter case, Russian for everything else.
  static std::string NormalizeVoiceLanguage(std::string_view code);
  // The address an audio address is requested at: absolute ones as they
  // are, relative ones below the backend.
  std::string AudioRequestUrl(std::string_view address) const;
  // Whether the access token may go with a request to `url`.
  bool MayCarryToken(std::string_view url) const;

 private:
  engine::Task<std::string> TokenAsync();
  engine::Task<ApiResult<VoiceOverRecordResponse>> SaveAsync(VoiceOverItem item, std::string_view action,
                                                             std::optional<std::string> note);
  void Authorize(engine::WebRequest& request, const std::string& token) const;

  std::shared_ptr<IApiHttpClient> http_;
  std::shared_ptr<IAuthTokenProvider> tokens_;
  std::shared_ptr<IServerChoice> urls_;
  std::shared_ptr<ILogService> log_;
};

}  // namespace velmora
