#pragma once

#include <optional>
#include <string>

namespace engine {

// The desktop's clipboard and its primary selection (on X11 the text last
// selected anywhere, pasted with the middle button). The desktop window
// implements it; calls come from the main thread.
class IClipboardBackend {
 public:
  virtual ~IClipboardBackend() = default;
  virtual void SetText(const std::string& text) = 0;
  // Null when the desktop could not be asked; empty when it holds no text.
  virtual std::optional<std::string> GetText() = 0;
  virtual void SetPrimarySelection(const std::string& text) = 0;
  // Null when the desktop has no primary selection or could not be asked.
  virtual std::optional<std::string> GetPrimarySelection() = 0;
};

}  // namespace engine
