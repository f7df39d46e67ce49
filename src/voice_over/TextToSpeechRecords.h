#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"
#include "voice_over/VoiceOverItem.h"

// The text-to-speech service's request and answer bodies. Members not
// declared here are ignored when reading.
namespace velmora {

struct VoiceSettings {
  double Stability = 0.5;
  double Similarity = 0.75;
  double Style = 0.0;
  bool SpeakerBoost = true;
};
VELMORA_JSON_RECORD(VoiceSettings, (Stability, "stability"), (Similarity, "similarity_boost"), (Style, "style"),
                    (SpeakerBoost, "use_speaker_boost"))

// The body of a generation request.
struct SpeechRequest {
  std::string Language;
  std::string TextKind;
  std::string EntryKey;
  std::string SourceText;
  std::string Text;
  // Null when the caller gave none.
  std::optional<std::string> Voice;
  std::string Model;
  std::string OutputFormat;
  bool Flag = false;
  VoiceSettings Settings;
};
VELMORA_JSON_RECORD(SpeechRequest, (Language, routes::json::tts::kLanguage), (TextKind, routes::json::tts::kTextKind),
                    (EntryKey, routes::json::tts::kEntryKey), (SourceText, routes::json::tts::kSourceText),
                    (Text, routes::json::tts::kText), (Voice, routes::json::tts::kVoice),
                    (Model, routes::json::tts::kModel), (OutputFormat, routes::json::tts::kOutputFormat),
                    (Flag, routes::json::tts::kFlag), (Settings, routes::json::tts::kVoiceSettings))

// The body of a review decision.
struct SaveVoiceOverRequest {
  std::string Language;
  std::string TextKind;
  std::string EntryKey;
  std::string SourceText;
  std::optional<std::string> Note;
};
VELMORA_JSON_RECORD(SaveVoiceOverRequest, (Language, routes::json::tts::kLanguage),
                    (TextKind, routes::json::tts::kTextKind), (EntryKey, routes::json::tts::kEntryKey),
                    (SourceText, routes::json::tts::kSourceText), (Note, routes::json::tts::kNote))

// The service status: six flags, then the default voice and model and the
// engine's name.
struct TtsServiceStatus {
  bool Reachable = false;
  bool Configured = false;
  bool HasVoices = false;
  bool HasModels = false;
  bool QuotaLeft = false;
  // The service can generate now.
  bool CanGenerate = false;
  std::string DefaultVoice;
  std::string DefaultModel;
  std::string Engine;
};
VELMORA_JSON_RECORD(TtsServiceStatus, (Reachable, routes::json::tts::kReachable),
                    (Configured, routes::json::tts::kConfigured), (HasVoices, routes::json::tts::kHasVoices),
                    (HasModels, routes::json::tts::kHasModels), (QuotaLeft, routes::json::tts::kQuotaLeft),
                    (CanGenerate, routes::json::tts::kCanGenerate), (DefaultVoice, routes::json::tts::kDefaultVoice),
                    (DefaultModel, routes::json::tts::kDefaultModel), (Engine, routes::json::tts::kEngine))

// The stored review state of one item; the members the tool reads.
struct VoiceOverRecord {
  std::string Key;
  std::string Status;
  std::string SpokenText;
  std::string AudioAddress;
  std::string VoiceId;
  std::string ModelId;
  std::string Extra;
};
VELMORA_JSON_RECORD(VoiceOverRecord, (Key, routes::json::tts::kKey), (Status, routes::json::tts::kStatus),
                    (SpokenText, routes::json::tts::kSpokenText), (AudioAddress, routes::json::tts::kAudioUrl),
                    (VoiceId, routes::json::tts::kVoiceId), (ModelId, routes::json::tts::kModelId),
                    (Extra, routes::json::tts::kExtra))

// The item takes the record's review state: its status unless that is
// blank, and its spoken text, audio address, voice, model and extra text.
inline void ApplyReviewRecord(VoiceOverItem& item, const VoiceOverRecord& record) {
  if (record.Status.find_first_not_of(" \t\r\n") != std::string::npos) item.Status = record.Status;
  item.SpokenText = record.SpokenText;
  item.AudioAddress = record.AudioAddress;
  item.VoiceId = record.VoiceId;
  item.ModelId = record.ModelId;
  item.Extra = record.Extra;
}

struct VoiceOverRecordList {
  int Count = 0;
  std::vector<VoiceOverRecord> Records;
};
VELMORA_JSON_RECORD(VoiceOverRecordList, (Count, routes::json::tts::kCount), (Records, routes::json::tts::kRecords))

// The answer of a generation or a review decision.
struct VoiceOverRecordResponse {
  std::optional<VoiceOverRecord> Record;
};
VELMORA_JSON_RECORD(VoiceOverRecordResponse, (Record, routes::json::tts::kRecord))

}  // namespace velmora
