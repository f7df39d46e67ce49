#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The system clipboard's text. Without a window the text stays in the
// process; the desktop front end forwards it to the desktop's clipboard.
class Clipboard {
 public:
  static void SetText(std::string_view text);
  static std::string GetText();
  // Where SetText also sends the text (null: the process only).
  static void SetSink(std::function<void(const std::string&)> sink);
};

}  // namespace engine
