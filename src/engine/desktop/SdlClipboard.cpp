#include "engine/desktop/SdlClipboard.h"

#include "engine/desktop/SdlLibrary.h"

namespace engine {

namespace {

// SDL hands out copies the caller frees; an empty text when there is none.
std::string Taken(char* text) {
  std::string out = text ? text : "";
  if (text) Sdl().free(text);
  return out;
}

}  // namespace

void SdlClipboard::SetText(const std::string& text) { Sdl().SetClipboardText(text.c_str()); }

std::optional<std::string> SdlClipboard::GetText() { return Taken(Sdl().GetClipboardText()); }

void SdlClipboard::SetPrimarySelection(const std::string& text) {
  if (Sdl().SetPrimarySelectionText) Sdl().SetPrimarySelectionText(text.c_str());
}

std::optional<std::string> SdlClipboard::GetPrimarySelection() {
  if (!Sdl().GetPrimarySelectionText) return std::nullopt;
  return Taken(Sdl().GetPrimarySelectionText());
}

}  // namespace engine
