#pragma once

#include <string_view>

namespace velmora {

// The voice-over tool's string table
// (assets/localization/dictionaries/VoiceOver/<code>.json).
struct VoiceOverTexts {
  static constexpr std::string_view kTable = "VoiceOver";
};

}  // namespace velmora
