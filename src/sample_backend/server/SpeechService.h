#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "sample_backend/routes/RouteMessages.h"
#include "sample_backend/routes/AccountService.h"

namespace velmora::sample_backend {

// A run of the speech engine is ended after `seconds` (504); a language
// keeps at most `maxRecords` review records (a new key beyond: 507).
struct SpeechLimits {
  int seconds = 60;
  int maxRecords = 20'000;
};

// Text to speech for the voice-over tool: the service status, the review
// records of a language, speech made by espeak-ng in the voice and language
// asked and encoded as MP3, the review decisions, the audio files and a
// language's whole record file. Every route needs a signed-in staff account
// (401 without a valid token, 403 for an account without the role). A
// language's records are kept in memory and on disk as
// <folder>/records-<language>.json and the changes since, one record a line,
// in records-<language>.jsonl (folded into the first file now and then), so
// a change writes one line; audio lives in <folder>/audio.
class SpeechService {
 public:
  // The paths and names are those of routes::kTts* and routes::json::tts.
  static constexpr std::string_view kDefaultModel = "espeak-ng";
  // The longest text spoken, and source text kept in a record, in bytes
  // (413 beyond).
  static constexpr std::size_t kMaxTextLength = 4000;

  using Limits = SpeechLimits;

  // `clock` times the engine's runs (a steady clock by default).
  SpeechService(std::filesystem::path folder, std::string program, AccountService& accounts, OperatorLog log,
                Limits limits = {}, MillisecondsClock clock = {});

  std::optional<RouteResponse> Route(const RouteRequest& request);
  // Whether the request runs the speech engine (the server gives those
  // threads of their own, few).
  static bool RunsTheEngine(const RouteRequest& request);

  // WAV bytes of espeak-ng speaking `text` in `voice`; none when the program
  // fails or runs longer than the limit (then `timedOut`). The voice is a
  // checked name; the text goes in a file, never on a command line.
  std::optional<std::string> Speak(std::string_view voice, std::string_view text, bool* timedOut = nullptr) const;

 private:
  RouteResponse Status();
  RouteResponse Records(const RouteRequest& request);
  RouteResponse Item(const RouteRequest& request);
  RouteResponse Audio(const RouteRequest& request);
  RouteResponse LanguageFile(const RouteRequest& request);

  // A language's records, loaded at its first use.
  engine::json::OrderedJson& RecordsOf(const std::string& language);
  // Stores the record's change: one line, or the whole file when the lines
  // outgrow the records. False, with the reason, when it cannot.
  bool Store(const std::string& language, const engine::json::OrderedJson& record, std::string& error);

  std::filesystem::path folder_;
  std::string program_;
  AccountService& accounts_;
  OperatorLog log_;
  Limits limits_;
  MillisecondsClock clock_;
  std::mutex mutex_;
  std::map<std::string, engine::json::OrderedJson> records_;
  std::map<std::string, std::size_t> journalLines_;
};

}  // namespace velmora::sample_backend
