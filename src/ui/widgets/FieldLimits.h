#pragma once

#include <cstddef>
#include <string_view>

#include "engine/core/Text.h"

namespace velmora {

// The most characters (UTF-16 units, as text fields count them) each kind of
// text field takes. The layouts give their fields these limits (max-length,
// checked against this list by FieldLimitsTest), and the checks behind the
// fields refuse longer text, so nothing typed or pasted reaches a check, a
// request or a log at a length no such value has.
struct FieldLimits {
  // The longest address a mail system delivers to.
  static constexpr int kEmail = 254;
  static constexpr int kPassword = 128;
  // A person's name on the account and the profile.
  static constexpr int kPersonName = 80;
  // The code sent by e-mail: its four digits (the field keeps digits only).
  static constexpr int kVerificationCode = 4;
  // The search fields (home, catalogue, lists, viewer, search screen).
  static constexpr int kSearch = 100;
  // A typed quiz answer: one structure's name.
  static constexpr int kQuizAnswer = 100;
  // A lesson note.
  static constexpr int kNote = 2000;
  // The voice-over tool: the text to speak and the voice and model names.
  static constexpr int kSpeechText = 4000;
  static constexpr int kVoiceName = 64;

  // Whether the text is within the limit. Text longer than three bytes per
  // allowed character is refused without reading it.
  static bool Fits(std::string_view text, int limit) {
    const auto allowed = static_cast<std::size_t>(limit);
    if (text.size() <= allowed) return true;
    if (text.size() > 3 * allowed) return false;
    return engine::text::Utf16Length(text) <= allowed;
  }
};

}  // namespace velmora
