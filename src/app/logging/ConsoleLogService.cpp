#include "app/logging/ConsoleLogService.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Text.h"

namespace velmora {

void ConsoleLogService::Write(std::string_view message, std::string_view levelWord, const LogCaller&) noexcept {
  try {
    std::string text(kPrefix);
    text += levelWord;
    text += ": ";
    text += message;
    // Only the first words of warning and critical choose their stream; the
    // aliases, like every other word, are plain messages here.
    std::string word = levelWord.empty() ? std::string(LevelWords::Info) : engine::text::ToUpper(levelWord);
    if (word == LevelWords::Warning) {
      engine::Debug::LogWarning(text);
    } else if (word == LevelWords::Error || word == LevelWords::Critical) {
      engine::Debug::LogError(text);
    } else {
      engine::Debug::Log(text);
    }
  } catch (...) {
  }
}

}  // namespace velmora
