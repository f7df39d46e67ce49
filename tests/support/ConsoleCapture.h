#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"

namespace velmora::testing {

// Takes over the engine console while it lives: messages are recorded
// instead of printed (set VELMORA_TEST_CONSOLE=1 to print them too).
class ConsoleCapture {
 public:
  struct Message {
    engine::LogType type;
    std::string text;
  };

  ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  ~ConsoleCapture();

  const std::vector<Message>& Messages() const { return messages_; }
  // Errors, assertions and exceptions.
  std::vector<std::string> Errors() const;
  std::vector<std::string> Warnings() const;
  int Count(engine::LogType type) const;
  bool Contains(std::string_view text) const;
  void Clear() { messages_.clear(); }

 private:
  std::vector<Message> messages_;
  bool echo_;
};

}  // namespace velmora::testing
