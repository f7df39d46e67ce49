#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/IClipboardBackend.h"

namespace engine {

// The system clipboard's text and the primary selection. Without a window
// both stay in the process; with one, the desktop front end's backend reads
// and writes the desktop's own (what other programs copied or selected),
// and the process's copy answers only when the desktop cannot.
class Clipboard {
 public:
  static void SetText(std::string_view text);
  static std::string GetText();
  static void SetPrimarySelection(std::string_view text);
  static std::string GetPrimarySelection();
  // The desktop's clipboard (null: the process only).
  static void SetBackend(std::shared_ptr<IClipboardBackend> backend);
};

}  // namespace engine
