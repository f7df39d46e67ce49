#pragma once

#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "voice_over/TextToSpeechRecords.h"
#include "voice_over/VoiceOverItem.h"

namespace velmora {

// The voice-over work items of one language, merged with the backend's
// review records and sorted (status, then title, then text kind).
class IVoiceOverKeyCatalog {
 public:
  virtual ~IVoiceOverKeyCatalog() = default;
  virtual engine::Task<std::vector<VoiceOverItem>> BuildItemsAsync(std::string language,
                                                                   std::vector<VoiceOverRecord> records,
                                                                   engine::CancellationToken token) = 0;
};

}  // namespace velmora
