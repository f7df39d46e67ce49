#pragma once

#include <string>
#include <string_view>

#include "backend/BackendRoutes.h"

namespace velmora {

// The four review statuses of a voice-over item, as the backend writes them.
struct VoiceOverStatus {
  static constexpr std::string_view Missing = routes::json::tts::kMissing;
  static constexpr std::string_view Pending = routes::json::tts::kPending;
  static constexpr std::string_view Rejected = routes::json::tts::kRejected;
  static constexpr std::string_view Approved = routes::json::tts::kApproved;

  // Sort key: Missing 0, Pending 1, Rejected 2, Approved 3, anything else 4
  // (exact comparisons).
  static int Rank(std::string_view status) {
    if (status == Missing) return 0;
    if (status == Pending) return 1;
    if (status == Rejected) return 2;
    if (status == Approved) return 3;
    return 4;
  }
};

// One text to be voiced: a structure record's name or further text in one
// language, with the review state the backend keeps for it.
struct VoiceOverItem {
  // EntryKey, separator, TextKind, separator, Language; names the item on the backend.
  std::string Key;
  // The structure record's id.
  std::string EntryKey;
  std::string Language;
  // Which of the record's two texts is voiced.
  std::string TextKind;
  // Comma-separated lists copied from the structure record.
  std::string Tags;
  std::string Groups;
  std::string Title;
  std::string SourceText;
  std::string Status = std::string(VoiceOverStatus::Missing);
  // From the review record: the text last generated, where its audio lies,
  // the voice and model used, and one further text kept as it is.
  std::string SpokenText;
  std::string AudioAddress;
  std::string VoiceId;
  std::string ModelId;
  std::string Extra;
};

}  // namespace velmora
