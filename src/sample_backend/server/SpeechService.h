#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "sample_backend/routes/RouteMessages.h"
#include "sample_backend/routes/AccountService.h"

namespace velmora::sample_backend {

// Text to speech for the voice-over tool: the service status, the review
// records of a language, speech made by espeak-ng in the voice and language
// asked and encoded as MP3, the review decisions, the audio files and a
// language's whole record file. Every route needs a signed-in staff account
// (401 without a valid token, 403 for an account without the role). Records
// live in <folder>/records-<language>.json, audio in <folder>/audio.
class SpeechService {
 public:
  // The paths and names are those of routes::kTts* and routes::json::tts.
  static constexpr std::string_view kDefaultModel = "espeak-ng";
  static constexpr std::size_t kMaxTextLength = 4000;

  SpeechService(std::filesystem::path folder, std::string program, AccountService& accounts, OperatorLog log);

  std::optional<RouteResponse> Route(const RouteRequest& request);

  // WAV bytes of espeak-ng speaking `text` in `voice`; none when the program
  // fails. The voice is a checked name; the text goes in a file, never on a
  // command line.
  std::optional<std::string> Speak(std::string_view voice, std::string_view text) const;

 private:
  RouteResponse Status();
  RouteResponse Records(const RouteRequest& request);
  RouteResponse Item(const RouteRequest& request);
  RouteResponse Audio(const RouteRequest& request);
  RouteResponse LanguageFile(const RouteRequest& request);

  std::filesystem::path folder_;
  std::string program_;
  AccountService& accounts_;
  OperatorLog log_;
  std::mutex mutex_;
};

}  // namespace velmora::sample_backend
