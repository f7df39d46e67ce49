/*
 * Copies messages from the engine's debug sink into one list, in the order they arrive; the
 * queries scan that list afresh. The sink is set for exactly the object's lifetime.
 */
#include "support/ConsoleCapture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmora::testing {

ConsoleCapture::ConsoleCapture() {
  const char* echo = std::getenv("VELMORA_TEST_CONSOLE");
  // Just the exact value "1" turns echoing on; unset, "0" or "true" leave it off.
  echo_ = echo && std::string(echo) == "1";
  // The sink captures a bare `this`, so the object must stay in place until the destructor clears
  // the sink.
  engine::Debug::SetSink([this](engine::LogType type, std::string_view text) {
    messages_.push_back({type, std::string(text)});
    // A string_view need not end in a null, hence the explicit length.
    if (echo_) std::fprintf(stderr, "[%s] %.*s\n", engine::LogTypeName(type), static_cast<int>(text.size()), text.data());
  });
}

ConsoleCapture::~ConsoleCapture() { engine::Debug::SetSink(nullptr); }

std::vector<std::string> ConsoleCapture::Errors() const {
  std::vector<std::string> found;
  for (const auto& message : messages_) {
    if (message.type == engine::LogType::Error || message.type == engine::LogType::Assert ||
        message.type == engine::LogType::Exception) {
      found.push_back(message.text);
    }
  }
  return found;
}

std::vector<std::string> ConsoleCapture::Warnings() const {
  std::vector<std::string> found;
  for (const auto& message : messages_) {
    if (message.type == engine::LogType::Warning) found.push_back(message.text);
  }
  return found;
}

int ConsoleCapture::Count(engine::LogType type) const {
  int count = 0;
  for (const auto& message : messages_) count += message.type == type ? 1 : 0;
  return count;
}

bool ConsoleCapture::Contains(std::string_view text) const {
  for (const auto& message : messages_) {
    if (message.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace velmora::testing
