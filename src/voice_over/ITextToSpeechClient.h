#pragma once

#include <memory>
#include <string>

#include "backend/ApiResult.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "voice_over/TextToSpeechRecords.h"
#include "voice_over/VoiceOverItem.h"

namespace engine {
class AudioClip;
}

namespace velmora {

// The backend's text-to-speech service as the voice-over tool uses it. The
// JSON operations report every failure as a failed result; only the two
// file operations observe the cancellation.
class ITextToSpeechClient {
 public:
  virtual ~ITextToSpeechClient() = default;

  virtual engine::Task<ApiResult<TtsServiceStatus>> GetStatusAsync(engine::CancellationToken token) = 0;
  // The language's review records; a blank filter asks for all.
  virtual engine::Task<ApiResult<VoiceOverRecordList>> ListRecordsAsync(std::string language, std::string filter,
                                                                        engine::CancellationToken token) = 0;
  virtual engine::Task<ApiResult<VoiceOverRecordResponse>> ApproveAsync(VoiceOverItem item,
                                                                        std::optional<std::string> note,
                                                                        engine::CancellationToken token) = 0;
  virtual engine::Task<ApiResult<VoiceOverRecordResponse>> RejectAsync(VoiceOverItem item,
                                                                       std::optional<std::string> note,
                                                                       engine::CancellationToken token) = 0;
  virtual engine::Task<ApiResult<VoiceOverRecordResponse>> ResetReviewAsync(VoiceOverItem item,
                                                                            std::optional<std::string> note,
                                                                            engine::CancellationToken token) = 0;
  virtual engine::Task<ApiResult<VoiceOverRecordResponse>> GenerateSpeechAsync(VoiceOverItem item, std::string text,
                                                                               std::string voice, std::string model,
                                                                               engine::CancellationToken token) = 0;
  // The decoded clip at an audio address; null when it cannot be had (a
  // warning is logged). Throws OperationCanceledException when cancelled.
  virtual engine::Task<std::shared_ptr<engine::AudioClip>> FetchAudioClipAsync(std::string address,
                                                                               engine::CancellationToken token) = 0;
  // Saves the language's voice-over file in the data folder; the value is
  // the saved file's full path.
  virtual engine::Task<ApiResult<std::string>> DownloadLanguageFileAsync(std::string language,
                                                                         engine::CancellationToken token) = 0;
};

}  // namespace velmora
