/*
 * The clipboard text and the primary selection each have a slot in one process-wide state, and the
 * public calls pass a slot together with the matching backend method to Put or Take. Writing fills
 * the slot and then tells the backend; reading asks the backend first and falls back on the slot.
 */
#include "engine/core/Clipboard.h"

#include <mutex>

namespace engine {
namespace {

struct State {
  std::mutex lock;
  std::string text;
  std::string primary;
  std::shared_ptr<IClipboardBackend> backend;
};

State& Shared() {
  static State state;
  return state;
}

// Stores the text in the process and tells the desktop.
void Put(std::string State::*slot, void (IClipboardBackend::*tell)(const std::string&), std::string_view text) {
  auto& state = Shared();
  std::shared_ptr<IClipboardBackend> backend;
  {
    std::lock_guard guard(state.lock);
    state.*slot = std::string(text);
    // The pointer is copied under the lock and used after its release, so a backend may call
    // Clipboard again without deadlock and stays alive if it is replaced meanwhile.
    backend = state.backend;
  }
  if (backend) ((*backend).*tell)(std::string(text));
}

// The desktop's text, or the process's where the desktop cannot answer.
std::string Take(std::string State::*slot, std::optional<std::string> (IClipboardBackend::*ask)()) {
  auto& state = Shared();
  std::shared_ptr<IClipboardBackend> backend;
  std::string stored;
  {
    std::lock_guard guard(state.lock);
    stored = state.*slot;
    backend = state.backend;
  }
  if (backend) {
    // An empty text still counts as the backend's answer; only nullopt leads to the stored copy.
    if (auto text = ((*backend).*ask)()) return *text;
  }
  return stored;
}

}  // namespace

void Clipboard::SetText(std::string_view text) { Put(&State::text, &IClipboardBackend::SetText, text); }

std::string Clipboard::GetText() { return Take(&State::text, &IClipboardBackend::GetText); }

void Clipboard::SetPrimarySelection(std::string_view text) {
  Put(&State::primary, &IClipboardBackend::SetPrimarySelection, text);
}

std::string Clipboard::GetPrimarySelection() { return Take(&State::primary, &IClipboardBackend::GetPrimarySelection); }

void Clipboard::SetBackend(std::shared_ptr<IClipboardBackend> backend) {
  auto& state = Shared();
  std::lock_guard guard(state.lock);
  state.backend = std::move(backend);
}

}  // namespace engine
