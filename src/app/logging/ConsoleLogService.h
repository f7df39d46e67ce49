#pragma once

#include <string_view>

#include "app/logging/ILogService.h"

namespace velmora {

// The stand-alone viewer's logger: one console line per call, with the level
// word as it was passed and no caller data; nothing goes to a file.
class ConsoleLogService : public ILogService {
 public:
  static constexpr std::string_view kPrefix = "[viewer] ";

  void Write(std::string_view message, std::string_view levelWord, const LogCaller& caller) noexcept override;
};

}  // namespace velmora
